#include "annot/new_comment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "annot/comment_dict.h"
#include "annot/number_format.h"
#include "annot/page_ids.h"
#include "annot/tests/doc_fixtures.h"

namespace kv::annot {
namespace {

using namespace kv::annot::testing;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

NewAnnotation request(NewAnnotationKind kind, double width = 1) {
    NewAnnotation r;
    r.style.colour = {1, 0, 0};
    r.style.width = width;
    r.kind = std::move(kind);
    return r;
}

Corners corners(double x1, double y1, double x2, double y2) {
    return {{x1, y1}, {x2, y2}};
}

std::string outcome(const NewAnnotation& r) {
    const auto rect = validate_new_annotation(r);
    if (!rect) return rect.error().message();
    return format_number(rect->x1) + ' ' + format_number(rect->y1) + ' ' + format_number(rect->x2) +
           ' ' + format_number(rect->y2);
}

TEST(ValidateNewAnnotation, RectanglesAndRefusalsOfEveryKind) {
    NewAnnotation nan_opacity = request(kinds::Caret{corners(0, 0, 10, 10)});
    nan_opacity.style.opacity = kNaN;
    NewAnnotation strong_opacity = request(kinds::Caret{corners(0, 0, 10, 10)});
    strong_opacity.style.opacity = 1.5;
    NewAnnotation huge_colour = request(kinds::Caret{corners(0, 0, 10, 10)});
    huge_colour.style.colour.g = 1e7;
    NewAnnotation inf_width = request(kinds::Caret{corners(0, 0, 10, 10)});
    inf_width.style.width = kInf;
    NewAnnotation nan_fill = request(kinds::Caret{corners(0, 0, 10, 10)});
    nan_fill.style.fill = Rgb{kNaN, 0, 0};

    const Quad run{0, 20, 100, 20, 0, 10, 100, 10};
    const std::pair<NewAnnotation, std::string> cases[] = {
        {request(kinds::StickyNote{NoteIcon::Note, {100, 700}}), "100 680 120 700"},
        {request(kinds::StickyNote{NoteIcon::Note, {kNaN, 700}}), "invalid position"},
        {request(kinds::FileAttachment{AttachmentIcon::Tag, {1e7, 0}, "a", {}}),
         "invalid position"},
        {nan_opacity, "invalid style"},
        {strong_opacity, "0 0 10 10"},
        {huge_colour, "invalid style"},
        {inf_width, "invalid style"},
        {nan_fill, "0 0 10 10"},
        {request(kinds::Line{LineEnding::None, LineEnding::None, {0, 0}, {0.5, 0.5}}),
         "invalid line (too short)"},
        {request(kinds::Line{LineEnding::None, LineEnding::None, {0, 0}, {1, 0}}),
         "-1.5 -1.5 2.5 1.5"},
        {request(kinds::Line{LineEnding::None, LineEnding::OpenArrow, {10, 10}, {50, 10}}, 2),
         "-4 -4 64 24"},
        {request(kinds::Line{LineEnding::None, LineEnding::None, {10, 10}, {50, 10}}, 2),
         "8 8 52 12"},
        {request(kinds::Rectangle{corners(0, 0, 0.5, 10)}), "invalid rectangle (too small)"},
        {request(kinds::Oval{corners(50, 60, 10, 20)}), "10 20 50 60"},
        {request(kinds::Stamp{0, corners(1e7, 0, 0, 10), {}}), "invalid rectangle (too small)"},
        {request(kinds::PictureStamp{true, corners(0, 0, 0.5, 10), {9, 0}, 10, 10, ""}),
         "0 0 0.5 10"},
        {request(kinds::PictureStamp{true, corners(0, 0, 0, 10), {9, 0}, 10, 10, ""}),
         "invalid rectangle (empty)"},
        {request(kinds::PictureStamp{true, corners(0, 0, 5, 10), {9, 0}, kNaN, 10, ""}),
         "invalid rectangle (empty)"},
        {request(kinds::Polygon{false, {{0, 0}, {10, 10}}}),
         "invalid polygon (it needs three points)"},
        {request(kinds::Polygon{false, {{0, 0}, {10, 0}, {20, 0}}}),
         "invalid polygon (it needs three points)"},
        {request(kinds::Polygon{false, {{0, 0}, {10, 0}, {10, 10}}}, 2), "-2 -2 12 12"},
        {request(kinds::Polygon{true, {{0, 0}, {10, 0}, {10, 10}}}, 2), "-15.5 -15.5 25.5 25.5"},
        {request(kinds::PolyLine{LineEnding::None, LineEnding::None, {{0, 0}, {5, 0}}}),
         "-1.5 -1.5 6.5 1.5"},
        {request(kinds::PolyLine{LineEnding::None, LineEnding::None, {{0, 0}}}),
         "invalid connected lines (they need two points)"},
        {request(kinds::Pencil{{{}, {}}}), "invalid drawing (no points)"},
        {request(kinds::Pencil{{{{20, 30}}}}, 2), "18 28 22 32"},
        {request(kinds::DrawnSignature{{{{0, 0}, {kInf, 1}}}}), "invalid drawing (no points)"},
        {request(kinds::TextMarkup{MarkupKind::Highlight, {}}),
         "invalid text area (no quadrilaterals)"},
        {request(kinds::Redaction{12, {}, 0, OverlayFont::Helv, false, {run}, ""}), "0 10 100 20"},
        {request(
             kinds::Callout{LineEnding::OpenArrow, {0, 0}, {200, 100}, {100, 50}, {100, 50}, 12}),
         "0 0 200 100"},
        {request(
             kinds::Callout{LineEnding::OpenArrow, {0, 0}, {200, 100}, {100, 50}, {300, 50}, 12}),
         "0 0 310.5 100"},
        {request(kinds::Callout{LineEnding::None, {0, 0}, {0.5, 100}, {100, 50}, {300, 50}, 12}),
         "invalid callout"},
        {request(kinds::Caret{corners(0, 0, 10, 0.9)}), "invalid caret"},
    };
    for (const auto& [r, expected] : cases) EXPECT_EQ(outcome(r), expected) << expected;
}

TEST(ValidateNewAnnotation, PencilBoxTakesInTheCurveControlPoints) {
    // A sharp turn: the smoothed curve dips below the lowest point (y = 0) before it turns.
    const auto r = validate_new_annotation(request(kinds::Pencil{{{{0, 0}, {10, 0}, {0, 1}}}}, 0));
    ASSERT_TRUE(r);
    EXPECT_EQ(format_number(r->y1), "-1.167");
}

TEST(CreateAnnotation, RefusesMissingPagesBeforeAnythingElse) {
    cos::Document doc = three_pages();
    NewAnnotation r = request(kinds::Caret{corners(0, 0, 0, 0)});
    r.page = 3;
    EXPECT_EQ(create_annotation(doc, r, {}).error().message(), "page 4 does not exist");
    cos::Document no_tree;
    EXPECT_EQ(create_annotation(no_tree, r, {}).error().message(), "the document has no page tree");
}

TEST(CreateAnnotation, StickyNoteWithItsPopup) {
    cos::Document doc = three_pages("[]");
    const auto index = create_annotation(
        doc, request(kinds::StickyNote{NoteIcon::Comment, {100, 700}}), {"n-1", std::nullopt});
    ASSERT_TRUE(index);
    EXPECT_EQ(*index, 0u);
    const auto annots = page_annotations(doc, {3, 0});
    ASSERT_EQ(annots.size(), 2u);
    const cos::Dictionary note = dict_of(doc, *annots[0].as_reference());
    EXPECT_EQ(keys_of(note),
              (std::vector<std::string>{"Type", "Subtype", "Rect", "Contents", "NM", "P", "F",
                                        "Subj", "C", "Name", "Open", "AP", "Popup"}));
    EXPECT_EQ(*note.get("F"), cos::Object::integer(28));
    EXPECT_EQ(*note.get("Rect"), real_array({100, 680, 120, 700}));
    const cos::Dictionary popup = dict_of(doc, *annots[1].as_reference());
    EXPECT_EQ(keys_of(popup),
              (std::vector<std::string>{"Type", "Subtype", "Rect", "Parent", "Open", "F"}));
    EXPECT_EQ(*popup.get("Rect"), real_array({130, 580, 330, 700}));
    EXPECT_EQ(popup.get_reference("Parent"), annots[0].as_reference());
    EXPECT_EQ(note.get_reference("Popup"), annots[1].as_reference());
}

cos::Dictionary created(cos::Document& doc, const NewAnnotation& r, const EditMeta& meta = {}) {
    const auto index = create_annotation(doc, r, meta);
    EXPECT_TRUE(index) << (index ? "" : index.error().message());
    if (!index) return {};
    const auto annots = page_annotations(doc, (*collect_page_ids(doc))[r.page]);
    return dict_of(doc, *annots[*index].as_reference());
}

std::vector<std::string> kind_keys(const cos::Dictionary& d) {
    // The keys after the common ones, Subj and CA, up to the appearance.
    std::vector<std::string> keys = keys_of(d);
    const auto from = std::find(keys.begin(), keys.end(), "Subj");
    const auto to = std::find(keys.begin(), keys.end(), "AP");
    return {from + 1, to};
}

TEST(CreateAnnotation, CommonEntriesOpacityAndSubject) {
    cos::Document doc = three_pages();
    NewAnnotation r = request(kinds::Rectangle{corners(10, 10, 60, 40)});
    r.contents = "note";
    r.author = "Ann";
    const EditMeta meta{"uid", std::string("D:20260102030405Z")};
    cos::Dictionary d = created(doc, r, meta);
    EXPECT_EQ(keys_of(d),
              (std::vector<std::string>{"Type", "Subtype", "Rect", "Contents", "T", "M",
                                        "CreationDate", "NM", "P", "F", "Subj", "C", "BS", "AP"}));
    EXPECT_EQ(d.get("Subj")->as_string()->view(), "Rectangle");

    const std::pair<double, std::optional<double>> opacities[] = {
        {0.5, 0.5}, {1, std::nullopt}, {1.2, std::nullopt}, {-0.3, 0.0}};
    for (const auto& [opacity, written] : opacities) {
        r.style.opacity = opacity;
        d = created(doc, r);
        if (written) {
            EXPECT_EQ(*d.get("CA"), cos::Object::real(*written)) << opacity;
        } else {
            EXPECT_FALSE(d.contains_key("CA")) << opacity;
        }
    }
    EXPECT_EQ(page_annotations(doc, {3, 0}).size(), 5u);
}

TEST(CreateAnnotation, KindEntriesInTheirOrder) {
    const Quad run{0, 20, 100, 20, 0, 10, 100, 10};
    const std::pair<NewAnnotation, std::vector<std::string>> cases[] = {
        {request(kinds::TextMarkup{MarkupKind::StrikeOut, {run}}), {"C", "QuadPoints"}},
        {request(kinds::Line{LineEnding::None, LineEnding::None, {0, 0}, {10, 10}}),
         {"C", "L", "BS"}},
        {request(kinds::Line{LineEnding::Circle, LineEnding::None, {0, 0}, {10, 10}}),
         {"C", "L", "LE", "BS"}},
        {request(kinds::Pencil{{{{0, 0}, {5, 5}, {9, 0}}, {}, {{1, 1}, {2, 2}}}}),
         {"C", "InkList", "BS"}},
        {request(kinds::TextBox{0, corners(0, 0, 200, 50)}), {"DA", "Q", "BS", "DS", "RC"}},
        {request(kinds::Typewriter{12, corners(0, 0, 200, 50)}),
         {"IT", "DA", "Q", "BS", "DS", "RC", "OVFillSign"}},
        {request(kinds::Callout{
             LineEnding::OpenArrow, {100, 100}, {200, 150}, {50, 120}, {20, 20}, 12}),
         {"IT", "CL", "LE", "RD", "DA", "Q", "BS", "DS", "RC"}},
        {request(kinds::Redaction{12, {}, 1, OverlayFont::Helv, true, {run}, "x"}),
         {"C", "IC", "QuadPoints", "OverlayText", "DA", "Q", "Repeat"}},
        {request(kinds::Polygon{false, {{0, 0}, {10, 0}, {10, 10}}}), {"C", "Vertices", "BS"}},
        {request(kinds::Polygon{true, {{0, 0}, {10, 0}, {10, 10}}}),
         {"C", "Vertices", "IT", "BE", "BS"}},
        {request(kinds::PolyLine{LineEnding::None, LineEnding::Slash, {{0, 0}, {10, 0}}}),
         {"C", "Vertices", "LE", "BS"}},
        {request(kinds::Caret{corners(0, 0, 10, 20)}), {"C", "Sy"}},
        {request(kinds::FillSignMark{FillSignMarkKind::Dot, corners(0, 0, 10, 10)}),
         {"C", "Name", "BS", "OVFillSign"}},
        {request(kinds::DrawnSignature{{{{0, 0}, {5, 5}}}}), {"C", "InkList", "BS", "OVFillSign"}},
        {request(kinds::Stamp{3, corners(0, 0, 100, 40), std::string("")}),
         {"C", "Name", "OVStamp", "OVByLine"}},
        {request(kinds::TypedSignature{corners(0, 0, 100, 40),
                                       {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
                                        {{0, 0}, {1, 1}},
                                        {{0, 0}, {0.5, 1}, {1, 0}}}}),
         {"C", "Name", "OVOutline", "OVFillSign"}},
    };
    for (const auto& [r, keys] : cases) {
        cos::Document doc = three_pages();
        const cos::Dictionary d = created(doc, r);
        EXPECT_EQ(kind_keys(d), keys) << keys.front();
        if (d.get_name("Subtype") == std::optional<std::string_view>("Ink")) {
            EXPECT_EQ(d.get("InkList")->as_array()->size(), 2u - (keys.back() == "OVFillSign"));
        }
        if (d.contains_key("OVOutline")) {
            const cos::Array& outline = *d.get("OVOutline")->as_array();
            ASSERT_EQ(outline.size(), 2u);
            EXPECT_EQ(outline[0].as_array()->size(), 10u);
            EXPECT_EQ(outline[1].as_array()->size(), 6u);
        }
    }
}

TEST(CreateAnnotation, FreeTextSizesColoursAndCallouts) {
    const auto da_of = [](double size, std::optional<Rgb> fill) {
        cos::Document doc = three_pages();
        NewAnnotation r = request(kinds::TextBox{size, corners(0, 0, 200, 50)});
        r.style.colour = {1, 0.5, 0.25};
        r.style.fill = fill;
        const cos::Dictionary d = created(doc, r);
        return std::string(d.get("DA")->as_string()->view()) + (d.contains_key("C") ? " +C" : "");
    };
    EXPECT_EQ(da_of(0, std::nullopt), "1 0.5 0.25 rg /Helv 12 Tf");
    EXPECT_EQ(da_of(500, std::nullopt), "1 0.5 0.25 rg /Helv 400 Tf");
    EXPECT_EQ(da_of(0.5, std::nullopt), "1 0.5 0.25 rg /Helv 1 Tf");
    EXPECT_EQ(da_of(kInf, Rgb{1, 1, 0.8}), "1 0.5 0.25 rg /Helv 12 Tf +C");

    const auto cl_of = [](Point knee) {
        cos::Document doc = three_pages();
        const cos::Dictionary d =
            created(doc, request(kinds::Callout{
                             LineEnding::OpenArrow, {100, 100}, {200, 150}, knee, {20, 20}, 12}));
        return *d.get("CL");
    };
    EXPECT_EQ(cl_of({50, 120}), real_array({20, 20, 50, 120, 100, 125}));
    EXPECT_EQ(cl_of({150, 300}), real_array({20, 20, 150, 300, 150, 150}));
    EXPECT_EQ(cl_of({150, 120}), real_array({20, 20, 150, 120, 150, 100}));
}

TEST(CreateAnnotation, RedactionOverlayAndItsUndrawableText) {
    const Quad run{0, 20, 100, 20, 0, 10, 100, 10};
    const auto redaction = [&](double size, OverlayFont font, std::string text) {
        NewAnnotation r =
            request(kinds::Redaction{size, {2, 0.5, -1}, 7, font, false, {run}, std::move(text)});
        return r;
    };
    cos::Document doc = three_pages();
    cos::Dictionary d = created(doc, redaction(-5, OverlayFont::Helv, ""));
    EXPECT_EQ(d.get("DA")->as_string()->view(), "1 0.5 0 rg /Helv 0 Tf");
    EXPECT_EQ(*d.get("IC"), real_array({0, 0, 0}));
    EXPECT_EQ(*d.get("Q"), cos::Object::integer(2));
    EXPECT_FALSE(d.contains_key("OverlayText"));
    d = created(doc, redaction(600, OverlayFont::Cour, "ok"));
    EXPECT_EQ(d.get("DA")->as_string()->view(), "1 0.5 0 rg /Cour 400 Tf");

    const std::uint32_t next = doc.next_object_number();
    const auto refused = create_annotation(doc, redaction(12, OverlayFont::Helv, "A\xce\xa9"), {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), AnnotError::Kind::UndrawableText);
    EXPECT_EQ(
        refused.error().message(),
        "the standard fonts can't draw \"\xce\xa9\" (U+03A9) in the redaction's overlay text; only "
        "Western European characters can be written there for now");
    EXPECT_EQ(doc.next_object_number(), next);
}

TEST(CreateAnnotation, StampsFollowThePageRotation) {
    const std::pair<int, std::optional<std::int64_t>> rotations[] = {
        {0, std::nullopt}, {450, 90}, {-90, 270}, {180, 180}};
    for (const auto& [rotate, written] : rotations) {
        cos::Document doc = three_pages("", "", rotate);
        NewAnnotation r = request(kinds::Stamp{12, corners(0, 0, 100, 40), std::nullopt});
        r.page = 1;
        const cos::Dictionary d = created(doc, r);
        EXPECT_EQ(d.get("Subj")->as_string()->view(), "Sign Here");
        EXPECT_FALSE(d.contains_key("OVByLine"));
        EXPECT_FALSE(d.contains_key("OVFillSign"));
        if (written) {
            EXPECT_EQ(*d.get("OVStampRotate"), cos::Object::integer(*written)) << rotate;
        } else {
            EXPECT_FALSE(d.contains_key("OVStampRotate"));
        }
    }
    cos::Document doc = three_pages();
    EXPECT_EQ(
        create_annotation(doc, request(kinds::Stamp{22, corners(0, 0, 100, 40), std::nullopt}), {})
            .error()
            .message(),
        "invalid stamp");
    EXPECT_EQ(created(doc, request(kinds::Stamp{17, corners(0, 0, 100, 40), {}}))
                  .get("Subj")
                  ->as_string()
                  ->view(),
              "Dynamic stamp");
}

TEST(CreateAnnotation, PictureStampsAndSignatures) {
    struct Case {
        const char* label;
        bool is_image;
        int rotate;
        const char* name;
        bool rotate_written;
        bool fill_sign;
    };
    const Case cases[] = {
        {"Signature", false, 180, "OVCustomSignature", false, false},
        {"Signature", true, 180, "OVCustomSignature", true, true},
        {"Signature", true, 0, "OVCustomSignature", false, true},
        {"Sign ature", true, 90, "OVCustomSignature", true, false},
        {"My stamp #2", true, 0, "OVCustomMystamp2", false, false},
        {"", false, 0, "OVCustom", false, false},
    };
    for (const Case& c : cases) {
        cos::Document doc = three_pages("",
                                        "9 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 1 1] "
                                        "/Length 0 >> stream\n\nendstream endobj\n",
                                        c.rotate);
        NewAnnotation r = request(
            kinds::PictureStamp{c.is_image, corners(10, 20, 110, 70), {9, 0}, 200, 100, c.label});
        r.page = 1;
        const cos::Dictionary d = created(doc, r);
        EXPECT_EQ(d.get_name("Name"), std::optional<std::string_view>(c.name)) << c.label;
        EXPECT_EQ(d.contains_key("OVPictureRotate"), c.rotate_written) << c.label;
        EXPECT_EQ(d.contains_key("OVFillSign"), c.fill_sign) << c.label;
        EXPECT_FALSE(d.contains_key("C"));
        EXPECT_FALSE(d.contains_key("BS"));
    }
}

TEST(CreateAnnotation, FileAttachmentsEmbedTheirFile) {
    cos::Document doc = three_pages();
    NewAnnotation blank =
        request(kinds::FileAttachment{AttachmentIcon::Graph, {10, 100}, "  \t ", {1, 2}});
    const std::uint32_t next = doc.next_object_number();
    EXPECT_EQ(create_annotation(doc, blank, {}).error().message(),
              "the attached file needs a name");
    EXPECT_EQ(doc.next_object_number(), next);

    NewAnnotation r =
        request(kinds::FileAttachment{AttachmentIcon::Graph, {10, 100}, "  data.csv ", {}});
    cos::Dictionary d = created(doc, r);
    EXPECT_EQ(d.get("Contents")->as_string()->view(), "data.csv");
    EXPECT_EQ(*d.get("F"), cos::Object::integer(28));
    EXPECT_EQ(d.get_name("Name"), std::optional<std::string_view>("Graph"));
    const cos::Dictionary spec = dict_of(doc, *d.get_reference("FS"));
    EXPECT_EQ(keys_of(spec), (std::vector<std::string>{"Type", "F", "UF", "EF"}));
    EXPECT_EQ(spec.get("UF")->as_string()->view(), "data.csv");
    const cos::SharedObject file =
        doc.get_object(spec.get("EF")->as_dictionary()->get_reference("F")->number);
    ASSERT_TRUE(file->is_stream());
    const cos::Dictionary* params = file->as_stream()->dict.get("Params")->as_dictionary();
    EXPECT_EQ(keys_of(*params), std::vector<std::string>{"Size"});
    EXPECT_EQ(*params->get("Size"), cos::Object::integer(0));

    r.contents = "see file";
    d = created(doc, r, {"", std::string("D:2026")});
    EXPECT_EQ(d.get("Contents")->as_string()->view(), "see file");
    const cos::Dictionary dated_spec = dict_of(doc, *d.get_reference("FS"));
    const cos::SharedObject dated =
        doc.get_object(dated_spec.get("EF")->as_dictionary()->get_reference("F")->number);
    EXPECT_TRUE(dated->as_stream()->dict.get("Params")->as_dictionary()->contains_key("ModDate"));
}

TEST(CreateAnnotation, TextOutsideTheStandardFontsIsStoredAsTyped) {
    cos::Document doc = three_pages();
    NewAnnotation r = request(kinds::TextBox{12, corners(0, 0, 200, 50)});
    r.contents = "\xe4\xb8\xad";
    const cos::Dictionary d = created(doc, r);
    EXPECT_EQ(cos::decode_text_string(*d.get("Contents")->as_string()), "\xe4\xb8\xad");
}

}  // namespace
}  // namespace kv::annot
