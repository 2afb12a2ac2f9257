#include "desktop-ui/canvas/image_pick_placements.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "content/content.h"
#include "cos/page_tree.h"
#include "imageio/page_image.h"

namespace desktop_ui::page_tools {

namespace {

using kv::content::MatrixValues;

// Content streams deeper than this in q nesting are not believed.
constexpr std::size_t kMaxStateDepth = 1024;
// Pictures larger than this many pixels are not converted.
constexpr std::uint64_t kMaxPicturePixels = 64'000'000;

MatrixValues concat(const MatrixValues& m, const MatrixValues& ctm) {
    return {m[0] * ctm[0] + m[1] * ctm[2],          m[0] * ctm[1] + m[1] * ctm[3],
            m[2] * ctm[0] + m[3] * ctm[2],          m[2] * ctm[1] + m[3] * ctm[3],
            m[4] * ctm[0] + m[5] * ctm[2] + ctm[4], m[4] * ctm[1] + m[5] * ctm[3] + ctm[5]};
}

struct PageContent {
    kv::cos::Dictionary xobjects;
    std::vector<kv::content::Operation> operations;
};

std::optional<PageContent> read_page(const kv::cos::Document& doc, std::uint64_t page) {
    const auto pages = kv::cos::walk_page_tree(doc);
    if (page >= pages.size()) return std::nullopt;
    const auto& dict = pages[page].dictionary;
    PageContent out;
    if (const auto* r = dict.get("Resources")) {
        if (auto resources = doc.resolve_dict(*r)) {
            if (const auto* x = resources->get("XObject")) {
                if (auto xo = doc.resolve_dict(*x)) out.xobjects = std::move(*xo);
            }
        }
    }
    kv::cos::Bytes bytes;
    const auto append = [&](const kv::cos::Object& ref) {
        const auto object = doc.resolve(ref);
        if (!object || !object->as_stream()) return;
        if (auto data = object->as_stream()->decoded_data_default()) {
            bytes.insert(bytes.end(), data->begin(), data->end());
            bytes.push_back('\n');
        }
    };
    if (const auto* contents = dict.get("Contents")) {
        const auto resolved = doc.resolve(*contents);
        if (resolved && resolved->as_array()) {
            for (const auto& item : *resolved->as_array()) append(item);
        } else if (resolved) {
            append(*contents);
        }
    }
    out.operations = kv::content::parse_content(bytes).operations;
    return out;
}

// The XObject named by a Do, resolved.
kv::cos::SharedObject xobject(const kv::cos::Document& doc, const PageContent& page,
                              const kv::content::Operation& op) {
    if (op.operands.size() != 1) return nullptr;
    const auto name = op.operands[0].as_name();
    if (!name) return nullptr;
    const auto* entry = page.xobjects.get(*name);
    if (!entry) return nullptr;
    auto object = doc.resolve(*entry);
    if (!object || !object->as_stream()) return nullptr;
    return object;
}

std::optional<MatrixValues> matrix_of(const kv::cos::Dictionary& dict,
                                      const kv::cos::Document& doc) {
    const auto* m = dict.get("Matrix");
    if (!m) return MatrixValues{1, 0, 0, 1, 0, 0};
    const auto resolved = doc.resolve(*m);
    if (!resolved || !resolved->as_array()) return std::nullopt;
    const auto values = kv::cos::number_array(*resolved->as_array());
    if (values.size() != 6) return std::nullopt;
    return MatrixValues{values[0], values[1], values[2], values[3], values[4], values[5]};
}

// Walks the placements; `visit` gets each with its operation and object.
template <class Visit>
void walk_placements(const kv::cos::Document& doc, const PageContent& page, Visit visit) {
    std::vector<MatrixValues> stack;
    MatrixValues ctm{1, 0, 0, 1, 0, 0};
    for (const auto& op : page.operations) {
        const auto& name = op.operator_name;
        if (name == "q") {
            if (stack.size() < kMaxStateDepth) stack.push_back(ctm);
        } else if (name == "Q") {
            if (!stack.empty()) {
                ctm = stack.back();
                stack.pop_back();
            }
        } else if (name == "cm") {
            if (auto m = kv::content::operands_to_matrix(op.operands)) ctm = concat(*m, ctm);
        } else if (name == "BI" && op.inline_image) {
            const auto box = kv::content::transform_rect_bounds(ctm, {0, 0, 1, 1});
            visit(Placement{{box[0], box[1], box[2], box[3]}, true}, nullptr);
        } else if (name == "Do") {
            const auto object = xobject(doc, page, op);
            if (!object) continue;
            const auto& dict = object->as_stream()->dict;
            const auto subtype = dict.get_name("Subtype");
            if (subtype == "Image") {
                const auto box = kv::content::transform_rect_bounds(ctm, {0, 0, 1, 1});
                visit(Placement{{box[0], box[1], box[2], box[3]}, true}, object);
            } else if (subtype == "Form") {
                const auto* bbox = dict.get("BBox");
                const auto resolved = bbox ? doc.resolve(*bbox) : nullptr;
                const auto values = resolved && resolved->as_array()
                                        ? kv::cos::number_array(*resolved->as_array())
                                        : std::vector<double>{};
                const auto matrix = matrix_of(dict, doc);
                if (values.size() != 4 || !matrix) continue;
                const auto box = kv::content::transform_rect_bounds(
                    concat(*matrix, ctm), {values[0], values[1], values[2], values[3]});
                visit(Placement{{box[0], box[1], box[2], box[3]}, false}, object);
            }
        }
    }
}

// The one filter of a stream, when it has exactly one.
std::optional<std::string> only_filter(const kv::cos::Dictionary& dict,
                                       const kv::cos::Document& doc) {
    const auto* f = dict.get("Filter");
    if (!f) return std::nullopt;
    const auto resolved = doc.resolve(*f);
    if (!resolved) return std::nullopt;
    if (auto name = resolved->as_name()) return std::string(*name);
    if (const auto* items = resolved->as_array(); items && items->size() == 1) {
        if (auto name = (*items)[0].as_name()) return std::string(*name);
    }
    return std::nullopt;
}

std::uint32_t pack(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const std::uint8_t bytes[4] = {r, g, b, 255};
    std::uint32_t out;
    std::memcpy(&out, bytes, 4);
    return out;
}

// The colour components of a colour space: 1 gray, 3 RGB, 4 CMYK; an
// indexed space gives its palette as RGB.
struct Colours {
    int components = 0;
    std::vector<std::uint8_t> palette;  // RGB triples of an indexed space
};

std::optional<Colours> colours_of(const kv::cos::Object& space, const kv::cos::Document& doc,
                                  int depth = 0) {
    const auto resolved = doc.resolve(space);
    if (!resolved || depth > 4) return std::nullopt;
    if (auto name = resolved->as_name()) {
        if (*name == "DeviceGray" || *name == "CalGray" || *name == "G") return Colours{1, {}};
        if (*name == "DeviceRGB" || *name == "CalRGB" || *name == "RGB") return Colours{3, {}};
        if (*name == "DeviceCMYK" || *name == "CMYK") return Colours{4, {}};
        return std::nullopt;
    }
    const auto* items = resolved->as_array();
    if (!items || items->empty()) return std::nullopt;
    const auto family = (*items)[0].as_name();
    if (!family) return std::nullopt;
    if (*family == "ICCBased" && items->size() >= 2) {
        const auto profile = doc.resolve((*items)[1]);
        const auto* dict = profile ? profile->dict_of() : nullptr;
        const auto n = dict ? dict->get_integer("N") : std::nullopt;
        if (n == 1 || n == 3 || n == 4) return Colours{static_cast<int>(*n), {}};
        return std::nullopt;
    }
    if ((*family == "CalRGB" || *family == "CalGray" || *family == "Lab") && items->size() >= 1) {
        return Colours{*family == "CalGray" ? 1 : 3, {}};
    }
    if ((*family == "Indexed" || *family == "I") && items->size() >= 4) {
        const auto base = colours_of((*items)[1], doc, depth + 1);
        if (!base || !base->palette.empty()) return std::nullopt;
        const auto table = doc.resolve((*items)[3]);
        std::vector<std::uint8_t> raw;
        if (table && table->as_string()) {
            const auto& s = table->as_string()->bytes;
            raw.assign(s.begin(), s.end());
        } else if (table && table->as_stream()) {
            if (auto data = table->as_stream()->decoded_data_default()) raw = std::move(*data);
        }
        Colours out{1, {}};
        for (std::size_t i = 0; i + base->components <= raw.size(); i += base->components) {
            const std::uint8_t* c = raw.data() + i;
            switch (base->components) {
                case 1:
                    out.palette.insert(out.palette.end(), {c[0], c[0], c[0]});
                    break;
                case 3:
                    out.palette.insert(out.palette.end(), {c[0], c[1], c[2]});
                    break;
                default: {
                    const auto k = 255 - c[3];
                    out.palette.insert(out.palette.end(),
                                       {static_cast<std::uint8_t>((255 - c[0]) * k / 255),
                                        static_cast<std::uint8_t>((255 - c[1]) * k / 255),
                                        static_cast<std::uint8_t>((255 - c[2]) * k / 255)});
                }
            }
        }
        return out;
    }
    return std::nullopt;
}

tl::expected<std::vector<std::uint8_t>, std::string> image_as_png(const kv::cos::Stream& stream,
                                                                  const kv::cos::Document& doc) {
    const auto& dict = stream.dict;
    const auto w = dict.get_integer("Width"), h = dict.get_integer("Height");
    if (!w || !h || *w <= 0 || *h <= 0 ||
        static_cast<std::uint64_t>(*w) * static_cast<std::uint64_t>(*h) > kMaxPicturePixels) {
        return tl::make_unexpected(std::string("the image has no usable size"));
    }
    const bool mask = dict.get("ImageMask") && dict.get("ImageMask")->as_bool() == true;
    const auto bpc = mask ? std::optional<std::int64_t>(1) : dict.get_integer("BitsPerComponent");
    std::optional<Colours> colours = mask ? std::optional<Colours>(Colours{1, {}}) : std::nullopt;
    if (!mask) {
        if (const auto* cs = dict.get("ColorSpace")) colours = colours_of(*cs, doc);
    }
    if (!colours || !bpc || (*bpc != 1 && *bpc != 2 && *bpc != 4 && *bpc != 8)) {
        return tl::make_unexpected(std::string("the image's colours cannot be converted"));
    }
    auto data = stream.decoded_data_default();
    if (!data) return tl::make_unexpected(data.error().message());
    const std::uint64_t width = *w, height = *h, bits = *bpc;
    const std::uint64_t row = (width * colours->components * bits + 7) / 8;
    if (data->size() < row * height)
        return tl::make_unexpected(std::string("the image data is shorter than its size"));
    const auto sample = [&](std::uint64_t y, std::uint64_t index) -> std::uint32_t {
        const std::uint64_t bit = index * bits;
        const std::uint8_t byte = (*data)[y * row + bit / 8];
        const auto shift = 8 - bits - bit % 8;
        return (byte >> shift) & ((1u << bits) - 1);
    };
    const std::uint32_t top = (1u << bits) - 1;
    const auto scale = [&](std::uint32_t v) { return static_cast<std::uint8_t>(v * 255 / top); };
    std::vector<std::uint32_t> pixels(width * height);
    for (std::uint64_t y = 0; y < height; ++y) {
        for (std::uint64_t x = 0; x < width; ++x) {
            std::uint32_t& out = pixels[y * width + x];
            if (!colours->palette.empty()) {
                const std::size_t i = sample(y, x);
                const std::size_t at = std::min(i, colours->palette.size() / 3 - 1) * 3;
                out = colours->palette.size() >= 3
                          ? pack(colours->palette[at], colours->palette[at + 1],
                                 colours->palette[at + 2])
                          : pack(0, 0, 0);
            } else if (colours->components == 1) {
                std::uint8_t g = scale(sample(y, x));
                if (mask) g = g ? 255 : 0;
                out = pack(g, g, g);
            } else if (colours->components == 3) {
                out = pack(scale(sample(y, 3 * x)), scale(sample(y, 3 * x + 1)),
                           scale(sample(y, 3 * x + 2)));
            } else {
                const auto k = 255 - scale(sample(y, 4 * x + 3));
                out =
                    pack(static_cast<std::uint8_t>((255 - scale(sample(y, 4 * x))) * k / 255),
                         static_cast<std::uint8_t>((255 - scale(sample(y, 4 * x + 1))) * k / 255),
                         static_cast<std::uint8_t>((255 - scale(sample(y, 4 * x + 2))) * k / 255));
            }
        }
    }
    return imageio::encode_page_image(pixels, static_cast<std::uint32_t>(width),
                                      static_cast<std::uint32_t>(height),
                                      imageio::ImageFormat::Png);
}

}  // namespace

std::vector<Placement> page_placements(const kv::cos::Document& document, std::uint64_t page) {
    std::vector<Placement> out;
    const auto content = read_page(document, page);
    if (!content) return out;
    walk_placements(document, *content,
                    [&](Placement p, const kv::cos::SharedObject&) { out.push_back(p); });
    return out;
}

tl::expected<ImageFile, std::string> image_file_bytes(const kv::cos::Document& document,
                                                      std::uint64_t page, std::uint64_t index) {
    const auto content = read_page(document, page);
    if (!content) return tl::make_unexpected(std::string("the document can't be read"));
    std::uint64_t seen = 0;
    std::optional<tl::expected<ImageFile, std::string>> result;
    walk_placements(
        document, *content, [&](const Placement& p, const kv::cos::SharedObject& object) {
            if (seen++ != index || result) return;
            if (!object) {
                result = tl::make_unexpected(std::string("the image has no object"));
                return;
            }
            if (!p.is_image) {
                result = tl::make_unexpected(std::string("this artwork holds no picture"));
                return;
            }
            const auto& stream = *object->as_stream();
            if (only_filter(stream.dict, document) == "DCTDecode" && !stream.bytes.empty()) {
                // The JPEG as the document stores it.
                const auto view = stream.bytes.data();
                result = ImageFile{"jpg", std::vector<std::uint8_t>(view.begin(), view.end())};
                return;
            }
            auto png = image_as_png(stream, document);
            if (!png) {
                result = tl::make_unexpected(png.error());
                return;
            }
            result = ImageFile{"png", std::move(*png)};
        });
    if (!result) {
        return tl::make_unexpected("page " + std::to_string(page + 1) + " has no image " +
                                   std::to_string(index + 1));
    }
    return std::move(*result);
}

}  // namespace desktop_ui::page_tools
