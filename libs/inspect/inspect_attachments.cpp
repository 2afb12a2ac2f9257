#include "inspect/inspect_attachments.h"

#include <exception>

namespace kv::render {

AttachmentEntry describe_attachment(const DocumentAccess& doc, const std::string& default_name,
                                    const Obj& file_spec, const AttachmentSource& source) {
  AttachmentEntry entry;
  entry.source = source;
  const ObjDict* spec = dictionary_of(doc, file_spec);
  if (spec == nullptr) {
    entry.name = default_name;
    return entry;
  }
  if (const ObjDict* ef = dictionary_of(doc, resolved_entry(doc, *spec, "EF"))) {
    const Obj* file = ef->get("F");
    if (file == nullptr) file = ef->get("UF");
    if (file != nullptr) {
      auto stream_obj = doc.resolve(*file);
      if (stream_obj && stream_obj->object->as_stream() != nullptr) {
        const ObjStream& stream = *stream_obj->object->as_stream();
        entry.embedded = true;
        entry.size = stream.data.size();
        if (const ObjDict* params = dictionary_of(doc, resolved_entry(doc, stream.dict, "Params"))) {
          Obj size = resolved_entry(doc, *params, "Size");
          if (size && size->as_integer() != nullptr) entry.size = static_cast<std::uint64_t>(*size->as_integer());
        }
      }
    }
  }
  auto name = text_entry(doc, *spec, "UF");
  if (!name) name = text_entry(doc, *spec, "F");
  entry.name = name ? *name : default_name;
  entry.description = text_entry(doc, *spec, "Desc");
  return entry;
}

namespace {

using Answer = tl::expected<std::string, std::string>;

Answer read_from(const ReaderDocument& doc, const AttachmentSource& source) {
  Obj spec_obj;
  if (const auto* annot = std::get_if<AnnotationFileSource>(&source)) {
    DestinationIndex index = build_destination_index(doc);
    std::optional<ObjectId> page;
    for (const auto& [id, i] : index.page_index) {
      if (i == annot->page) page = id;
    }
    if (!page) return tl::unexpected(std::string("page not found"));
    auto page_dict = doc.dictionary(*page);
    if (!page_dict) return tl::unexpected(page_dict.error().message());
    const Obj* annots_stored = (*page_dict)->as_dictionary()->get("Annots");
    if (annots_stored == nullptr) return tl::unexpected(InspectError::missing_key("Annots").message());
    Obj annots = resolve_or_self(doc, *annots_stored);
    if (annots->as_array() == nullptr) {
      return tl::unexpected(InspectError::wrong_type("Array", annots->kind_name()).message());
    }
    if (annot->annotation >= annots->as_array()->size()) return tl::unexpected(std::string("annotation not found"));
    const ObjDict* annotation = dictionary_of(doc, (*annots->as_array())[annot->annotation]);
    if (annotation == nullptr || annotation->get("FS") == nullptr) {
      return tl::unexpected(std::string("annotation has no file"));
    }
    spec_obj = *annotation->get("FS");
  } else {
    const auto& embedded = std::get<EmbeddedFileSource>(source);
    auto cat = doc.catalog();
    const ObjDict* names = cat ? dictionary_of(doc, resolved_entry(doc, *(*cat)->as_dictionary(), "Names")) : nullptr;
    if (names == nullptr) return tl::unexpected(std::string("no /Names"));
    const ObjDict* files = dictionary_of(doc, resolved_entry(doc, *names, "EmbeddedFiles"));
    if (files == nullptr) return tl::unexpected(std::string("no /EmbeddedFiles"));
    NodeSet visited;
    for (const NameTreeEntry& e : walk_name_tree(doc, *files, visited, 0)) {
      if (e.key == embedded.key) {
        spec_obj = e.value;
        break;
      }
    }
    if (!spec_obj) return tl::unexpected(std::string("attachment not found"));
  }
  const ObjDict* spec = dictionary_of(doc, spec_obj);
  if (spec == nullptr) return tl::unexpected(std::string("bad file specification"));
  const ObjDict* ef = dictionary_of(doc, resolved_entry(doc, *spec, "EF"));
  if (ef == nullptr) return tl::unexpected(std::string("the file is not embedded (external reference)"));
  const Obj* file = ef->get("UF");
  if (file == nullptr) file = ef->get("F");
  if (file == nullptr) return tl::unexpected(std::string("no embedded stream"));
  Obj stream_obj = resolve_or_self(doc, *file);
  const ObjStream* stream = stream_obj->as_stream();
  if (stream == nullptr) return tl::unexpected(InspectError::wrong_type("Stream", stream_obj->kind_name()).message());
  if (!stream->dict.contains("Filter")) return stream->data;
  if (!stream->id) return tl::unexpected(std::string("the embedded stream cannot be decoded"));
  auto decoded = doc.decode_stream(stream->id->number, kMaxAttachmentBytes);
  if (!decoded) return tl::unexpected(decoded.error().message());
  return std::move(*decoded);
}

}  // namespace

tl::expected<std::string, std::string> read_attachment(SharedFileBytes bytes,
                                                       const std::optional<std::string>& password,
                                                       const AttachmentSource& source) {
  try {
    auto doc = ReaderDocument::load(std::move(bytes), password);
    if (!doc) return tl::unexpected(doc.error().message());
    return read_from(**doc, source);
  } catch (const std::exception& e) {
    return tl::unexpected(std::string("reading the attachment crashed: ") + e.what());
  } catch (...) {
    return tl::unexpected(std::string("reading the attachment crashed: unknown panic"));
  }
}

}  // namespace kv::render
