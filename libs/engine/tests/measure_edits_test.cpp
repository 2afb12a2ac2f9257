#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/comment_edit_data.h"
#include "engine/document_operation.h"
#include "engine/tests/engine_fixture.h"
#include "measure/annotations.h"
#include "measure/viewports.h"
#include "testsupport/commands.h"
#include "testsupport/files.h"
#include "testsupport/pdf_builder.h"

namespace kv::engine {
namespace {

using test::open_ok;

SharedBytes letter_page(std::string_view page_extra = "") {
    return testsupport::build_pdf(
               "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
               "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
               "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] " +
               std::string(page_extra) +
               " >> endobj\n{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}")
        .shared();
}

const measure::MeasureScale kHalfMm{0.5, 0.5, "mm", 1, 1, "mm^2", 2, "1 pt = 0.5 mm"};

DocumentEdit viewport_edit(measure::ViewportRect rect, std::string name) {
    DocumentEdit edit;
    edit.kind = EditKind::SetMeasurementScale;
    auto data = std::make_shared<AnnotationEditData>();
    data->page = 0;
    data->viewport_rect = rect;
    data->viewport_name = std::move(name);
    data->viewport_scale = kHalfMm;
    edit.annotation = data;
    return edit;
}

DocumentEdit measurement_edit(measure::MeasurementKind kind, std::vector<measure::Point> points,
                              measure::MeasureScale scale, std::string label = "") {
    DocumentEdit edit;
    edit.kind = EditKind::AddMeasurement;
    edit.measurement = static_cast<MeasurementKind>(kind);
    auto data = std::make_shared<AnnotationEditData>();
    measure::MeasurementRequest request;
    request.kind = kind;
    request.vertices = std::move(points);
    request.scale = std::move(scale);
    request.label = std::move(label);
    request.style.colour = annot::Rgb{1, 0, 0};
    data->measurement = std::move(request);
    edit.annotation = data;
    return edit;
}

std::size_t annotation_count(const cos::Document& document) {
    auto page = measure::measurement_page(document, 0);
    if (!page) return 0;
    const cos::Object* annots = page->dictionary.get("Annots");
    if (annots == nullptr) return 0;
    const cos::SharedObject resolved = document.resolve(*annots);
    const cos::Array* array = resolved->as_array();
    return array ? array->size() : 0;
}

std::size_t viewport_count(const cos::Document& document) {
    auto page = measure::measurement_page(document, 0);
    if (!page) return 0;
    const cos::Object* vp = page->dictionary.get("VP");
    if (vp == nullptr) return 0;
    const cos::SharedObject resolved = document.resolve(*vp);
    const cos::Array* array = resolved->as_array();
    return array ? array->size() : 0;
}

struct Tools {
    std::string qpdf_check;
    std::string text;
    std::string annotation;
};

// qpdf's check, pdftotext's text and mutool's listing of the line comment.
Tools examine(const SharedBytes& bytes) {
    const auto dir = testsupport::fresh_temp_dir("measure_edits");
    const auto file = dir / "measured.pdf";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()),
                  static_cast<std::streamsize>(bytes->size()));
    }
    const std::string path = testsupport::shell_quote(file.string());
    Tools tools;
    tools.qpdf_check = testsupport::command_output("qpdf --check " + path + " 2>&1");
    tools.text = testsupport::command_output("pdftotext " + path + " - 2>/dev/null");
    // One object per line; the line of the measuring line comment.
    tools.annotation = testsupport::command_output("mutool show " + path +
                                                   " grep 2>/dev/null | grep /Subtype/Line");
    std::filesystem::remove_all(dir);
    return tools;
}

bool have_tools() {
    return test::have_qpdf() && std::system("pdftotext -v >/dev/null 2>&1") == 0 &&
           std::system("mutool -v >/dev/null 2>&1") == 0;
}

TEST(MeasureEdits, ScaledDistanceIsLabelledSavedAndUndone) {
    if (!have_tools()) GTEST_SKIP() << "qpdf, pdftotext or mutool is not installed";
    DocumentSession session;
    const DocumentId id = open_ok(session, letter_page());
    const OpenDocument& open = *find_document(session, id);

    auto scaled = apply_document_operation(session, id, viewport_edit({0, 0, 612, 792}, "plan"));
    ASSERT_TRUE(scaled) << scaled.error().message();
    EXPECT_EQ(viewport_count(*open.document), 1u);

    auto scale = measure::scale_at_point(*open.document, 0, {100, 100}, 1, "pt");
    ASSERT_TRUE(scale.has_value());
    EXPECT_EQ(scale->unit, "mm");
    auto measured =
        apply_document_operation(session, id,
                                 measurement_edit(measure::MeasurementKind::Distance,
                                                  {{100, 100}, {340, 100}}, *scale, "wall"));
    ASSERT_TRUE(measured) << measured.error().message();
    EXPECT_EQ(annotation_count(*open.document), 1u);

    const Tools tools = examine(open.bytes);
    EXPECT_NE(tools.qpdf_check.find("No syntax or stream encoding errors"), std::string::npos)
        << tools.qpdf_check;
    EXPECT_EQ(tools.qpdf_check.find("WARNING"), std::string::npos) << tools.qpdf_check;
    EXPECT_NE(tools.text.find("120.00 mm"), std::string::npos) << tools.text;
    for (const char* entry :
         {"/IT/LineDimension", "/OVMeasureValue(120.00 mm)", "/OVMeasureLabel(wall)",
          "/Contents(120.00 mm)", "/Cap true", "/CP/Top", "/LE[/OpenArrow/OpenArrow]",
          "/Subj(distance)", "/L[100 100 340 100]"}) {
        EXPECT_NE(tools.annotation.find(entry), std::string::npos)
            << entry << " in " << tools.annotation;
    }

    ASSERT_TRUE(undo_document_edit(session, id));
    EXPECT_EQ(annotation_count(*open.document), 0u);
    EXPECT_EQ(viewport_count(*open.document), 1u);
    EXPECT_EQ(examine(open.bytes).text.find("120.00 mm"), std::string::npos);
    ASSERT_TRUE(undo_document_edit(session, id));
    EXPECT_EQ(viewport_count(*open.document), 0u);
    ASSERT_TRUE(redo_document_edit(session, id));
    ASSERT_TRUE(redo_document_edit(session, id));
    EXPECT_EQ(annotation_count(*open.document), 1u);
    EXPECT_NE(examine(open.bytes).text.find("120.00 mm"), std::string::npos);
}

TEST(MeasureEdits, RefusedMeasurementsChangeNothing) {
    std::string full;
    for (int i = 0; i < 1024; ++i) full += "<< >> ";
    DocumentSession session;
    const DocumentId id = open_ok(session, letter_page("/VP [" + full + "]"));
    const OpenDocument& open = *find_document(session, id);
    const auto before = open.bytes;

    struct Case {
        DocumentEdit edit;
        const char* error;
    };
    const std::vector<Case> cases = {
        {viewport_edit({0, 0, 10, 10}, "v"), "page has too many measurement viewports"},
        {viewport_edit({0, 0, 10, 10}, std::string(257, 'n')),
         "viewport needs a positive rectangle and a name of at most 256 bytes"},
        {viewport_edit({10, 0, 0, 10}, "v"),
         "viewport needs a positive rectangle and a name of at most 256 bytes"},
        {measurement_edit(measure::MeasurementKind::Distance, {{0, 0}, {10, 0}}, kHalfMm,
                          std::string(513, 'l')),
         "measurement label and author must be at most 512 bytes"},
        {measurement_edit(measure::MeasurementKind::Area, {{0, 0}, {10, 0}, {0, 0}}, kHalfMm),
         "measurement must have a positive length or area"},
        {measurement_edit(measure::MeasurementKind::Distance, {{0, 0}, {2e9, 0}}, kHalfMm),
         measure::kGeometryLimitMessage},
    };
    for (const Case& c : cases) {
        auto applied = apply_document_operation(session, id, c.edit);
        ASSERT_FALSE(applied);
        EXPECT_EQ(applied.error().kind(), EngineError::Kind::Measure);
        EXPECT_EQ(applied.error().message(), c.error);
    }
    EXPECT_EQ(open.bytes, before);
    EXPECT_FALSE(undo_document_edit(session, id));
}

}  // namespace
}  // namespace kv::engine
