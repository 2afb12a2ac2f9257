#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "cos/document.h"
#include "cos/document_internal.h"
#include "document_fixture.h"
#include "filters/filters.h"

namespace kv::cos {
namespace {

using cos_test::shared;

// A document over `text` with an index set by hand.
Document document_over(const std::string& text, XrefIndex index, std::uint64_t header_offset = 0) {
    Document doc("1.7", shared(text), kMaxDecodeLimit);
    cos::detail::Internals::xref_index(doc) = std::make_shared<const XrefIndex>(std::move(index));
    cos::detail::Internals::header_offset(doc) = header_offset;
    return doc;
}

std::size_t cached_objects(const Document& doc) {
    std::lock_guard lock(cos::detail::Internals::object_cache(doc)->mutex);
    return cos::detail::Internals::object_cache(doc)->map.size();
}

TEST(ObjectAccess, ReadersFallBackToHeaderOffsetAndScan) {
    const std::string text =
        "%PDF-1.7\n12 0 obj (first) endobj\nxx 112 0 obj (other) endobj\n12 0 obj (second) endobj\n"
        "   7 0 obj (seven) endobj\n";
    const std::uint64_t seven = text.find("7 0 obj (seven)");
    // Five bytes early, with only whitespace in between: read where it is.
    Document doc = document_over(text, {{7, XrefEntry::in_file(seven - 3, 0)},
                                        {12, XrefEntry::in_file(2, 0)},
                                        {112, XrefEntry::in_file(0, 0)},
                                        {13, XrefEntry::in_file(4, 0)}});
    EXPECT_EQ(doc.get_object(7)->as_string()->view(), "seven");
    // A broken offset: the scan takes the last definition in the file.
    EXPECT_EQ(doc.get_object(12)->as_string()->view(), "second");
    // "xx 112" is not after whitespace-then-digits for 12; 112 itself is found.
    EXPECT_EQ(doc.get_object(112)->as_string()->view(), "other");
    auto missing = doc.load_object(13);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "object 13 is missing");
    // The scan built its header index once; a second miss reuses it.
    EXPECT_FALSE(cos::detail::Internals::header_index(doc)->headers.empty());
    EXPECT_FALSE(doc.load_object(13));

    // With junk before the header, offsets counted from the header are retried.
    const std::string junk(100, ' ');
    Document shifted = document_over(junk + text, {{7, XrefEntry::in_file(seven, 0)}}, 100);
    EXPECT_EQ(shifted.get_object(7)->as_string()->view(), "seven");
}

TEST(ObjectAccess, IndirectLengthsAndCycles) {
    const std::string text =
        "%PDF-1.7\n5 0 obj << /Length 8 0 R >> stream\nhello endstream\nendstream endobj\n"
        "6 0 obj << /Length 6 0 R >> stream\nabc\nendstream endobj\n"
        "8 0 obj 15 endobj\n";
    Document doc = document_over(text, {{5, XrefEntry::in_file(text.find("5 0 obj"), 0)},
                                        {6, XrefEntry::in_file(text.find("6 0 obj"), 0)},
                                        {8, XrefEntry::in_file(text.find("8 0 obj"), 0)},
                                        {10, XrefEntry::compressed(10, 0)}});
    // The resolved length is trusted when endstream follows it.
    auto five = doc.get_object(5);
    ASSERT_NE(five->as_stream(), nullptr);
    EXPECT_EQ(five->as_stream()->bytes.size(), 15u);
    // A length that refers to its own stream is a cycle: the body is found by search.
    auto six = doc.get_object(6);
    ASSERT_NE(six->as_stream(), nullptr);
    EXPECT_EQ(six->as_stream()->bytes.size(), 3u);
    // An object stream that holds itself.
    auto ten = doc.load_object(10);
    ASSERT_FALSE(ten);
    EXPECT_EQ(ten.error().message(),
              "syntax error at byte 0: reference cycle while loading object 10");
    EXPECT_TRUE(doc.get_object(10)->is_null());
}

// Each stream's /Length lives in the next stream's object: the nesting stops at
// a fixed depth instead of exhausting the stack, and the body is found by search.
TEST(ObjectAccess, LongChainsOfIndirectLengthsStayBounded) {
    constexpr std::uint32_t kCount = 50000;
    std::string text = "%PDF-1.7\n";
    XrefIndex index;
    for (std::uint32_t n = 1; n <= kCount; ++n) {
        index.emplace(n, XrefEntry::in_file(text.size(), 0));
        text += std::to_string(n) + " 0 obj << /Length " + std::to_string(n + 1) +
                " 0 R >> stream\nx\nendstream endobj\n";
    }
    Document doc = document_over(text, index);
    auto first = doc.get_object(1);
    ASSERT_NE(first->as_stream(), nullptr);
    EXPECT_EQ(first->as_stream()->bytes.size(), 1u);
}

TEST(ObjectAccess, ObjectStreamEntries) {
    // Header: two valid pairs, then a name; /N claims 3.
    const std::string header = "8 0 7 8 /X\n";
    const std::string data = header + "(eight) (seven)";
    const std::string text =
        "%PDF-1.7\n10 0 obj << /Type /ObjStm /N 3 /First " + std::to_string(header.size()) +
        " /Length " + std::to_string(data.size()) + " >> stream\n" + data +
        "\nendstream endobj\n11 0 obj << /Type /ObjStm /N 11 0 R /First 0 >> stream\n"
        "1 0 (x)\nendstream endobj\n";
    Document doc = document_over(text, {{10, XrefEntry::in_file(text.find("10 0 obj"), 0)},
                                        {11, XrefEntry::in_file(text.find("11 0 obj"), 0)},
                                        {7, XrefEntry::compressed(10, 0)},
                                        {9, XrefEntry::compressed(10, 2)},
                                        {1, XrefEntry::compressed(11, 0)}});
    auto stream = doc.object_stream(10);
    ASSERT_TRUE(stream) << stream.error().message();
    ASSERT_EQ((*stream)->entries.size(), 2u);
    // Position 0 lists 8, so 7 is found by its number.
    EXPECT_EQ(doc.get_object(7)->as_string()->view(), "seven");
    auto nine = doc.load_object(9);
    ASSERT_FALSE(nine);
    EXPECT_EQ(nine.error().message(), "object 9 is missing");
    // An indirect /N lists nothing.
    EXPECT_EQ(doc.load_object(1).error().message(), "object 1 is missing");
}

TEST(ObjectAccess, EditsComeFirstAndDeletedReadsNull) {
    const std::string text = "%PDF-1.7\n3 0 obj (file) endobj\n";
    Document doc = document_over(text, {{3, XrefEntry::in_file(9, 2)}});
    EXPECT_EQ(doc.get_object(3)->as_string()->view(), "file");
    cos::detail::Internals::edited_objects(doc).insert_or_assign(
        3, EditedEntry{EditedEntry::Deleted{3}});
    EXPECT_TRUE(doc.get_object(3)->is_null());
    cos::detail::Internals::next_object_number(doc) = 5;
    EXPECT_EQ(doc.add_object(Dictionary()), (ObjectId{5, 0}));
    EXPECT_EQ(doc.add_object(Object::integer(1)), (ObjectId{6, 0}));
    doc.set_object(3, 7, Object::integer(33));
    EXPECT_EQ(doc.get_object(3)->as_integer(), 33);
    EXPECT_EQ(doc.generation_of(3), 7);
    doc.set_object(40, 0, Object());
    EXPECT_EQ(doc.next_object_number(), 41u);
    doc.set_object(4, 0, Object());
    EXPECT_EQ(doc.next_object_number(), 41u);

    // A stream cut out of a foreign buffer is stored with a private copy of its range.
    auto big =
        std::make_shared<const Bytes>(Bytes{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'});
    doc.set_object(8, 0, Object(Stream(Dictionary(), SharedBytes(big, 2, 5))));
    const Stream* stored = doc.get_object(8)->as_stream();
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored->bytes.buffer, big);
    EXPECT_EQ(stored->bytes.buffer->size(), 3u);

    // A copy made before a warning keeps the old list.
    Document before = doc;
    EXPECT_EQ(doc.add_warning("note"), 1u);
    EXPECT_TRUE(before.warnings().empty());
}

TEST(ObjectAccess, AddingAtTheEndOfTheNumberRangeNeverReplaces) {
    // A trailer claiming /Size 4294967295 leaves no number after the last one.
    const std::string text = fmt::format(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj
xref
0 3
0000000000 65535 f 
0000000009 00000 n 
0000000058 00000 n 
trailer << /Size 4294967295 /Root 1 0 R >>
startxref
{}
%%EOF
)",
                                         110);
    auto loaded = Document::load(std::make_shared<const Bytes>(text.begin(), text.end()),
                                 std::nullopt, kMaxDecodeLimit);
    ASSERT_TRUE(loaded) << loaded.error().message();
    ASSERT_TRUE(loaded->warnings().empty()) << loaded->warnings().front();
    EXPECT_EQ(loaded->next_object_number(), UINT32_MAX);
    const ObjectId first = loaded->add_object(Object::integer(1));
    const ObjectId second = loaded->add_object(Object::integer(2));
    const ObjectId third = loaded->add_object(Object::integer(3));
    EXPECT_EQ(first.number, 3u);
    EXPECT_EQ(second.number, 4u);
    EXPECT_EQ(third.number, 5u);
    EXPECT_EQ(loaded->get_object(first.number)->as_integer(), 1);
    EXPECT_EQ(loaded->get_object(second.number)->as_integer(), 2);
    EXPECT_EQ(loaded->get_object(third.number)->as_integer(), 3);

    // An incremental update lists them under a /Size that covers them.
    auto saved = loaded->save(SaveOptions{});
    ASSERT_TRUE(saved) << saved.error().message();
    auto reloaded = Document::load(std::make_shared<const Bytes>(std::move(*saved)), std::nullopt,
                                   kMaxDecodeLimit);
    ASSERT_TRUE(reloaded) << reloaded.error().message();
    EXPECT_TRUE(reloaded->warnings().empty());
    EXPECT_EQ(reloaded->get_object(third.number)->as_integer(), 3);
}

TEST(ObjectAccess, CacheFlushesPastItsBounds) {
    std::string text = "%PDF-1.7\n";
    XrefIndex index;
    for (std::uint32_t n = 1; n <= 1025; ++n) {
        index.emplace(n, XrefEntry::in_file(text.size(), 0));
        text += std::to_string(n) + " 0 obj " + std::to_string(n) + " endobj\n";
    }
    Document doc = document_over(text, index);
    for (std::uint32_t n = 1; n <= 1024; ++n) doc.get_object(n);
    EXPECT_EQ(cached_objects(doc), 1024u);
    doc.get_object(1025);
    EXPECT_EQ(cached_objects(doc), 1u);
    // Missing numbers read as a cached Null.
    doc.get_object(5000);
    EXPECT_EQ(cached_objects(doc), 2u);
}

TEST(ObjectAccess, ObjectWalkKeepsASmallWorkingSet) {
    std::string data;
    std::string header;
    for (std::uint32_t n = 1; n <= 200; ++n) {
        header += std::to_string(n) + " " + std::to_string(data.size()) + " ";
        data += "(" + std::string(10, 'a') + ") ";
    }
    const std::string body = header + data;
    const std::string text = "%PDF-1.7\n300 0 obj << /Type /ObjStm /N 200 /First " +
                             std::to_string(header.size()) + " >> stream\n" + body +
                             "\nendstream endobj\n";
    XrefIndex index{{300, XrefEntry::in_file(9, 0)}};
    for (std::uint32_t n = 1; n <= 200; ++n) index.emplace(n, XrefEntry::compressed(300, n - 1));
    Document doc = document_over(text, index);
    ObjectWalk walk = doc.object_walk();
    std::size_t visited = 0;
    while (auto next = walk.next()) {
        ++visited;
        if (next->first <= 200) {
            EXPECT_EQ(next->second->as_string()->view(), std::string(10, 'a'));
        }
        EXPECT_LE(cached_objects(*walk.loader.document), 127u);
    }
    EXPECT_EQ(visited, 201u);
    EXPECT_EQ(cached_objects(doc), 0u);
}

// Objects alternating between an object stream over the cache's byte budget
// and a small one: both streams stay cached, so neither is decoded again (the
// same parsed stream keeps answering), however long the alternation.
TEST(ObjectAccess, AlternatingStreamsStayCached) {
    const auto object_stream = [](std::uint32_t stream, std::uint32_t first_number,
                                  std::size_t padding) {
        std::string header;
        std::string data;
        for (std::uint32_t i = 0; i < 4; ++i) {
            header +=
                std::to_string(first_number + 2 * i) + " " + std::to_string(data.size()) + " ";
            data += "[" + std::to_string(first_number + 2 * i) + "] ";
        }
        const Bytes raw = [&] {
            std::string all = header + data + std::string(padding, ' ');
            return Bytes(all.begin(), all.end());
        }();
        const Bytes packed = filters::encode_flate(raw);
        std::string text = std::to_string(stream) + " 0 obj << /Type /ObjStm /N 4 /First " +
                           std::to_string(header.size()) + " /Filter /FlateDecode /Length " +
                           std::to_string(packed.size()) + " >> stream\n";
        text.append(packed.begin(), packed.end());
        return text + "\nendstream endobj\n";
    };
    std::string text = "%PDF-1.7\n";
    const std::uint64_t big_at = text.size();
    text += object_stream(90, 1, Document::kMaxCachedObjectStreamBytes + 1024);
    const std::uint64_t small_at = text.size();
    text += object_stream(91, 2, 0);
    XrefIndex index;
    for (std::uint32_t i = 0; i < 4; ++i) {
        index.emplace(1 + 2 * i, XrefEntry::compressed(90, i));
        index.emplace(2 + 2 * i, XrefEntry::compressed(91, i));
    }
    index.emplace(90, XrefEntry::in_file(big_at, 0));
    index.emplace(91, XrefEntry::in_file(small_at, 0));
    const Document doc = document_over(text, index);
    const auto big = doc.object_stream(90);
    ASSERT_TRUE(big);
    for (std::uint32_t n = 1; n <= 8; ++n) {
        const Array* items = doc.get_object(n)->as_array();
        ASSERT_NE(items, nullptr) << n;
        EXPECT_EQ((*items)[0].as_integer(), n);
        EXPECT_EQ(*doc.object_stream(90), *big) << n;
    }
}

// Many threads read one document at once; run under the sanitizers.
TEST(ObjectAccess, ConcurrentReaders) {
    std::string data;
    std::string header;
    for (std::uint32_t n = 1; n <= 600; ++n) {
        header += std::to_string(n) + " " + std::to_string(data.size()) + " ";
        data += "[" + std::to_string(n) + "] ";
    }
    std::string text = "%PDF-1.7\n2000 0 obj << /Type /ObjStm /N 600 /First " +
                       std::to_string(header.size()) + " >> stream\n" + header + data +
                       "\nendstream endobj\n";
    XrefIndex index{{2000, XrefEntry::in_file(9, 0)}};
    for (std::uint32_t n = 1; n <= 600; ++n) index.emplace(n, XrefEntry::compressed(2000, n - 1));
    for (std::uint32_t n = 601; n <= 1500; ++n) {
        index.emplace(n, XrefEntry::in_file(text.size(), 0));
        text += std::to_string(n) + " 0 obj [" + std::to_string(n) + "] endobj\n";
    }
    const Document doc = document_over(text, index);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                for (std::uint32_t n = 1; n <= 1500; ++n) {
                    const std::uint32_t k =
                        (n * 7 + static_cast<std::uint32_t>(t) * 131) % 1500 + 1;
                    const SharedObject object = doc.get_object(k);
                    const Array* items = object->as_array();
                    if (items == nullptr || items->size() != 1 || (*items)[0].as_integer() != k)
                        ++wrong;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace kv::cos

namespace kv::cos {
namespace {

TEST(SharedUtilities, MatrixProductAndNumberArray) {
    const Matrix translate{1, 0, 0, 1, 10, 20};
    const Matrix scale{2, 0, 0, 2, 0, 0};
    EXPECT_EQ(translate.multiply(scale), (Matrix{2, 0, 0, 2, 20, 40}));
    EXPECT_EQ(scale.multiply(translate), (Matrix{2, 0, 0, 2, 10, 20}));
    const Array items{Object::integer(1), Object::real(2.5), Object::name("X"),
                      Object::string(PdfString::literal("s")), Object::integer(3)};
    EXPECT_EQ(number_array(items), (std::vector<double>{1.0, 2.5, 3.0}));
}

}  // namespace
}  // namespace kv::cos
