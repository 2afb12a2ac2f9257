# Third-party libraries, all from Debian packages (scripts/setup.sh installs them).
# Each one becomes an imported target named kv::dep::<name>.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(tl-expected REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(pugixml REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n data)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(TIFF REQUIRED)
find_package(GIF REQUIRED)
if(KV_TESTS)
  find_package(GTest REQUIRED)
endif()
if(KV_BENCH)
  find_package(benchmark REQUIRED)
endif()

pkg_check_modules(KV_DEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(KV_IDN REQUIRED IMPORTED_TARGET libidn)
pkg_check_modules(KV_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(KV_HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz harfbuzz-subset)

add_library(kv::dep::deflate ALIAS PkgConfig::KV_DEFLATE)
add_library(kv::dep::idn ALIAS PkgConfig::KV_IDN)
add_library(kv::dep::freetype ALIAS PkgConfig::KV_FREETYPE)
add_library(kv::dep::harfbuzz ALIAS PkgConfig::KV_HARFBUZZ)

# MuPDF ships only a static library whose pkg-config file is wrong; link it by hand.
add_library(kv_dep_mupdf INTERFACE)
target_link_libraries(kv_dep_mupdf INTERFACE mupdf mupdf-third mujs gumbo openjp2 jbig2dec
  jpeg PkgConfig::KV_FREETYPE PkgConfig::KV_HARFBUZZ ZLIB::ZLIB m)
add_library(kv::dep::mupdf ALIAS kv_dep_mupdf)

# The desktop program's toolkit: Dear ImGui (its GLFW and OpenGL 3 back ends are
# inside Debian's static library), GLFW, OpenGL, librsvg for icons, fontconfig
# for system fallback faces and Xlib for the clipboard's own selection owner.
pkg_check_modules(KV_IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(KV_GLFW REQUIRED IMPORTED_TARGET glfw3)
pkg_check_modules(KV_GL REQUIRED IMPORTED_TARGET gl)
pkg_check_modules(KV_RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(KV_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(KV_X11 REQUIRED IMPORTED_TARGET x11)
add_library(kv::dep::imgui ALIAS PkgConfig::KV_IMGUI)
add_library(kv::dep::glfw ALIAS PkgConfig::KV_GLFW)
add_library(kv::dep::gl ALIAS PkgConfig::KV_GL)
add_library(kv::dep::rsvg ALIAS PkgConfig::KV_RSVG)
add_library(kv::dep::fontconfig ALIAS PkgConfig::KV_FONTCONFIG)
add_library(kv::dep::x11 ALIAS PkgConfig::KV_X11)
