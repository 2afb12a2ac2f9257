#include "engine/edit_executor.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "cos/page_tree.h"
#include "cos/security_setup.h"
#include "engine/operation_label.h"

namespace kv::engine {
namespace {

// Batches may nest; deeper nesting than this is refused rather than
// recursed into.
constexpr std::size_t kMaxBatchDepth = 64;

EngineError organize_error(std::string text) {
    return EngineError::wrapped(EngineError::Kind::Organize, std::move(text));
}

tl::expected<cos::ObjectId, EngineError> pages_root(const cos::Document& document) {
    const auto root = document.trailer_root();
    if (!root) return tl::unexpected(organize_error("the document has no catalog"));
    const cos::SharedObject catalog = document.get_object(root->number);
    const cos::Dictionary* dict = catalog ? catalog->as_dictionary() : nullptr;
    const auto pages = dict ? dict->get_reference("Pages") : std::nullopt;
    if (!pages) return tl::unexpected(organize_error("the document has no page tree"));
    return *pages;
}

tl::expected<std::vector<cos::PageEntry>, EngineError> document_pages(
    const cos::Document& document) {
    auto pages = cos::walk_page_tree(document);
    if (pages.empty()) return tl::unexpected(organize_error("the document has no pages"));
    return pages;
}

tl::expected<void, EngineError> check_pages(const std::vector<std::uint64_t>& indices,
                                            std::size_t count) {
    for (std::uint64_t index : indices) {
        if (index >= count)
            return tl::unexpected(organize_error(fmt::format("page {} does not exist", index + 1)));
    }
    return {};
}

// Writes the pages as the one level of kids under the root page node. Every
// page takes the attributes it inherited, so none is lost when intermediate
// nodes drop out of the tree.
tl::expected<void, EngineError> write_page_list(cos::Document& document,
                                                std::vector<cos::PageEntry> pages) {
    auto root_id = pages_root(document);
    if (!root_id) return tl::unexpected(root_id.error());
    cos::Array kids;
    std::set<std::uint32_t> written;
    for (cos::PageEntry& page : pages) {
        kids.push_back(cos::Object::reference(page.id));
        if (!written.insert(page.id.number).second) continue;
        page.dictionary.set("Parent", cos::Object::reference(*root_id));
        document.set_object(page.id.number, page.id.generation,
                            cos::Object::dictionary(page.dictionary));
    }
    const cos::SharedObject root = document.get_object(root_id->number);
    cos::Dictionary node =
        root && root->as_dictionary() ? *root->as_dictionary() : cos::Dictionary();
    node.set("Type", cos::Object::name("Pages"));
    node.set("Count", cos::Object::integer(static_cast<std::int64_t>(pages.size())));
    node.set("Kids", cos::Object::array(std::move(kids)));
    for (const char* inherited : {"Resources", "MediaBox", "CropBox", "Rotate"})
        node.remove(inherited);
    document.set_object(root_id->number, root_id->generation,
                        cos::Object::dictionary(std::move(node)));
    return {};
}

void write_page(cos::Document& document, const cos::PageEntry& page) {
    document.set_object(page.id.number, page.id.generation,
                        cos::Object::dictionary(page.dictionary));
}

tl::expected<void, EngineError> rotate_pages(cos::Document& document, const DocumentEdit& edit) {
    if (edit.degrees % 90 != 0)
        return tl::unexpected(organize_error("pages can only be turned by quarter turns"));
    auto pages = document_pages(document);
    if (!pages) return tl::unexpected(pages.error());
    if (auto ok = check_pages(edit.pages, pages->size()); !ok) return ok;
    std::set<std::uint64_t> chosen(edit.pages.begin(), edit.pages.end());
    for (std::uint64_t index : chosen) {
        cos::PageEntry& page = (*pages)[index];
        const int current = cos::page_rotation(page.dictionary, document);
        const int turned = ((current + edit.degrees) % 360 + 360) % 360;
        page.dictionary.set("Rotate", cos::Object::integer(turned));
        write_page(document, page);
    }
    return {};
}

tl::expected<void, EngineError> delete_pages(cos::Document& document, const DocumentEdit& edit) {
    auto pages = document_pages(document);
    if (!pages) return tl::unexpected(pages.error());
    if (auto ok = check_pages(edit.pages, pages->size()); !ok) return ok;
    std::set<std::uint64_t> chosen(edit.pages.begin(), edit.pages.end());
    if (chosen.size() >= pages->size())
        return tl::unexpected(organize_error("a document must keep at least one page"));
    std::vector<cos::PageEntry> kept;
    for (std::size_t i = 0; i < pages->size(); ++i) {
        if (!chosen.contains(i)) kept.push_back(std::move((*pages)[i]));
    }
    return write_page_list(document, std::move(kept));
}

tl::expected<void, EngineError> move_pages(cos::Document& document, const DocumentEdit& edit) {
    auto pages = document_pages(document);
    if (!pages) return tl::unexpected(pages.error());
    if (auto ok = check_pages(edit.pages, pages->size()); !ok) return ok;
    if (edit.target > pages->size())
        return tl::unexpected(
            organize_error(fmt::format("page {} does not exist", edit.target + 1)));
    std::set<std::uint64_t> chosen(edit.pages.begin(), edit.pages.end());
    std::vector<cos::PageEntry> moved, rest;
    std::size_t insert_at = 0;
    for (std::size_t i = 0; i < pages->size(); ++i) {
        if (chosen.contains(i)) {
            moved.push_back(std::move((*pages)[i]));
        } else {
            if (i < edit.target) ++insert_at;
            rest.push_back(std::move((*pages)[i]));
        }
    }
    rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(insert_at),
                std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
    return write_page_list(document, std::move(rest));
}

tl::expected<void, EngineError> insert_blank_page(cos::Document& document,
                                                  const DocumentEdit& edit) {
    auto pages = document_pages(document);
    if (!pages) return tl::unexpected(pages.error());
    if (edit.target > pages->size())
        return tl::unexpected(
            organize_error(fmt::format("page {} does not exist", edit.target + 1)));
    if (!(edit.width > 0) || !(edit.height > 0) || edit.width > 14400 || edit.height > 14400) {
        return tl::unexpected(organize_error("the page size must be between 0 and 14400 points"));
    }
    cos::Dictionary page;
    page.set("Type", cos::Object::name("Page"));
    page.set("MediaBox",
             cos::Object::array({cos::Object::integer(0), cos::Object::integer(0),
                                 cos::Object::real(edit.width), cos::Object::real(edit.height)}));
    page.set("Resources", cos::Object::dictionary({}));
    cos::PageEntry entry{page, document.add_object(page)};
    pages->insert(pages->begin() + static_cast<std::ptrdiff_t>(edit.target), std::move(entry));
    return write_page_list(document, std::move(*pages));
}

tl::expected<void, EngineError> duplicate_pages(cos::Document& document, const DocumentEdit& edit) {
    auto pages = document_pages(document);
    if (!pages) return tl::unexpected(pages.error());
    if (auto ok = check_pages(edit.pages, pages->size()); !ok) return ok;
    if (edit.target > pages->size())
        return tl::unexpected(
            organize_error(fmt::format("page {} does not exist", edit.target + 1)));
    // The copies share content streams and resources with their originals;
    // comments are per page and not carried over.
    std::vector<cos::PageEntry> copies;
    for (std::uint64_t index : edit.pages) {
        cos::Dictionary copy = (*pages)[index].dictionary;
        copy.remove("Annots");
        copies.push_back({copy, document.add_object(copy)});
    }
    pages->insert(pages->begin() + static_cast<std::ptrdiff_t>(edit.target),
                  std::make_move_iterator(copies.begin()), std::make_move_iterator(copies.end()));
    return write_page_list(document, std::move(*pages));
}

tl::expected<void, EngineError> set_page_boxes(cos::Document& document, const DocumentEdit& edit) {
    static constexpr const char* kBoxKeys[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox",
                                               "ArtBox"};
    const auto box = static_cast<std::size_t>(edit.box);
    if (box >= 5) return tl::unexpected(organize_error("unknown page box"));
    const auto& r = edit.rect;
    for (double v : r) {
        if (!std::isfinite(v))
            return tl::unexpected(organize_error("the page box must have finite corners"));
    }
    if (std::min(r[0], r[2]) == std::max(r[0], r[2]) ||
        std::min(r[1], r[3]) == std::max(r[1], r[3])) {
        return tl::unexpected(organize_error("the page box must not be empty"));
    }
    auto pages = document_pages(document);
    if (!pages) return tl::unexpected(pages.error());
    if (auto ok = check_pages(edit.pages, pages->size()); !ok) return ok;
    for (std::uint64_t index : std::set<std::uint64_t>(edit.pages.begin(), edit.pages.end())) {
        cos::PageEntry& page = (*pages)[index];
        page.dictionary.set(kBoxKeys[box],
                            cos::Object::array({cos::Object::real(std::min(r[0], r[2])),
                                                cos::Object::real(std::min(r[1], r[3])),
                                                cos::Object::real(std::max(r[0], r[2])),
                                                cos::Object::real(std::max(r[1], r[3]))}));
        write_page(document, page);
    }
    return {};
}

// A text string: plain bytes for ASCII, else UTF-16BE with its mark.
cos::PdfString text_string(const std::string& utf8) {
    const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    cos::PdfString s;
    if (ascii) {
        s.bytes.assign(utf8.begin(), utf8.end());
        return s;
    }
    s.bytes = {0xFE, 0xFF};
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        std::uint32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < utf8.size()) {
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            len = 2;
        } else if ((c >> 4) == 0xE && i + 2 < utf8.size()) {
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
            len = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < utf8.size()) {
            cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(utf8[i + 3]) & 0x3Fu);
            len = 4;
        }
        i += len;
        const auto unit = [&](std::uint32_t u) {
            s.bytes.push_back(static_cast<std::uint8_t>(u >> 8));
            s.bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
        };
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return s;
}

tl::expected<void, EngineError> set_document_info(cos::Document& document,
                                                  const DocumentEdit& edit) {
    if (edit.key.empty())
        return tl::unexpected(organize_error("the document information key is empty"));
    const cos::Object* entry = document.trailer().get("Info");
    std::optional<cos::ObjectId> info_id = entry ? entry->as_reference() : std::nullopt;
    cos::Dictionary info;
    if (entry != nullptr) {
        if (auto existing = document.resolve_dict(*entry)) info = std::move(*existing);
    }
    if (edit.value) {
        info.set(edit.key, cos::Object::string(text_string(*edit.value)));
    } else {
        info.remove(edit.key);
    }
    if (info_id) {
        document.set_object(info_id->number, info_id->generation,
                            cos::Object::dictionary(std::move(info)));
    } else {
        document.set_trailer_entry("Info",
                                   cos::Object::reference(document.add_object(std::move(info))));
    }
    return {};
}

tl::expected<void, EngineError> protect_with_password(cos::Document& document,
                                                      const DocumentEdit& edit,
                                                      EditContext& context) {
    crypt::EncryptionSettings settings;
    settings.seed = operation_random_bytes(context);
    settings.user_password = edit.user_password.value_or("");
    settings.owner_password = edit.owner_password.value_or(settings.user_password);
    settings.permissions = edit.permissions;
    if (edit.encryption_method <= static_cast<std::uint8_t>(crypt::EncryptionMethod::Aes256))
        settings.method = static_cast<crypt::EncryptionMethod>(edit.encryption_method);
    settings.encrypt_metadata = edit.encrypt_metadata;
    auto done = cos::set_encryption(document, settings);
    if (!done)
        return tl::unexpected(
            EngineError::wrapped(EngineError::Kind::Security, done.error().message()));
    return {};
}

tl::expected<void, EngineError> remove_security(cos::Document& document) {
    const bool encrypted = document.security_changed() ? document.write_security() != nullptr
                                                       : document.read_security() != nullptr;
    if (!encrypted)
        return tl::unexpected(
            EngineError::wrapped(EngineError::Kind::Security, "the document isn't protected"));
    cos::remove_encryption(document);
    return {};
}

tl::expected<void, EngineError> execute(cos::Document& document, const DocumentEdit& edit,
                                        EditContext& context, std::size_t depth) {
    switch (edit.kind) {
        case EditKind::RotatePages:
            return rotate_pages(document, edit);
        case EditKind::DeletePages:
            return delete_pages(document, edit);
        case EditKind::MovePages:
            return move_pages(document, edit);
        case EditKind::InsertBlankPage:
            return insert_blank_page(document, edit);
        case EditKind::DuplicatePages:
            return duplicate_pages(document, edit);
        case EditKind::SetPageBoxes:
            return set_page_boxes(document, edit);
        case EditKind::SetDocumentInfo:
            return set_document_info(document, edit);
        case EditKind::ProtectWithPassword:
            return protect_with_password(document, edit, context);
        case EditKind::RemoveSecurity:
            return remove_security(document);
        case EditKind::Batch:
            if (depth >= kMaxBatchDepth)
                return tl::unexpected(
                    EngineError::message("the batch of edits is nested too deeply"));
            for (const DocumentEdit& member : edit.members) {
                if (auto done = execute(document, member, context, depth + 1); !done) return done;
            }
            return {};
        default:
            break;
    }
    const char* capability = missing_capability(edit.kind);
    return tl::unexpected(EngineError::message(fmt::format("{}: {} is not available yet",
                                                           operation_undo_label(edit).text,
                                                           capability ? capability : "this edit")));
}

}  // namespace

const char* missing_capability(EditKind kind) {
    switch (kind) {
        case EditKind::RotatePages:
        case EditKind::DeletePages:
        case EditKind::MovePages:
        case EditKind::InsertBlankPage:
        case EditKind::DuplicatePages:
        case EditKind::SetPageBoxes:
        case EditKind::SetDocumentInfo:
        case EditKind::ProtectWithPassword:
        case EditKind::RemoveSecurity:
        case EditKind::Batch:
            return nullptr;
        case EditKind::ReplacePages:
        case EditKind::InsertPagesFrom:
            return "page import";
        case EditKind::AddBookmark:
        case EditKind::RenameBookmark:
        case EditKind::DeleteBookmark:
        case EditKind::MoveBookmark:
        case EditKind::SetBookmarkDestination:
        case EditKind::BookmarksFromStructure:
            return "bookmark editing";
        case EditKind::NumberPages:
            return "page numbering";
        case EditKind::SetInitialView:
            return "initial view editing";
        case EditKind::AddMeasurement:
        case EditKind::SetMeasurementScale:
            return "measuring";
        case EditKind::AddLink:
        case EditKind::SetLinkProperties:
        case EditKind::DeleteLink:
        case EditKind::RemoveAllLinks:
        case EditKind::CreateLinksFromText:
            return "link editing";
        case EditKind::FillField:
        case EditKind::ClearForm:
        case EditKind::AddField:
        case EditKind::SetFieldProperties:
        case EditKind::SetFieldImage:
        case EditKind::DuplicateField:
        case EditKind::DeleteField:
        case EditKind::SetPageTabOrder:
        case EditKind::MoveFieldInTabOrder:
        case EditKind::ImportFormData:
            return "form editing";
        case EditKind::SetDocumentScript:
        case EditKind::SetFieldScript:
        case EditKind::RunJavaScript:
        case EditKind::RunFormScript:
            return "form scripting";
        case EditKind::AutoTagText:
        case EditKind::SetAltText:
        case EditKind::SetTagProperties:
        case EditKind::MoveTag:
        case EditKind::MarkFigureDecorative:
            return "accessibility tagging";
        case EditKind::ConvertToPdfA:
            return "PDF/A conversion";
        case EditKind::AddOcrTextLayer:
            return "text recognition";
        case EditKind::ApplyRedactions:
        case EditKind::RemoveRedactionMarks:
        case EditKind::RemoveHiddenInformation:
        case EditKind::SanitizeDocument:
            return "redaction";
        case EditKind::EditParagraphs:
        case EditKind::EditImage:
        case EditKind::MoveObjects:
        case EditKind::EditTextRun:
        case EditKind::LoadDocumentFont:
        case EditKind::SetHeaderFooter:
        case EditKind::SetWatermark:
        case EditKind::SetBackground:
        case EditKind::RemovePageDecoration:
        case EditKind::AddText:
        case EditKind::AddImage:
        case EditKind::EditContent:
        case EditKind::DeleteContent:
        case EditKind::ReplaceImage:
        case EditKind::Flatten:
        case EditKind::FlattenFillAndSign:
            return "page content editing";
        default:
            return "comment editing";
    }
}

tl::expected<void, EngineError> execute_document_edit(cos::Document& document,
                                                      const DocumentEdit& edit,
                                                      EditContext& context) {
    return execute(document, edit, context, 0);
}

}  // namespace kv::engine
