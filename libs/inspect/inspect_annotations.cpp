// Comments, links and file attachment annotations of every page, and the
// one order in which every comment list of the system is kept.

#include <algorithm>
#include <bit>
#include <cstring>

#include "cos/utf8.h"
#include "inspect/inspect_actions.h"
#include "inspect/inspect_attachments.h"
#include "inspect/inspect_structure.h"

namespace kv::render {
namespace {

constexpr std::int64_t kLockedFlag = 0x80;

bool is_skipped_subtype(const std::string& s) {
    static const char* const kSkipped[] = {"3D",        "Popup",     "Movie",
                                           "Widget",    "Screen",    "TrapNet",
                                           "RichMedia", "Watermark", "PrinterMark"};
    return std::any_of(std::begin(kSkipped), std::end(kSkipped),
                       [&](const char* k) { return s == k; });
}

std::optional<float> stored_number(const Obj& obj) {
    if (const std::int64_t* i = obj->as_integer()) return static_cast<float>(*i);
    if (const float* r = obj->as_real()) return *r;
    return std::nullopt;
}

// Unicode White_Space for splitting DA text; DA is almost always ASCII.
bool is_space_at(std::string_view s, std::size_t i, std::size_t& len) {
    auto b = static_cast<unsigned char>(s[i]);
    len = 1;
    if ((b >= 0x09 && b <= 0x0D) || b == 0x20) return true;
    static const char* const kWide[] = {
        "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
        "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
        "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
        "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
    for (const char* w : kWide) {
        std::string_view ws(w);
        if (s.substr(i, ws.size()) == ws) {
            len = ws.size();
            return true;
        }
    }
    return false;
}

std::vector<std::string_view> split_white(std::string_view s) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0, start = 0;
    while (i < s.size()) {
        std::size_t len = 1;
        if (is_space_at(s, i, len)) {
            if (i > start) tokens.push_back(s.substr(start, i - start));
            i += len;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < s.size()) tokens.push_back(s.substr(start));
    return tokens;
}

float parse_float(std::string_view token) {
    std::string text(token);
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') return 0;
    return v;
}

bool signature_mark(const DocumentAccess& doc, const ObjDict& annot, const std::string& subtype) {
    Obj fill = resolved_entry(doc, annot, "OVFillSign");
    if (fill && fill->as_bool() != nullptr && *fill->as_bool()) return true;
    if (subtype == "Ink") return text_entry(doc, annot, "Subj") == "Signature";
    if (subtype == "Stamp") {
        auto name = name_entry(doc, annot, "Name");
        if (!name) return false;
        if (*name == "OVDot" || *name == "OVLine" || *name == "OVCheck" || *name == "OVCross" ||
            *name == "OVTypedSignature") {
            return true;
        }
        if (*name == "OVCustomInitials" || *name == "OVCustomSignature") {
            Obj picture = resolved_entry(doc, annot, "OVPictureImage");
            return picture && picture->as_bool() != nullptr && *picture->as_bool();
        }
        return false;
    }
    if (subtype == "FreeText") return name_entry(doc, annot, "IT") == "FreeTextTypeWriter";
    return false;
}

CommentEntry read_comment(const DocumentAccess& doc, const ObjDict& annot,
                          const std::string& subtype, std::uint64_t page,
                          std::uint64_t annotation_index) {
    CommentEntry c;
    c.subtype = subtype;
    c.page = page;
    c.annotation_index = annotation_index;
    c.rect = read_rect(resolved_entry(doc, annot, "Rect"));
    Obj colour = resolved_entry(doc, annot, "C");
    if (colour && colour->as_array() != nullptr && colour->as_array()->size() == 3) {
        Colour rgb;
        for (std::size_t i = 0; i < 3; ++i)
            rgb[i] = stored_number((*colour->as_array())[i]).value_or(0);
        c.colour = rgb;
    }
    if (subtype == "FreeText") {
        if (auto da = text_entry(doc, annot, "DA")) {
            auto tokens = split_white(*da);
            for (std::size_t i = 0; i < tokens.size(); ++i) {
                if (tokens[i] != "rg") continue;
                if (i >= 3)
                    c.colour = Colour{parse_float(tokens[i - 3]), parse_float(tokens[i - 2]),
                                      parse_float(tokens[i - 1])};
                break;
            }
        }
    }
    Obj quads = resolved_entry(doc, annot, "QuadPoints");
    if (quads && quads->as_array() != nullptr) {
        const ObjArray& items = *quads->as_array();
        for (std::size_t i = 0; i + 8 <= items.size(); i += 8) {
            Quad q;
            for (std::size_t k = 0; k < 8; ++k) q[k] = stored_number(items[i + k]).value_or(0);
            c.quad_points.push_back(q);
        }
    }
    if (const ObjDict* irt = dictionary_of(doc, resolved_entry(doc, annot, "IRT")))
        c.in_reply_to = text_entry(doc, *irt, "NM");
    c.signature_mark = signature_mark(doc, annot, subtype);
    c.author = text_entry(doc, annot, "T");
    if (auto contents = text_entry(doc, annot, "Contents"))
        c.contents = kv::cos::utf8::unify_line_breaks(*contents);
    if (auto m = text_entry(doc, annot, "M")) c.modified = display_pdf_date(*m);
    c.name = text_entry(doc, annot, "NM");
    c.state = text_entry(doc, annot, "State");
    Obj flags = resolved_entry(doc, annot, "F");
    c.locked = flags && flags->as_integer() != nullptr && (*flags->as_integer() & kLockedFlag) != 0;
    c.intent = name_entry(doc, annot, "IT");
    return c;
}

std::optional<LinkTarget> read_link_target(const DestinationIndex& index, const ObjDict& annot,
                                           DocumentStructure& record) {
    const DocumentAccess& doc = *index.doc;
    if (const Obj* dest = annot.get("Dest")) {
        auto d = resolve_destination(index, *dest, 0);
        if (!d) return std::nullopt;
        return LinkTarget{*d};
    }
    const ObjDict* action = dictionary_of(doc, resolved_entry(doc, annot, "A"));
    if (action == nullptr) return std::nullopt;
    auto type = name_entry(doc, *action, "S");
    if (!type) return std::nullopt;
    if (*type == "URI") {
        Obj uri = resolved_entry(doc, *action, "URI");
        if (!uri || uri->as_string() == nullptr) return std::nullopt;
        return LinkTarget{lossy_utf8(uri->as_string()->bytes)};
    }
    if (*type == "GoTo") {
        const Obj* d = action->get("D");
        auto dest = d != nullptr ? resolve_destination(index, *d, 0) : std::nullopt;
        if (!dest) return std::nullopt;
        return LinkTarget{*dest};
    }
    if (*type == "GoToR") {
        if (auto remote = read_remote_go_to(doc, *action)) return LinkTarget{std::move(*remote)};
        return LinkTarget{LinkOther{"GoToR"}};
    }
    if (*type == "SetOCGState") return LinkTarget{read_layer_state_action(doc, *action)};
    if (*type == "JavaScript") record.has_javascript = true;
    return LinkTarget{LinkOther{*type}};
}

// The IEEE total order of a float as an integer key.
std::int32_t float_total_key(float v) {
    auto bits = std::bit_cast<std::int32_t>(v);
    return bits < 0 ? static_cast<std::int32_t>(bits ^ 0x7FFFFFFF) : bits;
}

}  // namespace

bool comment_page_top_less(const CommentEntry& a, const CommentEntry& b) {
    if (a.page != b.page) return a.page < b.page;
    return float_total_key(a.rect[3]) > float_total_key(b.rect[3]);
}

void sort_comments(std::vector<CommentEntry>& comments) {
    std::stable_sort(comments.begin(), comments.end(), comment_page_top_less);
}

void read_annotations(const DestinationIndex& index, DocumentStructure& record) {
    const DocumentAccess& doc = *index.doc;
    for (const auto& [page_id, page] : index.page_index) {
        auto page_obj = doc.dictionary(page_id);
        if (!page_obj) continue;
        Obj annots = resolved_entry(doc, *(*page_obj)->as_dictionary(), "Annots");
        if (!annots || annots->as_array() == nullptr) continue;
        const ObjArray& items = *annots->as_array();
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto resolved = doc.resolve(items[i]);
            if (!resolved) continue;
            const ObjDict* annot = resolved->object->dict_like();
            if (annot == nullptr) continue;
            auto subtype = name_entry(doc, *annot, "Subtype");
            if (!subtype) continue;
            if (*subtype == "Link") {
                auto target = read_link_target(index, *annot, record);
                if (!target) continue;
                LinkEntry link{std::move(*target), page, i,
                               read_rect(resolved_entry(doc, *annot, "Rect"))};
                record.links.push_back(std::move(link));
                continue;
            }
            if (is_skipped_subtype(*subtype)) continue;
            if (*subtype == "FileAttachment") {
                if (const Obj* fs = annot->get("FS")) {
                    std::string name = text_entry(doc, *annot, "Contents").value_or("attachment");
                    record.attachments.push_back(
                        describe_attachment(doc, name, *fs, AnnotationFileSource{page, i}));
                }
            }
            record.comments.push_back(read_comment(doc, *annot, *subtype, page, i));
        }
    }
    if (record.comments.size() >= 2) sort_comments(record.comments);
}

}  // namespace kv::render
