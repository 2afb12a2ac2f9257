#include "inspect/inspect_fields.h"

namespace kv::render {
namespace {

constexpr std::int64_t kFlagRadio = 1 << 15;
constexpr std::int64_t kFlagPushButton = 1 << 16;
constexpr std::int64_t kFlagCombo = 1 << 17;

FieldKind kind_of(const std::optional<std::string>& type, std::int64_t flags) {
  if (type == "Btn") {
    if (flags & kFlagPushButton) return FieldKind::PushButton;
    if (flags & kFlagRadio) return FieldKind::RadioButton;
    return FieldKind::CheckBox;
  }
  if (type == "Tx") return FieldKind::Text;
  if (type == "Ch") return (flags & kFlagCombo) ? FieldKind::ComboBox : FieldKind::ListBox;
  if (type == "Sig") return FieldKind::Signature;
  return FieldKind::Other;
}

std::optional<std::string> value_of(const DocumentAccess& doc, const ObjDict& field, FieldKind kind) {
  Obj v = resolved_entry(doc, field, "V");
  if (!v) return std::nullopt;
  if (const ObjName* n = v->as_name()) return lossy_utf8(n->bytes);
  if (const ObjString* s = v->as_string()) return decode_pdf_text_string(s->bytes);
  if (const ObjArray* items = v->as_array()) {
    std::string joined;
    bool first = true;
    for (const Obj& item : *items) {
      Obj r = resolve_or_self(doc, item);
      if (const ObjString* s = r->as_string()) {
        if (!first) joined += ", ";
        joined += decode_pdf_text_string(s->bytes);
        first = false;
      }
    }
    return joined;
  }
  if (v->as_dictionary() != nullptr && kind == FieldKind::Signature) return std::string("signed");
  return std::nullopt;
}

}  // namespace

void walk_form_field(const DestinationIndex& index, const Obj& field, const InheritedField& inherited,
                     std::vector<FieldEntry>& out, std::set<ObjectId>& visited, int depth) {
  if (depth > kMaxFieldDepth || !field) return;
  const DocumentAccess& doc = *index.doc;
  const ObjectId* field_id = field->as_reference();
  if (field_id != nullptr && !visited.insert(*field_id).second) return;
  const ObjDict* dict = dictionary_of(doc, field);
  if (dict == nullptr) return;

  InheritedField state = inherited;
  if (auto t = text_entry(doc, *dict, "T")) state.name = state.name.empty() ? *t : state.name + "." + *t;
  if (auto ft = name_entry(doc, *dict, "FT")) state.type = ft;
  if (const Obj* ff = dict->get("Ff"); ff != nullptr && (*ff)->as_integer() != nullptr) {
    state.flags = *(*ff)->as_integer();
  }

  std::vector<Obj> widgets;
  Obj kids = resolved_entry(doc, *dict, "Kids");
  if (kids && kids->as_array() != nullptr && !kids->as_array()->empty()) {
    std::vector<Obj> children;
    for (const Obj& kid : *kids->as_array()) {
      const ObjDict* kd = dictionary_of(doc, kid);
      if (kd != nullptr && kd->contains("T")) children.push_back(kid);
    }
    if (!children.empty()) {
      for (const Obj& child : children) walk_form_field(index, child, state, out, visited, depth + 1);
      return;
    }
    widgets = *kids->as_array();
  }

  FieldEntry entry;
  entry.name = state.name;
  entry.kind = kind_of(state.type, state.flags.value_or(0));
  entry.value = value_of(doc, *dict, entry.kind);

  const ObjDict* widget = nullptr;
  if (dict->contains("Rect")) {
    widget = dict;
  } else if (!widgets.empty()) {
    widget = dictionary_of(doc, widgets.front());
  }

  if (widget != nullptr) {
    if (const Obj* p = widget->get("P")) entry.page = destination_page_index(index, *p);
  }
  if (!entry.page) {
    std::set<ObjectId> ids;
    if (field_id != nullptr) ids.insert(*field_id);
    for (const Obj& w : widgets) {
      if (const ObjectId* wid = w->as_reference()) ids.insert(*wid);
    }
    if (!ids.empty() && !index.page_index.empty()) {
      if (auto position = first_page_listing(index, ids)) entry.page = index.page_index.at(index.pages[*position]);
    }
  }

  entry.has_actions = dict->contains("AA") || (widget != nullptr && (widget->contains("AA") || widget->contains("A")));
  if (widget != nullptr && widget->contains("Rect")) entry.rect = read_rect(resolved_entry(doc, *widget, "Rect"));
  entry.tooltip = text_entry(doc, *dict, "TU");
  out.push_back(std::move(entry));
}

void read_form_fields(const DestinationIndex& index, const ObjDict& catalog, DocumentStructure& record) {
  const DocumentAccess& doc = *index.doc;
  std::set<ObjectId> visited;
  if (const ObjDict* acro = dictionary_of(doc, resolved_entry(doc, catalog, "AcroForm"))) {
    Obj fields = resolved_entry(doc, *acro, "Fields");
    if (fields && fields->as_array() != nullptr) {
      for (const Obj& root : *fields->as_array()) walk_form_field(index, root, {}, record.fields, visited, 0);
    }
  }
  for (const ObjectId& page_id : index.pages) {
    auto page = doc.dictionary(page_id);
    if (!page) continue;
    Obj annots = resolved_entry(doc, *(*page)->as_dictionary(), "Annots");
    if (!annots || annots->as_array() == nullptr) continue;
    for (const Obj& element : *annots->as_array()) {
      const ObjDict* widget = dictionary_of(doc, element);
      if (widget == nullptr || name_entry(doc, *widget, "Subtype") != "Widget") continue;
      if (!widget->contains("FT") && !widget->contains("T") && !widget->contains("Parent")) continue;
      const ObjectId* wid = element->as_reference();
      if (wid == nullptr) continue;
      // Climb to the root of the widget's field tree.
      std::optional<ObjectId> root;
      ObjectId current = *wid;
      std::set<ObjectId> climb;
      for (;;) {
        const ObjDict* node = dictionary_of(doc, InspectObject::make(current));
        if (node == nullptr) break;
        const Obj* parent = node->get("Parent");
        if (parent == nullptr || (*parent)->as_reference() == nullptr) {
          root = current;
          break;
        }
        ObjectId pid = *(*parent)->as_reference();
        if (!climb.insert(pid).second || climb.size() > kMaxWidgetClimb || visited.count(pid) != 0) break;
        current = pid;
      }
      if (!root || visited.count(*root) != 0) continue;
      walk_form_field(index, InspectObject::make(*root), {}, record.fields, visited, 0);
    }
  }
  for (const FieldEntry& f : record.fields) {
    if (f.has_actions) record.has_javascript = true;
  }
}

}  // namespace kv::render
