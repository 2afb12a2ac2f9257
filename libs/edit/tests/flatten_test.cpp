#include "edit/flatten.h"

#include <gtest/gtest.h>

#include "edit/field_prune.h"
#include "edit_fixtures.h"

namespace kv::edit {
namespace {

using namespace testing;

// Page 3 with: a free-text comment (10), its pop-up (11), a square comment
// (12) with a reply (13), a text field widget (14), a link (15) and a hidden
// comment (16). Appearances are 20, 21, 22, 23.
std::string commented_page(std::string_view acroform_extra = "/NeedAppearances false /XFA 30 0 R") {
    std::string objects =
        "10 0 obj << /Type /Annot /Subtype /FreeText /Rect [20 150 140 170] /Contents (Hello "
        "flat) /Popup 11 0 R /AP << /N 20 0 R >> >> endobj\n"
        "11 0 obj << /Type /Annot /Subtype /Popup /Rect [0 0 10 10] /Parent 10 0 R >> endobj\n"
        "12 0 obj << /Type /Annot /Subtype /Square /Rect [20 20 60 60] /AP << /N 21 0 R >> >> "
        "endobj\n"
        "13 0 obj << /Type /Annot /Subtype /Text /Rect [0 0 10 10] /IRT 12 0 R /AP << /N 21 0 R "
        ">> >> endobj\n"
        "14 0 obj << /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [100 60 180 80] /AP << "
        "/N 22 0 R >> >> endobj\n"
        "15 0 obj << /Type /Annot /Subtype /Link /Rect [150 100 190 120] >> endobj\n"
        "16 0 obj << /Type /Annot /Subtype /Square /F 2 /Rect [0 0 10 10] /AP << /N 21 0 R >> >> "
        "endobj\n"
        "20 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 120 20] /Resources << /Font << /Helv "
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> /Length {{length}} >> "
        "stream\nBT /Helv 12 Tf 2 5 Td (Hello flat) Tj ET\nendstream endobj\n"
        "21 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length {{length}} >> "
        "stream\n0 g 0 0 10 10 re f\nendstream endobj\n"
        "22 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 80 20] /Length {{length}} >> "
        "stream\n0.5 g 0 0 80 20 re f\nendstream endobj\n"
        "30 0 obj << /Length {{length}} >> stream\n<xdp/>\nendstream endobj\n";
    std::string pdf = one_page("0.8 g 0 0 10 200 re f", "<< >>", objects,
                               "/Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R 16 0 R]");
    pdf.replace(
        pdf.find("/Pages 2 0 R >>"), 15,
        "/Pages 2 0 R /AcroForm << /Fields [14 0 R] " + std::string(acroform_extra) + " >> >>");
    return pdf;
}

std::vector<std::uint64_t> all_pages() {
    return {0};
}

TEST(Flatten, CommentsAndFieldsLookTheSameButAreGone) {
    auto doc = load_pdf(commented_page());
    const Raster before = draw_page(save_pdf(doc, "flatten-before.pdf"));
    auto drawn = flatten_page_items(doc, all_pages(), CommentScope::AllComments, true);
    ASSERT_TRUE(drawn.has_value()) << drawn.error().message();
    // Free text, square, reply and widget; the pop-up leaves undrawn.
    EXPECT_EQ(*drawn, 4u);

    const auto path = save_pdf(doc, "flatten-after.pdf");
    EXPECT_TRUE(qpdf_clean(path));
    const Raster after = draw_page(path);
    EXPECT_LE(after.mean_difference(before), 1.0);
    EXPECT_EQ(after.at(40, 40), 0);
    EXPECT_NE(page_text(path).find("Hello flat"), std::string::npos);

    // Only the link and the hidden comment are left.
    const std::string annots = mutool_show(path, "trailer/Root/Pages/Kids/0/Annots");
    EXPECT_EQ(annots.find("/FreeText"), std::string::npos) << annots;
    const cos::Dictionary page = *doc.get_object(3)->as_dictionary();
    const cos::Array& kept = *page.get("Annots")->as_array();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].as_reference(), (cos::ObjectId{15, 0}));
    EXPECT_EQ(kept[1].as_reference(), (cos::ObjectId{16, 0}));

    // No field is left, and nothing asks a viewer to draw the form again.
    const std::string form = mutool_show(path, "trailer/Root/AcroForm");
    EXPECT_NE(form.find("/Fields [ ]"), std::string::npos) << form;
    EXPECT_EQ(form.find("/XFA"), std::string::npos) << form;
    EXPECT_EQ(form.find("/NeedAppearances"), std::string::npos) << form;

    // The page's own content is enclosed and the drawings come after it.
    const std::string text = page_content_text(doc);
    EXPECT_EQ(text.rfind("q %Kelvora\n", 0), 0u) << text;
    EXPECT_NE(text.find("Q %Kelvora\n\nq 1 0 0 1 20 150 cm /OVFl0 Do Q\n"), std::string::npos)
        << text;
}

TEST(Flatten, TinyScalesAreNotRoundedAway) {
    // A 100000-unit appearance shown in a 20-point box: scale 0.0002.
    auto doc = load_pdf(one_page(
        "", "<< >>",
        "10 0 obj << /Type /Annot /Subtype /Square /Rect [50 50 70 70] /AP << /N 20 0 R >> >> "
        "endobj\n"
        "20 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 100000 100000] /Length {{length}} "
        ">> stream\n0 g 0 0 100000 100000 re f\nendstream endobj\n",
        "/Annots [10 0 R]"));
    ASSERT_EQ(flatten_page_items(doc, all_pages(), CommentScope::AllComments, false), 1u);
    EXPECT_NE(page_content_text(doc).find("q 0.0002 0 0 0.0002 50 50 cm"), std::string::npos);
    const Raster after = draw_page(save_pdf(doc, "tiny.pdf"));
    EXPECT_EQ(after.at(60, 60), 0);
    EXPECT_EQ(format_matrix_number(0.000123456789), "0.000123456789");
    EXPECT_EQ(format_matrix_number(-0.0), "0");
    EXPECT_EQ(format_matrix_number(1.0), "1");
}

TEST(Flatten, PlacementFollowsRectAndTheAppearanceMatrix) {
    // Quarter-turned appearance, Rect written with its corners swapped.
    auto doc = load_pdf(one_page(
        "", "<< /XObject << /OVFl0 21 0 R >> >>",
        "10 0 obj << /Type /Annot /Subtype /Square /Rect [120 150 100 100] /AP << /N 20 0 R >> >> "
        "endobj\n"
        "20 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 50 20] /Matrix [0 1 -1 0 0 0] "
        "/Length {{length}} >> stream\n0 g 0 0 50 20 re f\nendstream endobj\n" +
            black_form(21),
        "/Annots [10 0 R]"));
    ASSERT_EQ(flatten_page_items(doc, all_pages(), CommentScope::AllComments, false), 1u);
    // OVFl0 is taken, so the drawing is named OVFl1.
    EXPECT_NE(page_content_text(doc).find("q 1 0 0 1 120 100 cm /OVFl1 Do Q"), std::string::npos)
        << page_content_text(doc);
    EXPECT_FALSE(doc.get_object(3)->as_dictionary()->contains_key("Annots"));
    const Raster after = draw_page(save_pdf(doc, "turned.pdf"));
    EXPECT_EQ(after.at(110, 125), 0);
}

TEST(Flatten, ChoosesByScopeAndFlags) {
    struct Case {
        const char* label;
        std::string annotation;
        CommentScope scope;
        bool fields;
        bool flattened;
    };
    const std::string ap = " /Rect [0 0 10 10] /AP << /N 21 0 R >>";
    const Case cases[] = {
        {"hidden", "/Subtype /Square /F 2" + ap, CommentScope::AllComments, false, false},
        {"no view", "/Subtype /Square /F 32" + ap, CommentScope::AllComments, false, false},
        {"hidden real", "/Subtype /Square /F 2.0" + ap, CommentScope::AllComments, false, false},
        {"invisible", "/Subtype /Square /F 1" + ap, CommentScope::AllComments, false, true},
        {"print", "/Subtype /Square /F 4" + ap, CommentScope::AllComments, false, true},
        {"fractional", "/Subtype /Square /F 2.5" + ap, CommentScope::AllComments, false, true},
        {"no comments", "/Subtype /Square" + ap, CommentScope::NoComments, true, false},
        {"link", "/Subtype /Link" + ap, CommentScope::AllComments, true, false},
        {"widget without fields", "/Subtype /Widget" + ap, CommentScope::AllComments, false, false},
        {"fill and sign mark", "/Subtype /Stamp /Name /OVCheck" + ap, CommentScope::FillAndSignOnly,
         false, true},
        {"typewriter", "/Subtype /FreeText /IT /FreeTextTypeWriter" + ap,
         CommentScope::FillAndSignOnly, false, true},
        {"ordinary stamp", "/Subtype /Stamp /Name /Approved" + ap, CommentScope::FillAndSignOnly,
         true, false},
        {"widget in fill and sign", "/Subtype /Widget" + ap, CommentScope::FillAndSignOnly, true,
         false},
        // Drawn by the annotation model first, then flattened.
        {"comment without appearance", "/Subtype /Square /Rect [0 0 10 10] /C [1 0 0]",
         CommentScope::AllComments, false, true},
        {"widget without appearance", "/Subtype /Widget /Rect [0 0 10 10]",
         CommentScope::AllComments, true, true},
        {"check box in a missing state", "/Subtype /Widget /AS /Yes /AP << /N << /Off 21 0 R >> >>",
         CommentScope::AllComments, true, true},
    };
    for (const Case& c : cases) {
        auto doc = load_pdf(
            one_page("", "<< >>",
                     "10 0 obj << /Type /Annot " + c.annotation + " >> endobj\n" + black_form(21),
                     "/Annots [10 0 R]"));
        auto done = flatten_page_items(doc, all_pages(), c.scope, c.fields);
        ASSERT_TRUE(done.has_value()) << c.label;
        const bool gone = !doc.get_object(3)->as_dictionary()->contains_key("Annots");
        EXPECT_EQ(gone, c.flattened) << c.label;
    }
}

TEST(Flatten, RefusesWhenATextShowsAQuestionMark) {
    auto doc = load_pdf(one_page("", "<< >>",
                                 "10 0 obj << /Type /Annot /Subtype /Square /Rect [0 0 10 10] "
                                 "/OVUndrawn <FEFF0416> /AP << /N 21 0 R >> >> endobj\n" +
                                     black_form(21),
                                 "/Annots [10 0 R]"));
    auto done = flatten_page_items(doc, all_pages(), CommentScope::AllComments, false);
    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(done.error().message(),
              "can't flatten a comment on page 1: it shows ? in place of \"\u0416\" (U+0416), "
              "which its font can't draw, and flattening would make that permanent (nothing was "
              "flattened); change or remove that text first");
    EXPECT_TRUE(doc.edited_objects().empty());

    const std::pair<char32_t, const char*> escapes[] = {
        {U'\t', "\\t"},      {U'"', "\\\""},          {U'\\', "\\\\"},      {0x200B, "\\u{200b}"},
        {0x00A0, "\\u{a0}"}, {0x0301, "\\u{301}"},    {0x00AD, "\\u{ad}"},  {0xE000, "\\u{e000}"},
        {0x00E9, "\u00e9"},  {0x1F600, "\U0001F600"}, {0x0378, "\\u{378}"},
    };
    for (const auto& [ch, shown] : escapes) EXPECT_EQ(escape_for_message(ch), shown) << +ch;
    EXPECT_EQ(
        flatten_page_items(doc, std::vector<std::uint64_t>{1}, CommentScope::AllComments, false)
            .error()
            .message(),
        "page 2 does not exist");
}

TEST(Flatten, OnlyReferencedCommentsAreGivenAMissingAppearance) {
    auto doc = load_pdf(one_page("", "<< >>",
                                 "10 0 obj << /Type /Annot /Subtype /Square /Rect [20 20 80 80] "
                                 "/C [0 0 0] /IC [0 0 0] >> endobj\n",
                                 "/Annots [10 0 R << /Type /Annot /Subtype /Square "
                                 "/Rect [100 100 150 150] /C [0 0 0] >>]"));
    ASSERT_EQ(flatten_page_items(doc, all_pages(), CommentScope::AllComments, false), 1u);
    const cos::Array& kept = *doc.get_object(3)->as_dictionary()->get("Annots")->as_array();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].is_dictionary());
    const auto path = save_pdf(doc, "redrawn.pdf");
    EXPECT_TRUE(qpdf_clean(path));
    EXPECT_EQ(draw_page(path).at(50, 50), 0);
}

TEST(Flatten, InheritedResourcesAndSharedAppearances) {
    std::string pdf = one_page("", "<< >>",
                               "10 0 obj << /Type /Annot /Subtype /Square /Rect [0 0 10 10] "
                               "/AP << /N 21 0 R >> >> endobj\n"
                               "11 0 obj << /Type /Annot /Subtype /Circle /Rect [20 20 30 30] "
                               "/AP << /N 21 0 R >> >> endobj\n" +
                                   black_form(21) + black_image(22),
                               "/Annots [10 0 R 11 0 R]");
    pdf.replace(pdf.find("/Resources << >>"), 16, "");
    pdf.replace(pdf.find("/Count 1"), 8, "/Count 1 /Resources << /XObject << /Im 22 0 R >> >>");
    auto doc = load_pdf(pdf);
    ASSERT_EQ(flatten_page_items(doc, all_pages(), CommentScope::AllComments, false), 2u);
    const cos::Dictionary page = *doc.get_object(3)->as_dictionary();
    const cos::Dictionary* xobjects =
        page.get("Resources")->as_dictionary()->get("XObject")->as_dictionary();
    ASSERT_NE(xobjects, nullptr);
    EXPECT_TRUE(xobjects->contains_key("Im"));
    EXPECT_EQ(xobjects->get("OVFl0")->as_reference(), (cos::ObjectId{21, 0}));
    EXPECT_EQ(xobjects->get("OVFl1")->as_reference(), (cos::ObjectId{21, 0}));
}

TEST(Flatten, AnIndirectAnnotsArrayIsKeptAndEmptied) {
    auto doc = load_pdf(one_page("", "<< >>",
                                 "10 0 obj << /Type /Annot /Subtype /Square /Rect [0 0 10 10] "
                                 "/AP << /N 21 0 R >> >> endobj\n" +
                                     black_form(21) + "9 0 obj [10 0 R] endobj\n",
                                 "/Annots 9 0 R"));
    ASSERT_EQ(flatten_page_items(doc, all_pages(), CommentScope::AllComments, false), 1u);
    EXPECT_EQ(doc.get_object(3)->as_dictionary()->get("Annots")->as_reference(),
              (cos::ObjectId{9, 0}));
    EXPECT_TRUE(doc.get_object(9)->as_array()->empty());
}

// Fields: 40 has widget kids 41 and 42 (42 not on any page); 43 is an orphan
// terminal field; 44 is a direct field dictionary.
std::string form_tree(std::string_view fields) {
    std::string pdf = one_page(
        "", "<< >>",
        "40 0 obj << /T (parent) /Kids [41 0 R 42 0 R] >> endobj\n"
        "41 0 obj << /Subtype /Widget /Parent 40 0 R /Rect [0 0 10 10] /AP << /N 21 0 R >> >> "
        "endobj\n"
        "42 0 obj << /Subtype /Widget /Parent 40 0 R /Rect [0 0 10 10] >> endobj\n"
        "43 0 obj << /T (orphan) /FT /Tx >> endobj\n" +
            black_form(21),
        "/Annots [41 0 R]");
    pdf.replace(pdf.find("/Pages 2 0 R >>"), 15,
                "/Pages 2 0 R /AcroForm << /Fields " + std::string(fields) + " >> >>");
    return pdf;
}

const cos::Array& fields_of(const cos::Document& doc) {
    return *doc.get_object(1)
                ->as_dictionary()
                ->get("AcroForm")
                ->as_dictionary()
                ->get("Fields")
                ->as_array();
}

TEST(FieldPrune, KidsAndOrphansLeaveTheFieldTree) {
    // Flattening fields everywhere: the drawn widget 41 goes; 42 and the orphan
    // 43 are on no page and go too; the direct field stays.
    auto doc = load_pdf(form_tree("[40 0 R 43 0 R << /T (direct) >>]"));
    ASSERT_EQ(flatten_page_items(doc, all_pages(), CommentScope::NoComments, true), 1u);
    ASSERT_EQ(fields_of(doc).size(), 1u);
    EXPECT_TRUE(fields_of(doc)[0].is_dictionary());

    // Only the removed widget counts when the flattening is partial.
    auto partial = load_pdf(form_tree("[40 0 R 43 0 R]"));
    ObjectIdSet removed{{41, 0}};
    ASSERT_TRUE(update_fields_after_flatten(partial, removed, false).has_value());
    ASSERT_EQ(fields_of(partial).size(), 2u);
    const cos::Array& kids = *partial.get_object(40)->as_dictionary()->get("Kids")->as_array();
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_EQ(kids[0].as_reference(), (cos::ObjectId{42, 0}));

    // Comments only: the field tree is not touched.
    auto comments = load_pdf(form_tree("[40 0 R 43 0 R]"));
    ASSERT_TRUE(flatten_page_items(comments, all_pages(), CommentScope::AllComments, false));
    EXPECT_EQ(comments.get_object(1)
                  ->as_dictionary()
                  ->get("AcroForm")
                  ->as_dictionary()
                  ->get("Fields")
                  ->as_array()
                  ->size(),
              2u);
}

TEST(FieldPrune, RepeatedAndCyclicKidsEndQuickly) {
    // Each field lists its child twice and the deepest points back at the top:
    // judged naively this is 2^64 visits.
    std::string objects;
    for (int i = 0; i < 70; ++i) {
        const int kid = i == 69 ? 100 : 101 + i;
        objects += std::to_string(100 + i) + " 0 obj << /Kids [" + std::to_string(kid) + " 0 R " +
                   std::to_string(kid) + " 0 R] >> endobj\n";
    }
    std::string pdf = one_page("", "<< >>", objects);
    pdf.replace(pdf.find("/Pages 2 0 R >>"), 15,
                "/Pages 2 0 R /AcroForm << /Fields [100 0 R] >> >>");
    auto doc = load_pdf(pdf);
    ASSERT_TRUE(update_fields_after_flatten(doc, {}, true).has_value());
    EXPECT_EQ(fields_of(doc).size(), 1u);
}

TEST(FieldPrune, AnXfaOnlyFormKeepsItsXfa) {
    std::string pdf =
        one_page("", "<< >>", "30 0 obj << /Length 0 >> stream\n\nendstream endobj\n");
    pdf.replace(pdf.find("/Pages 2 0 R >>"), 15,
                "/Pages 2 0 R /AcroForm << /Fields [] /XFA 30 0 R >> >>");
    auto xfa = load_pdf(pdf);
    ASSERT_TRUE(flatten_page_items(xfa, all_pages(), CommentScope::NoComments, true));
    EXPECT_TRUE(
        xfa.get_object(1)->as_dictionary()->get("AcroForm")->as_dictionary()->contains_key("XFA"));
}

}  // namespace
}  // namespace kv::edit
