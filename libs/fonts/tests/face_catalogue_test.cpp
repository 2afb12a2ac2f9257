#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "font_fixtures.h"
#include "fonts/face.h"

namespace fonts {
namespace {

class FaceCatalogue : public ::testing::Test {
  protected:
    void SetUp() override { testing::use_build_data_dir(); }
};

std::vector<std::string> names(const FaceList& list) {
    std::vector<std::string> out;
    for (const FontFace* f : list) out.push_back(f->family + " " + f->style);
    return out;
}

TEST_F(FaceCatalogue, NormalizesFamilyNames) {
    const std::pair<const char*, const char*> cases[] = {{"ABCDEF+Noto Sans-Bold", "notosansbold"},
                                                         {"Arial,Bold", "arialbold"},
                                                         {"Noto+", "noto"},
                                                         {"", ""},
                                                         {"+", ""},
                                                         {"\xC3\x9cnicode Sans", "nicodesans"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(normalize_family_name(in), out) << in;
}

TEST_F(FaceCatalogue, LoadsEveryBuiltinProgram) {
    ASSERT_EQ(builtin_faces().size(), 24u);
    for (const FontFace& f : builtin_faces())
        EXPECT_GT(f.file().size(), 1000u) << f.family << " " << f.style;
    // The two Noto Sans Thai entries share one program.
    EXPECT_EQ(builtin_faces()[5].data, builtin_faces()[23].data);
    EXPECT_GT(signature_handwriting_face().file().size(), 1000u);
    EXPECT_GT(signature_sans_face().file().size(), 1000u);
}

// A program names its file and reads it the first time its bytes are asked
// for, once for all copies.
TEST(FontProgramTest, ReadsItsFileOnFirstUseOnly) {
    const auto path =
        std::filesystem::temp_directory_path() / ("kv_font_program_" + std::to_string(::getpid()));
    std::filesystem::remove(path);
    const FontProgram program = FontProgram::from_file(path, 16);
    const FontProgram copy = program;
    EXPECT_TRUE(program);
    EXPECT_EQ(program, copy);
    // Written after the program was made: only a read on first use sees it.
    { std::ofstream(path, std::ios::binary) << "abcd"; }
    EXPECT_EQ(std::string((*copy).begin(), (*copy).end()), "abcd");
    std::filesystem::remove(path);
    EXPECT_EQ(program.bytes(), copy.bytes());  // read once, shared
    EXPECT_EQ((*program).size(), 4u);

    { std::ofstream(path, std::ios::binary) << std::string(17, 'x'); }
    EXPECT_TRUE((*FontProgram::from_file(path, 16)).empty());  // over the limit
    std::filesystem::remove(path);
    EXPECT_TRUE((*FontProgram::from_file(path, 16)).empty());  // missing
    EXPECT_FALSE(FontProgram(nullptr));
    EXPECT_TRUE((*FontProgram()).empty());
    const auto held = std::make_shared<const std::vector<std::uint8_t>>(3, 7);
    EXPECT_EQ(FontProgram(held).bytes(), held);
    EXPECT_NE(FontProgram(held), FontProgram(held));  // equal only when shared
}

TEST_F(FaceCatalogue, LooksUpByFamilyAndScript) {
    EXPECT_EQ(names(faces_by_family("ABCDEF+NotoSans")),
              (std::vector<std::string>{"Noto Sans Regular", "Noto Sans Bold"}));
    EXPECT_EQ(names(faces_by_family("Noto Serif Bold")),
              (std::vector<std::string>{"Noto Serif Bold"}));
    EXPECT_TRUE(faces_by_family("Helvetica").empty());
    EXPECT_TRUE(faces_by_family("+").empty());
    EXPECT_EQ(names(japanese_faces()),
              (std::vector<std::string>{"BIZ UDPGothic Regular", "BIZ UDPGothic Bold",
                                        "Shippori Mincho Regular", "BIZ UDMincho Regular"}));
    const auto sans_bold = names(faces_for_style(false, true));
    ASSERT_GE(sans_bold.size(), 2u);
    EXPECT_EQ(sans_bold[0], "BIZ UDPGothic Bold");
    EXPECT_EQ(sans_bold[1], "BIZ UDPGothic Regular");
    EXPECT_EQ(sans_bold.size(), 4u);
    EXPECT_EQ(names(faces_for_style(true, true))[0], "Shippori Mincho Regular");
    EXPECT_EQ(first_japanese_face()->family, "Shippori Mincho");
    EXPECT_EQ(first_thai_face(), &builtin_faces()[5]);
    EXPECT_EQ(first_arabic_face()->family, "Noto Sans Arabic");
}

TEST_F(FaceCatalogue, ClassifiesStandardFonts) {
    struct Case {
        const char* name;
        int index;
        StandardClass kind;
    };
    const Case cases[] = {{"Arial-BoldMT", 1, StandardClass::Exact},
                          {"Times-Italic", 6, StandardClass::Exact},
                          {"DejaVuSansMono", 8, StandardClass::Hint},
                          {"NewRoman-BoldOblique", 7, StandardClass::Hint},
                          {"SymbolMT", 12, StandardClass::Exact},
                          {"ZapfDingbats", 13, StandardClass::Exact}};
    for (const Case& c : cases) {
        auto got = standard_font_index(c.name);
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(got->index, c.index) << c.name;
        EXPECT_EQ(got->kind, c.kind) << c.name;
    }
    EXPECT_FALSE(standard_font_index("Frutiger"));
}

TEST_F(FaceCatalogue, ChoosesSubstitutes) {
    auto s = substitute_for_font({"Arial-BoldMT", std::nullopt, 0, false});
    EXPECT_EQ(s.kind, SubstitutionKind::Standard);
    EXPECT_EQ(standard_font_name(s.standard_index), "Helvetica-Bold");
    EXPECT_EQ(s.reason, SubstitutionReason::StandardName);

    s = substitute_for_font({"ABCDEF+MS-Mincho", "Japan1", 0, false});
    ASSERT_EQ(s.kind, SubstitutionKind::Face);
    EXPECT_EQ(s.face->family, "Shippori Mincho");
    EXPECT_EQ(s.reason, SubstitutionReason::ScriptFace);

    s = substitute_for_font({"Frutiger", "GB1", 0, false});
    EXPECT_EQ(s.kind, SubstitutionKind::None);
    EXPECT_EQ(s.reason, SubstitutionReason::NoScriptFace);

    s = substitute_for_font({"Frutiger", std::nullopt, 1u | 64u, false});
    EXPECT_EQ(standard_font_name(s.standard_index), "Courier-Oblique");
    EXPECT_EQ(s.reason, SubstitutionReason::DescriptorFlags);

    s = substitute_for_font({"Liberation Sans", std::nullopt, 0, false});
    EXPECT_EQ(s.reason, SubstitutionReason::SameFamily);

    EXPECT_EQ(substitute_for_font({"Arial", std::nullopt, 0, true}).kind,
              SubstitutionKind::Embedded);
}

}  // namespace
}  // namespace fonts
