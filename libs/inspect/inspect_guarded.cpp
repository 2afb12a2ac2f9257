#include "inspect/inspect_guarded.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <limits>

#include "cos/document.h"
#include "cos/page_tree.h"
#include "cos/rectangle.h"
#include "inspect/inspect_access.h"

namespace kv::render {
namespace {

// The header is looked for only at the start of the file.
constexpr std::size_t kHeaderScanBytes = 2000;
// The object layer stops decoding any one stream here during inspection.
constexpr std::uint64_t kInspectionLoadLimit = 268'435'456;
// Below this a box side counts as empty (2^-12 points).
constexpr float kEmptySide = 0.000244140625f;
constexpr float kA4Width = 595.2756f, kA4Height = 841.8898f;
constexpr float kLetterWidth = 612.0f, kLetterHeight = 792.0f;

std::string failure_text(const std::exception* e) {
    if (e != nullptr && e->what() != nullptr && std::strlen(e->what()) > 0) return e->what();
    return "unknown panic";
}

// max/min that ignore a NaN operand; both NaN keep the first (crop) value.
double max_keep(double a, double b) {
    if (std::isnan(a)) return std::isnan(b) ? a : b;
    if (std::isnan(b)) return a;
    return std::max(a, b);
}
double min_keep(double a, double b) {
    if (std::isnan(a)) return std::isnan(b) ? a : b;
    if (std::isnan(b)) return a;
    return std::min(a, b);
}

std::optional<std::string> version_name(std::string_view v) {
    static const char* const kKnown[] = {"1.0", "1.1", "1.2", "1.3", "1.4",
                                         "1.5", "1.6", "1.7", "2.0"};
    for (const char* k : kKnown) {
        if (v == k) return std::string(k);
    }
    return std::nullopt;
}

struct Parsed {
    std::string version;
    std::vector<StructurePage> pages;
    // The object layer's document the pages were read from, kept for the
    // structure inspection so the file is loaded once.
    std::shared_ptr<cos::Document> document;
    // The pages' objects, in order (a page listed twice appears twice; a page
    // written inside its parent's /Kids has number 0).
    std::vector<cos::ObjectId> page_ids;
    // What the object layer repaired while loading, for the user.
    std::vector<std::string> repairs;
    // Whether the object layer reads the file as encrypted (a dangling /Encrypt
    // it dropped does not count).
    bool encrypted = false;
};

std::string encryption_failure_name(const cos::CosError& error) {
    const std::string& detail = error.detail();
    if (detail.find("/ID") != std::string::npos ||
        detail.find("file identifier") != std::string::npos) {
        return "MissingIDEntry";
    }
    if (detail.rfind("unsupported", 0) == 0) return "UnsupportedAlgorithm";
    return "InvalidEncryption";
}

tl::expected<Parsed, OpenError> parse_file(const SharedFileBytes& bytes,
                                           const std::optional<std::string>& password) {
    std::optional<cos::Bytes> pw;
    if (password) pw = cos::Bytes(password->begin(), password->end());
    tl::expected<cos::Document, cos::CosError> loaded = tl::unexpected(cos::CosError::not_pdf());
    try {
        loaded = cos::Document::load(bytes, pw, cos::kMaxDecodeLimit);
    } catch (const std::exception& e) {
        return tl::unexpected(OpenError::not_readable("the parser crashed: " + failure_text(&e)));
    } catch (...) {
        return tl::unexpected(OpenError::not_readable("the parser crashed: unknown panic"));
    }
    if (!loaded) {
        switch (loaded.error().kind()) {
            case cos::CosError::Kind::PasswordRequired:
            case cos::CosError::Kind::WrongPassword:
                return tl::unexpected(password ? OpenError::password_incorrect()
                                               : OpenError::password_required());
            case cos::CosError::Kind::UnsupportedSecurity:
                return tl::unexpected(OpenError::message("encryption not supported: " +
                                                         encryption_failure_name(loaded.error())));
            default:
                return tl::unexpected(OpenError::not_readable(
                    "no readable page tree or cross-reference data was found"));
        }
    }
    Parsed parsed;
    try {
        parsed.document = std::make_shared<cos::Document>(std::move(*loaded));
        const cos::Document& doc = *parsed.document;
        parsed.repairs = doc.warnings();
        parsed.encrypted = doc.read_security() != nullptr;
        parsed.version = header_version(*bytes);
        if (auto root = doc.trailer_root()) {
            const cos::SharedObject catalog = doc.get_object(root->number);
            if (const cos::Dictionary* dict = catalog ? catalog->as_dictionary() : nullptr) {
                const cos::Object* v = dict->get("Version");
                if (v != nullptr) {
                    cos::SharedObject resolved = doc.resolve(*v);
                    if (resolved && resolved->as_name()) {
                        if (auto name = version_name(*resolved->as_name())) parsed.version = *name;
                    }
                }
            }
        }
        std::size_t n = 0;
        for (const cos::PageEntry& entry : cos::walk_page_tree(doc)) {
            ++n;
            parsed.page_ids.push_back(entry.id);
            const auto media = cos::read_rectangle(entry.dictionary.get("MediaBox"), doc)
                                   .value_or(cos::kDefaultMediaBox);
            const auto crop =
                cos::read_rectangle(entry.dictionary.get("CropBox"), doc).value_or(media);
            parsed.pages.push_back(structure_page(
                n, media, crop, static_cast<float>(cos::page_user_unit(entry.dictionary, doc)),
                cos::page_rotation(entry.dictionary, doc)));
        }
    } catch (const std::exception& e) {
        return tl::unexpected(
            OpenError::not_readable("the page tree could not be read: " + failure_text(&e)));
    } catch (...) {
        return tl::unexpected(
            OpenError::not_readable("the page tree could not be read: unknown panic"));
    }
    return parsed;
}

DocumentStructure base_record(const Parsed& parsed, std::uint64_t file_size) {
    DocumentStructure record;
    record.version = parsed.version;
    record.pages = parsed.pages;
    record.file_size = file_size;
    return record;
}

// The structure read through the object layer, on the document the pages
// were read from (repaired or not: its repairs are reported with the record);
// nothing when it fails in any way.
std::optional<DocumentStructure> inspect_with_object_layer(const SharedFileBytes& bytes,
                                                           const Parsed& parsed,
                                                           const InspectOptions& options) {
    try {
        if (!parsed.document) return std::nullopt;
        auto document = std::make_shared<cos::Document>(*parsed.document);
        document->set_decode_limit(kInspectionLoadLimit);
        auto view = ConvertedDocument::make(std::move(document));
        if (!view) return std::nullopt;
        DocumentStructure record = base_record(parsed, bytes->size());
        // The page walk already made is the index's page list, so the record's
        // pages and the inspection's pages are the same list.
        DestinationIndex index = build_destination_index(**view, parsed.page_ids);
        inspect_structure(index, record, options);
        if ((*view)->conversion_failed()) return std::nullopt;
        return record;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

std::string header_version(const std::vector<std::uint8_t>& bytes) {
    std::size_t scan = std::min(bytes.size(), kHeaderScanBytes);
    std::string_view head(reinterpret_cast<const char*>(bytes.data()), scan);
    std::size_t at = head.find("%PDF-");
    if (at == std::string_view::npos || scan - at < 8) return "1.0";
    char major = head[at + 5], dot = head[at + 6], minor = head[at + 7];
    if (major == '1' && dot == '.' && minor >= '0' && minor <= '7')
        return std::string{'1', '.', minor};
    if (major == '2' && dot == '.' && minor == '0') return "2.0";
    return "1.0";
}

StructurePage structure_page(std::size_t number, const std::array<double, 4>& media,
                             const std::array<double, 4>& crop, float user_unit, int rotation) {
    StructurePage page;
    page.label = std::to_string(number);
    double x0 = max_keep(crop[0], media[0]);
    double x1 = max_keep(min_keep(crop[2], media[2]), x0);
    double y0 = max_keep(crop[1], media[1]);
    double y1 = max_keep(min_keep(crop[3], media[3]), y0);
    page.box = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                static_cast<float>(y1)};
    float width = static_cast<float>(x1 - x0);
    float height = static_cast<float>(y1 - y0);
    float w, h;
    if (std::fabs(width) <= kEmptySide || std::fabs(height) <= kEmptySide) {
        w = kA4Width;
        h = kA4Height;
    } else {
        w = std::fmax(width, 1.0f);
        h = std::fmax(height, 1.0f);
    }
    w *= user_unit;
    h *= user_unit;
    int quarter_turns = ((rotation / 90) % 4 + 4) % 4;
    if (quarter_turns % 2 == 1) std::swap(w, h);
    auto bad = [](float v) {
        return !std::isfinite(v) || v > std::numeric_limits<float>::max() || v < 1.0f;
    };
    if (bad(w) || bad(h)) {
        w = kLetterWidth;
        h = kLetterHeight;
    }
    page.size = {w, h};
    page.rotation = static_cast<std::uint16_t>(quarter_turns * 90);
    return page;
}

tl::expected<DocumentStructure, OpenError> inspect_document_guarded(
    SharedFileBytes bytes, const std::optional<std::string>& password,
    const InspectOptions& options) {
    if (!bytes) bytes = std::make_shared<const std::vector<std::uint8_t>>();
    auto parsed = parse_file(bytes, password);
    if (!parsed) return tl::unexpected(parsed.error());

    DocumentStructure base = base_record(*parsed, bytes->size());
    std::optional<DocumentStructure> result = inspect_with_object_layer(bytes, *parsed, options);
    // The object layer's document is not needed past here; the reader, when it
    // runs, holds its own.
    parsed->document.reset();
    if (!result) {
        try {
            auto reader = ReaderDocument::load(bytes, password);
            if (!reader) {
                base.warnings.push_back(
                    "Some document structure (bookmarks, comments, fields) could not be read: " +
                    reader.error().message());
            } else {
                DocumentStructure record = base_record(*parsed, bytes->size());
                DestinationIndex index = build_destination_index(**reader);
                inspect_structure(index, record, options);
                result = std::move(record);
            }
        } catch (const std::exception& e) {
            result.reset();
            base.warnings.push_back("Document structure inspection crashed and was skipped: " +
                                    failure_text(&e));
        } catch (...) {
            result.reset();
            base.warnings.push_back(
                "Document structure inspection crashed and was skipped: unknown panic");
        }
    }
    DocumentStructure answer = result ? std::move(*result) : std::move(base);
    answer.version = parsed->version;
    answer.file_size = bytes->size();
    // One answer whichever reader filled the details: the object layer's view
    // of encryption and its repair warnings, ahead of the inspection's own.
    answer.encrypted = parsed->encrypted;
    answer.warnings.insert(answer.warnings.begin(), parsed->repairs.begin(), parsed->repairs.end());
    if (answer.pages.empty())
        return tl::unexpected(OpenError::not_readable("the document has no pages"));
    return answer;
}

}  // namespace kv::render
