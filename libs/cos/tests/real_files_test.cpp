// Loading files written by other tools: qpdf variants (object streams,
// linearized, encrypted at every revision) made at set-up from a small
// hand-written PDF, and the public test-suite files.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cos/document.h"
#include "testsupport/files.h"
#include "testsupport/pdf_builder.h"

namespace kv::cos {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSource = R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >> endobj
4 0 obj << /Length {{length}} >> stream
BT /F1 12 Tf (page text) Tj ET
endstream endobj
5 0 obj << /Title (A title) /Producer (hand) >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R /Info 5 0 R /ID [<00112233445566778899aabbccddeeff> <00112233445566778899aabbccddeeff>] >>
{{startxref}})";

std::optional<Bytes> password(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string info_title(const Document& doc) {
    const Object* info = doc.trailer().get("Info");
    if (info == nullptr) return "<no info>";
    auto dict = doc.resolve_dict(*info);
    if (!dict || dict->get("Title") == nullptr || dict->get("Title")->as_string() == nullptr)
        return "<no title>";
    return std::string(dict->get("Title")->as_string()->view());
}

std::string first_page_content(const Document& doc) {
    auto root = doc.trailer_root();
    if (!root) return "<no root>";
    auto catalog = doc.get_object(root->number);
    if (catalog->dict_of() == nullptr || catalog->dict_of()->get("Pages") == nullptr)
        return "<no catalog>";
    auto pages = doc.resolve_dict(*catalog->dict_of()->get("Pages"));
    const Object* kids = pages ? pages->get("Kids") : nullptr;
    if (kids == nullptr || kids->as_array() == nullptr || kids->as_array()->empty())
        return "<no kids>";
    auto page = doc.resolve_dict(kids->as_array()->front());
    if (!page || page->get("Contents") == nullptr) return "<no page>";
    auto contents = doc.resolve(*page->get("Contents"));
    if (contents->as_stream() == nullptr) return "<no contents>";
    auto data = contents->as_stream()->decoded_data(kMaxDecodeLimit);
    return data ? std::string(data->begin(), data->end()) : "<undecodable>";
}

class QpdfFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (std::system("qpdf --version > /dev/null 2>&1") != 0) return;
        char pattern[] = "/tmp/kv_cos_load_XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        dir_ = new fs::path(pattern);
        std::ofstream(*dir_ / "source.pdf", std::ios::binary)
            << testsupport::build_pdf(kSource).text;
    }
    static void TearDownTestSuite() {
        if (dir_ != nullptr) fs::remove_all(*dir_);
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        if (dir_ == nullptr) GTEST_SKIP() << "qpdf is not available";
    }

    // Runs qpdf on the source file with `options`; the path of the result.
    static fs::path make(const std::string& name, const std::string& options,
                         const std::string& source = "source.pdf") {
        const fs::path out = *dir_ / name;
        // qpdf exits 3 when it succeeded with warnings.
        const int status = std::system(fmt::format("qpdf {} '{}' '{}' > /dev/null 2>&1", options,
                                                   (*dir_ / source).string(), out.string())
                                           .c_str());
        EXPECT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3))
            << options;
        return out;
    }

    static fs::path* dir_;
};
fs::path* QpdfFiles::dir_ = nullptr;

TEST_F(QpdfFiles, StructuralVariantsLoadWithoutRepair) {
    const struct {
        const char* name;
        const char* options;
    } kVariants[] = {
        {"objstm.pdf", "--object-streams=generate"},
        {"linear.pdf", "--linearize"},
        {"linear-objstm.pdf", "--linearize --object-streams=generate"},
        {"qdf.pdf", "--qdf --object-streams=preserve"},
    };
    for (const auto& v : kVariants) {
        auto doc = Document::load(testsupport::read_file_bytes(make(v.name, v.options)),
                                  std::nullopt, kMaxDecodeLimit);
        ASSERT_TRUE(doc) << v.name << ": " << doc.error().message();
        EXPECT_TRUE(doc->warnings().empty()) << v.name << ": " << doc->warnings().front();
        EXPECT_EQ(first_page_content(*doc), "BT /F1 12 Tf (page text) Tj ET") << v.name;
        EXPECT_EQ(info_title(*doc), "A title") << v.name;
        for (std::uint32_t n : doc->object_numbers()) {
            EXPECT_TRUE(doc->load_object(n)) << v.name << " object " << n;
        }
    }
}

TEST_F(QpdfFiles, EncryptedAtEveryRevision) {
    const struct {
        const char* name;
        const char* options;
        std::int64_t revision;
        std::int64_t key_bits;
    } kVariants[] = {
        {"r2.pdf", "--allow-weak-crypto --encrypt user owner 40 --", 2, 40},
        {"r3.pdf", "--allow-weak-crypto --encrypt user owner 128 --use-aes=n --", 3, 128},
        {"r4.pdf", "--encrypt user owner 128 --use-aes=y --", 4, 128},
        {"r5.pdf", "--encrypt user owner 256 --force-R5 --", 5, 256},
        {"r6.pdf", "--encrypt user owner 256 --", 6, 256},
        {"r6-objstm.pdf", "--object-streams=generate --encrypt user owner 256 --", 6, 256},
    };
    for (const auto& v : kVariants) {
        const auto bytes = testsupport::read_file_bytes(make(v.name, v.options));
        auto none = Document::load(bytes, std::nullopt, kMaxDecodeLimit);
        ASSERT_FALSE(none) << v.name;
        EXPECT_EQ(none.error().message(), "the document is protected by a password") << v.name;
        auto wrong = Document::load(bytes, password("nope"), kMaxDecodeLimit);
        ASSERT_FALSE(wrong) << v.name;
        EXPECT_EQ(wrong.error().message(), "the password is incorrect") << v.name;

        auto user = Document::load(bytes, password("user"), kMaxDecodeLimit);
        ASSERT_TRUE(user) << v.name << ": " << user.error().message();
        ASSERT_NE(user->read_security(), nullptr);
        EXPECT_TRUE(user->read_security()->restricted) << v.name;
        EXPECT_EQ(user->read_security()->dictionary.r, v.revision);
        EXPECT_EQ(user->read_security()->dictionary.length, v.key_bits) << v.name;
        EXPECT_TRUE(user->encrypt_object().has_value()) << v.name;
        EXPECT_TRUE(user->warnings().empty()) << v.name;
        EXPECT_EQ(info_title(*user), "A title") << v.name;
        EXPECT_EQ(first_page_content(*user), "BT /F1 12 Tf (page text) Tj ET") << v.name;

        auto owner = Document::load(bytes, password("owner"), kMaxDecodeLimit);
        ASSERT_TRUE(owner) << v.name;
        EXPECT_FALSE(owner->read_security()->restricted) << v.name;
    }
    // An empty user password opens without a prompt.
    auto open = Document::load(
        testsupport::read_file_bytes(make("empty-user.pdf", "--encrypt '' owner 256 --")),
        std::nullopt, kMaxDecodeLimit);
    ASSERT_TRUE(open) << open.error().message();
    EXPECT_TRUE(open->read_security()->restricted);
    EXPECT_EQ(info_title(*open), "A title");
}

// A damaged file that used cross-reference streams has no "trailer" keyword;
// its rebuilt trailer must still carry /Encrypt, /ID and /Info.
TEST_F(QpdfFiles, RebuiltStreamTrailerKeepsEncryptIdAndInfo) {
    for (const char* options :
         {"--object-streams=generate", "--object-streams=generate --encrypt user owner 256 --",
          "--object-streams=generate --allow-weak-crypto --encrypt user owner 128 --use-aes=n "
          "--"}) {
        const auto good = testsupport::read_file_bytes(make("stream-xref.pdf", options));
        std::string text(good->begin(), good->end());
        const std::size_t at = text.rfind("startxref");
        ASSERT_NE(at, std::string::npos);
        text = text.substr(0, at) + "startxref\n7\n%%EOF\n";
        const bool encrypted = std::string(options).find("encrypt") != std::string::npos;
        auto doc = Document::load(std::make_shared<const Bytes>(text.begin(), text.end()),
                                  encrypted ? password("user") : std::nullopt, kMaxDecodeLimit);
        ASSERT_TRUE(doc) << options << ": " << doc.error().message();
        ASSERT_GE(doc->warnings().size(), 2u) << options;
        EXPECT_TRUE(doc->warnings().front().starts_with("cross-reference data unreadable ("))
            << options;
        EXPECT_TRUE(doc->warnings().at(1).starts_with("rebuilt cross-reference index from "))
            << options;
        EXPECT_EQ(doc->trailer().contains_key("Encrypt"), encrypted) << options;
        EXPECT_TRUE(doc->trailer().contains_key("ID")) << options;
        EXPECT_TRUE(doc->trailer().contains_key("Info")) << options;
        EXPECT_FALSE(doc->trailer().contains_key("W")) << options;
        EXPECT_EQ(doc->read_security() != nullptr, encrypted) << options;
        EXPECT_EQ(info_title(*doc), "A title") << options;
        EXPECT_EQ(first_page_content(*doc), "BT /F1 12 Tf (page text) Tj ET") << options;
    }
}

TEST(TestSuiteFiles, LoadAndReadEveryObject) {
    const fs::path root(KV_TESTDATA_DIR);
    if (!fs::exists(root)) GTEST_SKIP() << "test data folder is absent: " << root;
    std::size_t loaded = 0;
    std::size_t index = 0;
    std::vector<std::string> failures;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".pdf") continue;
        // Every file of the small folder, every fifth of the large corpus.
        if (entry.path().string().find("verapdf") != std::string::npos && index++ % 5 != 0)
            continue;
        auto doc = Document::load(testsupport::read_file_bytes(entry.path()), std::nullopt,
                                  kMaxDecodeLimit);
        if (!doc) {
            failures.push_back(entry.path().string() + ": " + doc.error().message());
            continue;
        }
        ++loaded;
        for (std::uint32_t n : doc->object_numbers()) doc->get_object(n);
        if (!doc->trailer_root()) failures.push_back(entry.path().string() + ": no root");
    }
    EXPECT_GT(loaded, 100u);
    EXPECT_TRUE(failures.empty()) << failures.size() << " failures, first: " << failures.front();
}

}  // namespace
}  // namespace kv::cos
