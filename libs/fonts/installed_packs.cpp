#include "fonts/face.h"

namespace fonts {

const std::vector<FontFace>& installed_faces() {
  static const std::vector<FontFace> faces;
  return faces;
}

}  // namespace fonts
