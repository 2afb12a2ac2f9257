#include "inspect/inspect_reader.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

namespace kv::render {
namespace {

void quiet(void*, const char*) {}

// Nesting inside one reader object, as for the converted view.
constexpr int kMaxReaderDepth = kMaxConversionDepth;

// Converts a direct object; the accessors used here never throw on direct
// objects, and indirect references are kept as references.
InspectResult<Obj> from_pdf(fz_context* ctx, pdf_obj* obj, int depth) {
  if (depth > kMaxReaderDepth) return tl::unexpected(InspectError::too_deep());
  if (obj == nullptr || pdf_is_null(ctx, obj)) {
    if (obj != nullptr && pdf_is_indirect(ctx, obj)) {
      return InspectObject::make(ObjectId{static_cast<std::uint32_t>(pdf_to_num(ctx, obj)),
                                          static_cast<std::uint16_t>(pdf_to_gen(ctx, obj))});
    }
    return InspectObject::null();
  }
  if (pdf_is_indirect(ctx, obj)) {
    return InspectObject::make(ObjectId{static_cast<std::uint32_t>(pdf_to_num(ctx, obj)),
                                        static_cast<std::uint16_t>(pdf_to_gen(ctx, obj))});
  }
  if (pdf_is_bool(ctx, obj)) return InspectObject::make(pdf_to_bool(ctx, obj) != 0);
  if (pdf_is_int(ctx, obj)) return InspectObject::make(static_cast<std::int64_t>(pdf_to_int64(ctx, obj)));
  if (pdf_is_real(ctx, obj)) return InspectObject::make(pdf_to_real(ctx, obj));
  if (pdf_is_name(ctx, obj)) return InspectObject::make(ObjName{pdf_to_name(ctx, obj)});
  if (pdf_is_string(ctx, obj)) {
    const char* buf = pdf_to_str_buf(ctx, obj);
    std::size_t len = pdf_to_str_len(ctx, obj);
    return InspectObject::make(ObjString{std::string(buf, len), false});
  }
  if (pdf_is_array(ctx, obj)) {
    ObjArray items;
    int n = pdf_array_len(ctx, obj);
    items.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      auto item = from_pdf(ctx, pdf_array_get(ctx, obj, i), depth + 1);
      if (!item) return tl::unexpected(item.error());
      items.push_back(std::move(*item));
    }
    return InspectObject::make(std::move(items));
  }
  if (pdf_is_dict(ctx, obj)) {
    ObjDict dict;
    int n = pdf_dict_len(ctx, obj);
    for (int i = 0; i < n; ++i) {
      pdf_obj* key = pdf_dict_get_key(ctx, obj, i);
      if (!pdf_is_name(ctx, key)) continue;
      auto value = from_pdf(ctx, pdf_dict_get_val(ctx, obj, i), depth + 2);
      if (!value) return tl::unexpected(value.error());
      dict.insert(pdf_to_name(ctx, key), std::move(*value));
    }
    return InspectObject::make(std::move(dict));
  }
  return InspectObject::null();
}

// Plain-C shaped helpers: each runs its MuPDF calls under fz_try and reports
// failure through its return value and the caught message.
struct Caught {
  char message[256] = {0};
};

void remember(fz_context* ctx, Caught* caught) {
  std::snprintf(caught->message, sizeof caught->message, "%s", fz_caught_message(ctx));
}

pdf_document* open_pdf(fz_context* ctx, const unsigned char* data, std::size_t len, Caught* caught) {
  fz_stream* volatile stm = nullptr;
  pdf_document* volatile doc = nullptr;
  fz_var(stm);
  fz_var(doc);
  fz_try(ctx) {
    stm = fz_open_memory(ctx, data, len);
    doc = pdf_open_document_with_stream(ctx, stm);
  }
  fz_always(ctx) { fz_drop_stream(ctx, stm); }
  fz_catch(ctx) {
    remember(ctx, caught);
    return nullptr;
  }
  return doc;
}

// 1: needs no password or opened; 0: the password does not open it;
// -1: failure.
int authenticate(fz_context* ctx, pdf_document* doc, const char* password, Caught* caught) {
  volatile int result = -1;
  fz_try(ctx) {
    if (!pdf_needs_password(ctx, doc)) {
      result = 1;
    } else {
      result = pdf_authenticate_password(ctx, doc, password != nullptr ? password : "") ? 1 : 0;
    }
  }
  fz_catch(ctx) {
    remember(ctx, caught);
    result = -1;
  }
  return result;
}

// Loads object `num` (kept), telling whether it is a stream; null when the
// number holds no object or its generation differs.
pdf_obj* load_pdf_object(fz_context* ctx, pdf_document* doc, int num, int gen, int* is_stream,
                         Caught* caught) {
  pdf_obj* volatile obj = nullptr;
  fz_var(obj);
  fz_try(ctx) {
    if (num > 0 && num < pdf_xref_len(ctx, doc)) {
      pdf_xref_entry* entry = pdf_cache_object(ctx, doc, num);
      int recorded = entry->type == 'o' ? 0 : entry->gen;
      if (entry->type != 0 && entry->type != 'f' && recorded == gen && entry->obj != nullptr) {
        obj = pdf_keep_obj(ctx, entry->obj);
        *is_stream = pdf_obj_num_is_stream(ctx, doc, num);
      }
    }
  }
  fz_catch(ctx) {
    remember(ctx, caught);
    pdf_drop_obj(ctx, obj);
    return nullptr;
  }
  return obj;
}

fz_buffer* load_raw(fz_context* ctx, pdf_document* doc, int num, Caught* caught) {
  fz_buffer* volatile buf = nullptr;
  fz_var(buf);
  fz_try(ctx) { buf = pdf_load_raw_stream_number(ctx, doc, num); }
  fz_catch(ctx) {
    remember(ctx, caught);
    return nullptr;
  }
  return buf;
}

// Reads the decoded stream into `out` (capacity `cap`); answers the length,
// cap + 1 when more data follows, or -1 on failure.
std::int64_t read_decoded(fz_context* ctx, pdf_document* doc, int num, unsigned char* out, std::size_t cap,
                          Caught* caught) {
  fz_stream* volatile stm = nullptr;
  volatile std::int64_t total = 0;
  fz_var(stm);
  fz_try(ctx) {
    stm = pdf_open_stream_number(ctx, doc, num);
    for (;;) {
      std::size_t room = cap - static_cast<std::size_t>(total);
      if (room == 0) {
        unsigned char probe;
        if (fz_read(ctx, stm, &probe, 1) > 0) total = static_cast<std::int64_t>(cap) + 1;
        break;
      }
      std::size_t got = fz_read(ctx, stm, out + total, room);
      if (got == 0) break;
      total = total + static_cast<std::int64_t>(got);
    }
  }
  fz_always(ctx) { fz_drop_stream(ctx, stm); }
  fz_catch(ctx) {
    remember(ctx, caught);
    return -1;
  }
  return total;
}

}  // namespace

struct ReaderDocument::Handles {
  fz_context* ctx = nullptr;
  pdf_document* doc = nullptr;
  ~Handles() {
    if (doc != nullptr) pdf_drop_document(ctx, doc);
    if (ctx != nullptr) fz_drop_context(ctx);
  }
};

ReaderDocument::ReaderDocument(SharedFileBytes bytes) : bytes_(std::move(bytes)), handles_(new Handles) {}
ReaderDocument::~ReaderDocument() = default;

InspectResult<std::unique_ptr<ReaderDocument>> ReaderDocument::load(SharedFileBytes bytes,
                                                                    const std::optional<std::string>& password) {
  std::unique_ptr<ReaderDocument> reader(new ReaderDocument(bytes));
  Handles& h = *reader->handles_;
  h.ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  if (h.ctx == nullptr) return tl::unexpected(InspectError::reader("cannot create the PDF reader context"));
  fz_set_warning_callback(h.ctx, quiet, nullptr);
  fz_set_error_callback(h.ctx, quiet, nullptr);
  Caught caught;
  static const unsigned char kEmpty = 0;
  const unsigned char* data = bytes && !bytes->empty() ? bytes->data() : &kEmpty;
  std::size_t len = bytes ? bytes->size() : 0;
  h.doc = open_pdf(h.ctx, data, len, &caught);
  if (h.doc == nullptr) return tl::unexpected(InspectError::reader(caught.message));
  int auth = authenticate(h.ctx, h.doc, password ? password->c_str() : nullptr, &caught);
  if (auth < 0) return tl::unexpected(InspectError::reader(caught.message));
  if (auth == 0) {
    return tl::unexpected(InspectError::reader(password ? "the password is incorrect"
                                                        : "the document is protected by a password"));
  }
  pdf_obj* trailer = pdf_trailer(h.ctx, h.doc);
  auto converted = from_pdf(h.ctx, trailer, 0);
  if (!converted) return tl::unexpected(converted.error());
  if (const ObjDict* d = (*converted)->as_dictionary()) reader->trailer_ = *d;
  reader->encrypted_ = h.doc->crypt != nullptr || reader->trailer_.contains("Encrypt");
  return reader;
}

InspectResult<Obj> ReaderDocument::load_one(ObjectId id) const {
  if (auto it = cache_.find(id.number); it != cache_.end()) return it->second;
  Handles& h = *handles_;
  Caught caught;
  int is_stream = 0;
  if (id.number > static_cast<std::uint32_t>(INT32_MAX)) return tl::unexpected(InspectError::not_found(id));
  pdf_obj* obj = load_pdf_object(h.ctx, h.doc, static_cast<int>(id.number), id.generation, &is_stream, &caught);
  if (obj == nullptr) return tl::unexpected(InspectError::not_found(id));
  auto converted = from_pdf(h.ctx, obj, 0);
  pdf_drop_obj(h.ctx, obj);
  if (!converted) return tl::unexpected(converted.error());
  Obj result = *converted;
  if (is_stream) {
    ObjStream stream;
    if (const ObjDict* d = result->as_dictionary()) stream.dict = *d;
    stream.id = id;
    if (fz_buffer* buf = load_raw(h.ctx, h.doc, static_cast<int>(id.number), &caught)) {
      unsigned char* data = nullptr;
      std::size_t len = fz_buffer_storage(h.ctx, buf, &data);
      stream.data.assign(reinterpret_cast<const char*>(data), len);
      fz_drop_buffer(h.ctx, buf);
    }
    stream.dict.insert("Length", InspectObject::make(static_cast<std::int64_t>(stream.data.size())));
    result = InspectObject::make(std::move(stream));
  }
  cache_.emplace(id.number, result);
  return result;
}

InspectResult<Obj> ReaderDocument::lookup(ObjectId id) const {
  // The reader follows a chain of references itself, with the same bound.
  ObjectId current = id;
  for (int step = 0; step < kMaxReferenceLookups; ++step) {
    auto found = load_one(current);
    if (!found) return tl::unexpected(InspectError::not_found(id));
    const ObjectId* next = (*found)->as_reference();
    if (next == nullptr) return found;
    current = *next;
  }
  return tl::unexpected(InspectError::chain_too_long());
}

InspectResult<std::string> ReaderDocument::decode_stream(std::uint32_t number, std::uint64_t limit) const {
  Handles& h = *handles_;
  Caught caught;
  // Grows in steps so that a small stream does not reserve the whole limit.
  std::string out;
  std::uint64_t cap = std::min<std::uint64_t>(limit, 1u << 20);
  for (;;) {
    out.assign(static_cast<std::size_t>(cap), '\0');
    std::int64_t got = read_decoded(h.ctx, h.doc, static_cast<int>(number),
                                    reinterpret_cast<unsigned char*>(out.data()), out.size(), &caught);
    if (got < 0) return tl::unexpected(InspectError::reader(caught.message));
    if (static_cast<std::uint64_t>(got) <= cap) {
      out.resize(static_cast<std::size_t>(got));
      return out;
    }
    if (cap >= limit) {
      return tl::unexpected(
          InspectError::reader(fmt::format("decoded stream data exceeds the limit of {} bytes", limit)));
    }
    cap = std::min<std::uint64_t>(limit, cap * 4);
  }
}

}  // namespace kv::render
