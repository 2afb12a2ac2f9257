#include "inspect/inspect_structure.h"

#include "inspect/inspect_attachments.h"

namespace kv::render {

void inspect_structure(const DestinationIndex& index, DocumentStructure& record, const InspectOptions& options) {
  const DocumentAccess& doc = *index.doc;
  record.encrypted = doc.is_encrypted();

  if (const Obj* info = doc.trailer().get("Info")) {
    if (const ObjDict* dict = dictionary_of(doc, *info)) {
      record.title = text_entry(doc, *dict, "Title");
      record.author = text_entry(doc, *dict, "Author");
      record.subject = text_entry(doc, *dict, "Subject");
      record.keywords = text_entry(doc, *dict, "Keywords");
      record.creator = text_entry(doc, *dict, "Creator");
      record.producer = text_entry(doc, *dict, "Producer");
    }
  }

  auto catalog_obj = doc.catalog();
  if (!catalog_obj) return;
  const ObjDict& catalog = *(*catalog_obj)->as_dictionary();

  if (const ObjDict* mark = dictionary_of(doc, resolved_entry(doc, catalog, "MarkInfo"))) {
    if (const Obj* marked = mark->get("Marked"); marked != nullptr && (*marked)->as_bool() != nullptr) {
      record.marked = *(*marked)->as_bool();
    }
  }

  read_page_labels(doc, catalog, record);
  read_outline(index, catalog, record);
  read_annotations(index, record);
  read_form_fields(index, catalog, record);

  Obj needs = resolved_entry(doc, catalog, "NeedsRendering");
  bool needs_rendering = needs && needs->as_bool() != nullptr && *needs->as_bool();
  if (const ObjDict* acro = dictionary_of(doc, resolved_entry(doc, catalog, "AcroForm")); acro && acro->contains("XFA")) {
    record.xfa_dynamic = needs_rendering || record.fields.empty();
  }

  read_layers(doc, catalog, record);
  if (options.fonts) read_fonts(index, record);

  const ObjDict* names = dictionary_of(doc, resolved_entry(doc, catalog, "Names"));
  if (names == nullptr) return;
  if (const ObjDict* files = dictionary_of(doc, resolved_entry(doc, *names, "EmbeddedFiles"))) {
    NodeSet visited;
    for (const NameTreeEntry& e : walk_name_tree(doc, *files, visited, 0)) {
      record.attachments.push_back(describe_attachment(doc, e.key, e.value, EmbeddedFileSource{e.key}));
    }
  }
  if (names->contains("JavaScript")) record.has_javascript = true;
}

}  // namespace kv::render
