#pragma once
// The second reader of a document's structure: MuPDF's object reader, behind
// the same DocumentAccess operations as the converted view. Every MuPDF call
// runs under fz_try in small C-style helpers; no C++ exception and no object
// with a destructor crosses a MuPDF frame. One fz_context per document, so a
// ReaderDocument is used from one thread at a time.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "inspect/inspect_access.h"

namespace kv::render {

// Streams the reader decodes for the inspection are cut off here.
inline constexpr std::uint64_t kInspectionDecodeLimit = 268'435'456;

using SharedFileBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

class ReaderDocument final : public DocumentAccess {
 public:
  // Loads the bytes; a password that does not open an encrypted file, or a
  // file the reader cannot read, answers the reader's error.
  static InspectResult<std::unique_ptr<ReaderDocument>> load(SharedFileBytes bytes,
                                                             const std::optional<std::string>& password);
  ~ReaderDocument() override;
  ReaderDocument(const ReaderDocument&) = delete;
  ReaderDocument& operator=(const ReaderDocument&) = delete;

  const ObjDict& trailer() const override { return trailer_; }
  InspectResult<Obj> object(ObjectId id) const override { return lookup(id); }
  bool is_encrypted() const override { return encrypted_; }

  // The stream object `number` decoded through its filters, at most `limit`
  // bytes of output (more is an error).
  InspectResult<std::string> decode_stream(std::uint32_t number, std::uint64_t limit) const;

 protected:
  InspectResult<Obj> lookup(ObjectId id) const override;
  bool reports_first_id() const override { return true; }

 private:
  struct Handles;
  explicit ReaderDocument(SharedFileBytes bytes);
  InspectResult<Obj> load_one(ObjectId id) const;

  SharedFileBytes bytes_;
  std::unique_ptr<Handles> handles_;
  ObjDict trailer_;
  bool encrypted_ = false;
  mutable std::map<std::uint32_t, Obj> cache_;
};

}  // namespace kv::render
