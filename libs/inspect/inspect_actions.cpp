#include "inspect/inspect_actions.h"

namespace kv::render {
namespace {

std::optional<std::string> short_string_text(const Obj& obj) {
  const ObjString* s = obj ? obj->as_string() : nullptr;
  if (s == nullptr || s->bytes.size() > kMaxRemoteFileBytes) return std::nullopt;
  return decode_pdf_text_string(s->bytes);
}

}  // namespace

std::optional<RemoteGoTo> read_remote_go_to(const DocumentAccess& doc, const ObjDict& action) {
  if (const Obj* fs = action.get("FS"); fs != nullptr && (*fs)->is_name("URL")) return std::nullopt;
  Obj f = resolved_entry(doc, action, "F");
  if (!f) return std::nullopt;
  std::optional<std::string> file;
  if (f->as_string() != nullptr) {
    file = short_string_text(f);
  } else if (const ObjDict* spec = f->as_dictionary()) {
    if (const Obj* fs = spec->get("FS"); fs != nullptr && (*fs)->is_name("URL")) return std::nullopt;
    if (auto uf = short_string_text(resolved_entry(doc, *spec, "UF")); uf && uf->size() <= kMaxRemoteFileBytes) {
      file = uf;
    } else {
      file = short_string_text(resolved_entry(doc, *spec, "F"));
    }
  }
  if (!file || file->empty() || file->size() > kMaxRemoteFileBytes) return std::nullopt;

  RemoteGoTo target;
  target.file = std::move(*file);
  if (const Obj* d_stored = action.get("D")) {
    Obj d = resolve_or_self(doc, *d_stored);
    std::optional<std::string> named;
    if (const ObjName* n = d->as_name()) {
      if (n->bytes.size() > kMaxRemoteDestinationBytes) return std::nullopt;
      named = lossy_utf8(n->bytes);
    } else if (const ObjString* s = d->as_string()) {
      if (s->bytes.size() > kMaxRemoteDestinationBytes) return std::nullopt;
      named = decode_pdf_text_string(s->bytes);
    }
    if (named) {
      if (named->empty() || named->size() > kMaxRemoteDestinationBytes) return std::nullopt;
      target.destination = RemoteNamedDestination{std::move(*named)};
    } else if (const ObjArray* items = d->as_array(); items != nullptr && !items->empty()) {
      Obj first = resolve_or_self(doc, (*items)[0]);
      const std::int64_t* page = first->as_integer();
      if (page == nullptr || *page < 0) return std::nullopt;
      std::optional<std::string_view> fit;
      if (items->size() > 1) {
        Obj second = resolve_or_self(doc, (*items)[1]);
        if (const ObjName* n = second->as_name()) fit = n->bytes;
        target.destination = RemoteExplicitDestination{
            static_cast<std::uint64_t>(*page), parse_destination_view(fit, destination_operands(doc, *items, 2))};
      } else {
        target.destination =
            RemoteExplicitDestination{static_cast<std::uint64_t>(*page), parse_destination_view(fit, {})};
      }
    } else {
      return std::nullopt;
    }
  }
  if (Obj nw = resolved_entry(doc, action, "NewWindow"); nw && nw->as_bool() != nullptr) {
    target.new_window = *nw->as_bool();
  }
  return target;
}

LayerStateAction read_layer_state_action(const DocumentAccess& doc, const ObjDict& action) {
  LayerStateAction result;
  Obj state = resolved_entry(doc, action, "State");
  if (state && state->as_array() != nullptr) {
    const ObjArray& items = *state->as_array();
    std::optional<LayerState> current;
    std::size_t n = std::min(items.size(), kMaxLayerStateElements);
    for (std::size_t i = 0; i < n; ++i) {
      const Obj& item = items[i];
      if (const ObjName* name = item->as_name()) {
        if (name->bytes == "ON") current = LayerState::On;
        else if (name->bytes == "OFF") current = LayerState::Off;
        else if (name->bytes == "Toggle") current = LayerState::Toggle;
        else current.reset();
      } else if (const ObjectId* id = item->as_reference()) {
        if (current) result.changes.push_back({*current, *id});
      }
    }
  }
  Obj preserve = resolved_entry(doc, action, "PreserveRB");
  result.preserve_rb = preserve && preserve->as_bool() != nullptr ? *preserve->as_bool() : true;
  return result;
}

}  // namespace kv::render
