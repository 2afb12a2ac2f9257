#include "fonts/font_packs.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "font_fixtures.h"
#include "fonts/user_font.h"

namespace fonts {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNotice =
    "Copyright 2024 Someone\nSIL OPEN FONT LICENSE Version 1.1 - 26 February 2007\n";

class TempDir {
  public:
    TempDir() {
        char tmpl[] = "/tmp/kv_fonts_XXXXXX";
        path_ = ::mkdtemp(tmpl);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

void write(const fs::path& p, std::string_view text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}
void write(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string face_line(std::string_view family, std::string_view style, std::string_view file,
                      std::string_view digest, std::string_view scripts = "Latn, grek") {
    return fmt::format("{} | {} | {} | {} | OFL-1.1 | OFL.txt | {} | https://example.org/font\n",
                       family, style, file, scripts, digest);
}

class FontPacks : public ::testing::Test {
  protected:
    void SetUp() override {
        sans = testing::read_font("LiberationSans-Regular.ttf");
        bold = testing::read_font("LiberationSans-Bold.ttf");
        ASSERT_FALSE(sans.empty());
    }
    // A valid pack with the two Liberation Sans faces.
    void make_pack(const fs::path& dir, std::string extra_manifest = "") {
        write(dir / "OFL.txt", kNotice);
        write(dir / "fonts/Sans.ttf", sans);
        write(dir / "fonts/SansBold.ttf", bold);
        const std::vector<std::uint8_t> notice(kNotice.begin(), kNotice.end());
        write(dir / "manifest.txt",
              "# a comment\n# license-sha256: OFL.txt | " + sha256_hex(notice) + "\n\n" +
                  face_line("Liberation Sans", "Regular", "fonts/Sans.ttf", sha256_hex(sans)) +
                  face_line("Liberation Sans", "Bold", "fonts/SansBold.ttf",
                            ascii_upper_hex(sha256_hex(bold))) +
                  extra_manifest);
    }
    static std::string ascii_upper_hex(std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }
    std::vector<std::uint8_t> sans, bold;
};

TEST_F(FontPacks, ResolvesOnlyNormalPathsInsideThePack) {
    TempDir tmp;
    const fs::path root = fs::canonical(tmp.path());
    write(root / "a/b.txt", "x");
    fs::create_directories(root / "real");
    write(root / "real/f.txt", "x");
    fs::create_directory_symlink(root / "real", root / "link");
    fs::create_symlink(root / "a/b.txt", root / "filelink");
    const char* bad[] = {"../x",     "./a/b.txt", "/etc/passwd", "a//b.txt", "c:x",
                         "a\\b.txt", "",          "a/./b.txt"};
    for (const char* p : bad)
        EXPECT_EQ(resolve_pack_path(root, p).error(),
                  "manifest path must be a normal relative path inside its pack")
            << p;
    EXPECT_EQ(resolve_pack_path(root, std::string(1025, 'a')).error(),
              "manifest path must be a normal relative path inside its pack");
    EXPECT_NE(resolve_pack_path(root, std::string(1024, 'a')).error(),
              "manifest path must be a normal relative path inside its pack");
    EXPECT_EQ(resolve_pack_path(root, "link/f.txt").error(),
              "link/f.txt: links and reparse points are not allowed");
    EXPECT_EQ(resolve_pack_path(root, "filelink").error(),
              "filelink: links and reparse points are not allowed");
    EXPECT_EQ(*resolve_pack_path(root, "a/b.txt"), root / "a/b.txt");
}

TEST_F(FontPacks, ReadsUnderLimitAndBudget) {
    TempDir tmp;
    const fs::path root = fs::canonical(tmp.path());
    write(root / "empty", "");
    write(root / "ten", std::string(10, 'x'));
    write(root / "big", std::string(1001, 'x'));
    fs::create_directory(root / "dir");
    std::uint64_t budget = 1000;
    const std::string size_text = ": file is empty, not regular or exceeds its size budget";
    EXPECT_EQ(read_pack_file(root, "empty", 100, budget).error(), "empty" + size_text);
    EXPECT_EQ(read_pack_file(root, "dir", 100, budget).error(), "dir" + size_text);
    EXPECT_EQ(read_pack_file(root, "ten", 9, budget).error(), "ten" + size_text);
    EXPECT_EQ(read_pack_file(root, "big", 5000, budget).error(), "big" + size_text);
    EXPECT_EQ(budget, 1000u);
    auto ten = read_pack_file(root, "ten", 10, budget);
    ASSERT_TRUE(ten);
    EXPECT_EQ(ten->bytes.size(), 10u);
    EXPECT_EQ(budget, 990u);
    EXPECT_EQ(read_pack_file(root, "missing", 10, budget).error(),
              "missing: No such file or directory");
}

TEST_F(FontPacks, AcceptsAValidPack) {
    TempDir tmp;
    make_pack(tmp.path() / "libre");
    std::uint64_t budget = kPackScanBudget;
    auto pack = validate_font_pack_manifest(tmp.path() / "libre", "libre", budget);
    ASSERT_TRUE(pack) << pack.error();
    ASSERT_EQ(pack->faces.size(), 2u);
    EXPECT_EQ(pack->faces[1].style, "Bold");
    EXPECT_EQ(pack->faces[0].scripts, (std::vector<std::string>{"Latn", "grek"}));
    EXPECT_EQ(pack->faces[0].postscript_name, "LiberationSans");
    ASSERT_EQ(pack->licences.size(), 1u);
    EXPECT_EQ(pack->licences[0].licence_id, "OFL-1.1");
    EXPECT_EQ(kPackScanBudget - budget, sans.size() + bold.size() + kNotice.size() +
                                            fs::file_size(tmp.path() / "libre/manifest.txt"));
}

TEST_F(FontPacks, RefusesBrokenManifests) {
    const std::string good = sha256_hex(sans);
    struct Case {
        std::string manifest;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"# only comments\n\n", "manifest contains no font faces"},
        {"a | b | c | Latn | OFL-1.1 | OFL.txt | " + good + "\n",
         "manifest needs exactly eight mardel-fonts fields per face"},
        {"a|b|c|d|e|f|g|h\n", "manifest needs exactly eight mardel-fonts fields per face"},
        {face_line("Source Han Sans", "Regular", "f.ttf", good),
         "manifest family or style is invalid or excluded by the asset policy"},
        {face_line("Liberation Sans", "Regular", "f.ttf", good, "Latn,"),
         "manifest scripts must be ISO 15924 four-letter codes"},
        {face_line("Liberation Sans", "Regular", "../f.ttf", good),
         "manifest path must be a normal relative path inside its pack"},
        {face_line("Liberation Sans", "Regular", "Sans.ttf", good) +
             face_line("liberation sans", "REGULAR", "Other.ttf", good),
         "manifest repeats a face or font path"},
        {face_line("Liberation Sans", "Regular", "Sans.ttf", std::string(64, '0')),
         "Sans.ttf: SHA-256 mismatch"},
        {face_line("Liberation Sans", "Regular", "Sans.ttf", good.substr(1)),
         "manifest must contain a 64-digit SHA-256"},
        {"# license-sha256: OFL.txt | " + std::string(64, 'a') + "\n" +
             face_line("Liberation Sans", "Regular", "Sans.ttf", good),
         "OFL.txt: OFL SHA-256 mismatch"},
        {"# license-sha256: OFL.txt\n", "malformed OFL SHA-256 comment"},
        {face_line("Liberation Serif", "Regular", "Sans.ttf", good),
         "Sans.ttf: manifest family Liberation Serif differs from the font's own family Liberation "
         "Sans"},
    };
    for (const Case& c : cases) {
        TempDir tmp;
        write(tmp.path() / "OFL.txt", kNotice);
        write(tmp.path() / "Sans.ttf", sans);
        write(tmp.path() / "manifest.txt", c.manifest);
        std::uint64_t budget = kPackScanBudget;
        auto pack = validate_font_pack_manifest(tmp.path(), "p", budget);
        ASSERT_FALSE(pack) << c.error;
        EXPECT_EQ(pack.error(), c.error);
    }
}

TEST_F(FontPacks, RefusesMakerAndNoticeProblems) {
    TempDir tmp;
    write(tmp.path() / "OFL.txt", "MIT License\n");
    write(tmp.path() / "Sans.ttf", sans);
    write(tmp.path() / "manifest.txt",
          face_line("Liberation Sans", "Regular", "Sans.ttf", sha256_hex(sans)));
    std::uint64_t budget = kPackScanBudget;
    EXPECT_EQ(validate_font_pack_manifest(tmp.path(), "p", budget).error(),
              "installed OFL notice is missing the SIL Open Font License 1.1 text");

    // Noto Sans names Monotype as its maker and is not one of the excepted families.
    TempDir noto;
    const auto noto_sans = testing::read_font("NotoSans-Regular.ttf");
    write(noto.path() / "OFL.txt", kNotice);
    write(noto.path() / "N.ttf", noto_sans);
    write(noto.path() / "manifest.txt",
          face_line("Noto Sans", "Regular", "N.ttf", sha256_hex(noto_sans)));
    EXPECT_EQ(validate_font_pack_manifest(noto.path(), "p", budget).error(),
              "N.ttf: font manufacturer is excluded by the asset policy");
    EXPECT_TRUE(is_monotype_exception_family("Noto Sans Tamil"));
    EXPECT_FALSE(is_monotype_exception_family("noto sans tamil"));
    EXPECT_TRUE(family_excluded_by_asset_policy("ABCDEF+SourceHanSerif-Bold"));
}

TEST_F(FontPacks, ScansTheFontsFolder) {
    TempDir tmp;
    const fs::path fonts = tmp.path() / "fonts";
    EXPECT_TRUE(load_installed_font_packs(fonts).messages.empty());

    make_pack(fonts / "b-pack");
    make_pack(fonts / "a-pack");
    fs::create_directories(fonts / "Bad_Name");
    write(fonts / "readme", "x");
    write(fonts / "readme.txt", "x");
    fs::create_directories(fonts / "broken");
    write(fonts / "broken/manifest.txt", "# nothing\n");
    const InstalledFontPacks packs = load_installed_font_packs(fonts);
    ASSERT_EQ(packs.faces.size(), 4u);
    EXPECT_EQ(packs.licences.front().pack_name, "a-pack");
    EXPECT_EQ(packs.messages,
              (std::vector<std::string>{
                  "installed font pack invalid-name skipped: pack names must use lowercase ASCII "
                  "letters, digits or hyphens",
                  "installed font pack broken skipped: manifest contains no font faces",
                  "installed font pack readme skipped: pack must be a real directory, not a link",
                  "installed font pack invalid-name skipped: pack names must use lowercase ASCII "
                  "letters, digits or hyphens",
              }));

    TempDir links;
    fs::create_directories(links.path() / "real");
    fs::create_directory_symlink(links.path() / "real", links.path() / "fonts");
    EXPECT_EQ(load_installed_font_packs(links.path() / "fonts").messages,
              (std::vector<std::string>{"installed font pack root skipped: the font directory must "
                                        "be a real directory, not a link"}));

    TempDir many;
    for (int i = 0; i < 33; ++i) fs::create_directories(many.path() / fmt::format("p{:02}", i));
    const auto crowded = load_installed_font_packs(many.path());
    EXPECT_EQ(crowded.messages,
              (std::vector<std::string>{
                  "installed font pack root skipped: more than 32 pack directory entries"}));
    fs::remove(many.path() / "p32");
    EXPECT_EQ(load_installed_font_packs(many.path()).messages.size(), 32u);
}

}  // namespace
}  // namespace fonts
