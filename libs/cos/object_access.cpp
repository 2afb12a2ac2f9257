#include <algorithm>

#include "cos/document.h"
#include "cos/document_internal.h"

namespace kv::cos {

Object Document::detach_data(Object object) const {
  Stream* stream = object.as_stream_mut();
  if (stream == nullptr || !stream->bytes.buffer || stream->bytes.buffer == file_bytes) {
    return object;
  }
  const auto whole = stream->bytes.buffer->size();
  const bool covers_whole = stream->bytes.start == 0 && stream->bytes.end == whole;
  if (covers_whole) return object;
  const auto view = stream->bytes.data();
  stream->bytes = SharedBytes::from(Bytes(view.begin(), view.end()));
  return object;
}

}  // namespace kv::cos
