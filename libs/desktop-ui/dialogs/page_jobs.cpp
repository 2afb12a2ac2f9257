#include "desktop-ui/dialogs/page_jobs.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "create/images_to_pdf.h"
#include "desktop-ui/app/app_state.h"
#include "desktop-ui/app/open_documents.h"
#include "desktop-ui/app/status.h"
#include "desktop-ui/commands/app_commands.h"
#include "desktop-ui/commands/document_access.h"
#include "desktop-ui/commands/document_service.h"
#include "desktop-ui/commands/file_picker.h"
#include "desktop-ui/dialogs/dialog_host.h"
#include "desktop-ui/dialogs/page_choices.h"
#include "desktop-ui/translate.h"
#include "engine/organize_services.h"
#include "platform/atomic_write.h"

namespace desktop_ui::dialogs {
namespace {

namespace fs = std::filesystem;
using kv::engine::DocumentSession;
using kv::engine::SharedBytes;

// Numbered names stop here; past it the folder is considered full.
constexpr int kMaxNameAttempts = 10'000;

const AppDocument* app_document(const AppState& state, DocId id) {
    for (const auto& d : state.documents)
        if (d.id == id) return &d;
    return nullptr;
}

std::uint64_t generation_of(const AppState& state, DocId id) {
    const auto* d = app_document(state, id);
    return d ? d->change_generation : 0;
}

// The engine's session services work on a session: the document's record is
// lent to one for the call and taken back afterwards.
template <typename F>
auto with_lent_session(AppState& state, DocId id, F&& body)
    -> decltype(body(std::declval<DocumentSession&>())) {
    auto found = std::find_if(state.documents.begin(), state.documents.end(),
                              [&](const auto& record) { return record.id == id; });
    if (found == state.documents.end())
        return tl::unexpected(std::string(tr("the document is no longer open")));
    DocumentSession session;
    found->doc.id = id;
    session.documents.push_back(std::move(found->doc));
    session.last_id = id;
    auto result = body(session);
    found->doc = std::move(session.documents.front());
    return result;
}

std::string document_stem(std::string_view name) {
    return extract_file_name(name);
}

// A picture file whole; the reason in the system's words when it can't be read.
tl::expected<std::vector<std::uint8_t>, std::string> read_picture(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return tl::unexpected(ec ? ec.message() : std::string(tr("it is not a file")));
    const auto size = fs::file_size(path, ec);
    if (ec) return tl::unexpected(ec.message());
    if (size > kMaxOpenFileBytes)
        return tl::unexpected(std::string("the file is larger than 4 GiB"));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return tl::unexpected(std::error_code(EIO, std::generic_category()).message());
    return bytes;
}

std::string numbered(std::string_view stem, std::uint64_t n) {
    return std::string(stem) + "-" + std::to_string(n);
}

}  // namespace

std::optional<std::string> safe_file_stem(std::string_view typed) {
    while (!typed.empty() && (typed.front() == ' ' || typed.front() == '\t'))
        typed.remove_prefix(1);
    while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t')) typed.remove_suffix(1);
    std::string stem = extract_file_name(typed);
    if (stem.empty() || stem == "." || stem == "..") return std::nullopt;
    if (stem.find('/') != std::string::npos || stem.find('\0') != std::string::npos)
        return std::nullopt;
    return stem;
}

fs::path unused_pdf_path(const fs::path& folder, std::string_view stem) {
    fs::path candidate = folder / (std::string(stem) + ".pdf");
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec) && n < kMaxNameAttempts; ++n)
        candidate = folder / (std::string(stem) + " (" + std::to_string(n) + ").pdf");
    return candidate;
}

tl::expected<std::vector<fs::path>, std::string> write_new_pdfs(
    const fs::path& folder, const std::vector<std::pair<std::string, SharedBytes>>& files) {
    std::vector<fs::path> written;
    for (const auto& [stem, bytes] : files) {
        const fs::path target = unused_pdf_path(folder, stem);
        const std::string_view data(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        if (auto done = platform::write_file_atomic(target, data); !done)
            return tl::unexpected(target.filename().string() + ": " + done.error().message());
        written.push_back(target);
    }
    return written;
}

tl::expected<void, std::string> open_replace_pages(AppState& state, DocId doc, std::string name,
                                                   std::string path, SharedBytes bytes) {
    auto count = kv::engine::page_count_of_bytes(name, bytes);
    if (!count) return tl::unexpected(count.error().message());
    ReplacePagesState s;
    const auto* app = app_document(state, doc);
    s.document_known = app != nullptr;
    s.document_revision = app ? app->change_generation : 0;
    s.document = doc;
    s.replacement_name = std::move(name);
    s.replacement_path = std::move(path);
    s.replacement_bytes = std::move(bytes);
    s.replacement_pages = *count;
    const auto* view = active_view(state);
    if (view != nullptr && view->doc_id == doc) {
        if (view->selected_pages.empty()) {
            s.first = s.last = view->current_page + 1;
        } else {
            s.first = *view->selected_pages.begin() + 1;
            s.last = *view->selected_pages.rbegin() + 1;
        }
    }
    s.start = 1;
    state.dialog_states.replace_pages = std::move(s);
    open_dialog(state, DialogKind::ReplacePages);
    return {};
}

void choose_replacement_file(AppState& state) {
    const auto* view = active_view(state);
    if (view == nullptr) return;
    const DocId doc = view->doc_id;
    PickerDialog dialog{PickerKind::OpenOne, std::nullopt, {{"PDF", {"pdf"}}}, std::nullopt};
    DocumentGuard guard;
    guard.form = DocumentGuard::Document{doc};
    // The file is read on the picker thread, bounded; the frame only opens
    // the dialog with its bytes.
    start_app_file_picker(
        state, std::move(dialog), std::move(guard),
        [doc](AppState& later, const std::vector<PickedFile>& files) {
            if (files.empty()) return;
            const PickedFile& file = files.front();
            const std::string name = fs::path(file.path).filename().string();
            auto fail = [&](const std::string& e) {
                set_status_fmt(later, "Couldn't use {name}: {e}", {{"name", name}, {"e", e}});
            };
            if (!file.bytes) return fail(file.bytes.error());
            if (auto opened = open_replace_pages(later, doc, name, file.path, *file.bytes); !opened)
                fail(opened.error());
        });
}

std::vector<std::uint64_t> pages_to_extract(const AppState& state) {
    if (!state.active_tab || *state.active_tab >= state.tabs.size()) return {};
    const auto& view = state.tabs[*state.active_tab];
    const auto* doc = session_document(state, view.doc_id);
    if (doc == nullptr) return {};
    if (view.selected_pages.empty()) return {view.current_page};
    return {view.selected_pages.begin(), view.selected_pages.end()};
}

void start_extract(AppState& state) {
    const auto pages = pages_to_extract(state);
    const auto* view = active_view(state);
    if (pages.empty() || view == nullptr) return;
    const ExtractSettings settings = state.dialog_states.extract;
    const auto stem = safe_file_stem(settings.file_name);
    if (!stem) {
        set_status_fmt(state, "Couldn't extract pages: {e}",
                       {{"e", std::string(tr("the file name can't be used"))}});
        return;
    }
    const DocId doc = view->doc_id;
    PickerDialog dialog{PickerKind::Folder,
                        std::string(tr("Choose a folder for the extracted pages")),
                        {},
                        std::nullopt};
    DocumentGuard guard;
    guard.form = DocumentGuard::AtGeneration{doc, generation_of(state, doc)};
    start_app_picker(
        state, std::move(dialog), std::move(guard),
        [doc, pages, settings, stem = *stem](AppState& later,
                                             const std::vector<std::string>& folders) {
            if (folders.empty()) return;
            using Files = std::vector<std::pair<std::string, SharedBytes>>;
            auto files = with_lent_session(
                later, doc, [&](DocumentSession& session) -> tl::expected<Files, std::string> {
                    Files out;
                    auto one =
                        [&](std::string name,
                            std::vector<std::uint64_t> which) -> tl::expected<void, std::string> {
                        auto bytes = kv::engine::extract_pages(session, doc, which);
                        if (!bytes) return tl::unexpected(bytes.error().message());
                        out.emplace_back(std::move(name), std::move(*bytes));
                        return {};
                    };
                    if (settings.separate_files) {
                        for (const std::uint64_t p : pages)
                            if (auto done = one(numbered(stem, p + 1), {p}); !done)
                                return tl::unexpected(done.error());
                    } else if (auto done = one(stem, pages); !done) {
                        return tl::unexpected(done.error());
                    }
                    return out;
                });
            tl::expected<std::vector<fs::path>, std::string> written =
                files ? write_new_pdfs(folders.front(), *files) : tl::unexpected(files.error());
            if (!written) {
                set_status_fmt(later, "Couldn't extract pages: {e}", {{"e", written.error()}});
                return;
            }
            set_status_text(later,
                            plural(pages.size(), "Extracted {n} page", "Extracted {n} pages"));
            if (settings.delete_after) {
                kv::engine::DocumentEdit edit;
                edit.kind = kv::engine::EditKind::DeletePages;
                edit.pages = pages;
                auto documents = engine_document_service(later);
                apply_edit(later, *documents, std::move(edit));
            }
        });
}

void start_split(AppState& state, const SplitPlan& plan) {
    auto documents = engine_document_service(state);
    if (!commit_active_tab_edits(state, *documents)) return;
    const auto* view = active_view(state);
    const auto* record = active_session_document(state);
    if (view == nullptr || record == nullptr) return;
    const DocId doc = view->doc_id;
    const std::string stem = document_stem(record->name);
    PickerDialog dialog{PickerKind::Folder,
                        std::string(tr("Choose a folder for the split files")),
                        {},
                        std::nullopt};
    DocumentGuard guard;
    guard.form = DocumentGuard::AtGeneration{doc, generation_of(state, doc)};
    start_app_picker(
        state, std::move(dialog), std::move(guard),
        [doc, plan, stem](AppState& later, const std::vector<std::string>& folders) {
            if (folders.empty()) return;
            using Files = std::vector<std::pair<std::string, SharedBytes>>;
            auto files = with_lent_session(
                later, doc, [&](DocumentSession& session) -> tl::expected<Files, std::string> {
                    tl::expected<std::vector<kv::engine::SplitPart>, kv::engine::EngineError>
                        parts = std::visit(
                            [&](const auto& form)
                                -> tl::expected<std::vector<kv::engine::SplitPart>,
                                                kv::engine::EngineError> {
                                using T = std::decay_t<decltype(form)>;
                                if constexpr (std::is_same_v<T, SplitEveryN>) {
                                    return kv::engine::split_into_parts(
                                        session, doc, kv::organize::SplitEvery{form.pages});
                                } else if constexpr (std::is_same_v<T, SplitStartPages>) {
                                    return kv::engine::split_document_part(session, doc,
                                                                           form.pages);
                                } else if constexpr (std::is_same_v<T, SplitByteLimit>) {
                                    return kv::engine::split_document_by_size(session, doc,
                                                                              form.bytes);
                                } else {
                                    std::vector<std::uint64_t> starts;
                                    for (const auto& [page, title] :
                                         kv::engine::bookmark_titles_by_page(session, doc))
                                        starts.push_back(page);
                                    return kv::engine::split_document_part(session, doc, starts);
                                }
                            },
                            plan.form);
                    if (!parts) return tl::unexpected(parts.error().message());
                    Files out;
                    for (std::size_t k = 0; k < parts->size(); ++k)
                        out.emplace_back(numbered(stem, k + 1), (*parts)[k].pdf_bytes);
                    return out;
                });
            tl::expected<std::vector<fs::path>, std::string> written =
                files ? write_new_pdfs(folders.front(), *files) : tl::unexpected(files.error());
            if (!written) {
                set_status_fmt(later, "Couldn't split: {e}", {{"e", written.error()}});
                return;
            }
            set_status_text(later,
                            plural(written->size(), "Split into {n} file", "Split into {n} files"));
        });
}

void take_chosen_images(AppState& state) {
    if (state.create_images_paths.empty()) return;
    std::vector<std::string> paths = std::move(state.create_images_paths);
    state.create_images_paths.clear();
    std::vector<ChosenImage> images;
    for (const auto& path : paths) {
        const std::string name = fs::path(path).filename().string();
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            set_status_fmt(
                state, "Couldn't read {name}: {e}",
                {{"name", name}, {"e", ec ? ec.message() : std::string(tr("it is not a file"))}});
            if (state.dialog == DialogKind::CreateImages) state.dialog.reset();
            return;
        }
        images.push_back({path, name});
    }
    auto& s = state.dialog_states.create_images;
    s.images = std::move(images);
    s.custom_dpi = 300.0;
    s.dpi_mode = ImageDpiMode::Embedded;
    open_dialog(state, DialogKind::CreateImages);
}

tl::expected<DocId, std::string> create_pdf_from_images(AppState& state,
                                                        const std::vector<ChosenImage>& images,
                                                        std::optional<double> dpi) {
    std::vector<kv::create::ImageInput> inputs;
    inputs.reserve(images.size());
    for (const auto& image : images) {
        auto bytes = read_picture(image.path);
        if (!bytes) return tl::unexpected(image.name + ": " + bytes.error());
        inputs.push_back({image.name, std::move(*bytes)});
    }
    auto document = kv::create::images_to_pdf(inputs, dpi);
    if (!document) return tl::unexpected(document.error().message());
    auto bytes = document->save(kv::cos::SaveOptions{});
    if (!bytes) return tl::unexpected(bytes.error().message());
    // Named after the first picture; it has no file until the user saves it.
    const std::string name = fs::path(images.front().name).stem().string() + ".pdf";
    auto opened = open_loaded_document(
        state, name, std::nullopt,
        std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes)), true);
    if (!opened) return opened;
    for (auto& record : state.documents)
        if (record.id == *opened) record.doc.modified = true;
    return opened;
}

}  // namespace desktop_ui::dialogs
