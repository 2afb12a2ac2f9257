#pragma once
// A document host over plain records: tabs, documents with a content string,
// a file system of strings, and a picker that waits to be answered.

#include <map>
#include <string>
#include <vector>

#include "desktop-ui/commands/save_close.h"

namespace desktop_ui::testing {

struct FakeDocument {
    DocId id = 0;
    DocumentFileInfo info;
    std::string content = "v1";
    bool pending_work = false;
    bool commit_refused = false;
};

class FakeHost : public DocumentHost {
  public:
    std::vector<FakeDocument> documents;
    std::vector<DocId> tabs;
    std::optional<std::size_t> active;
    std::map<std::string, std::string> files;
    std::vector<std::string> messages;
    std::vector<std::string> events;
    bool write_fails = false;
    bool reopen_fails = false;
    bool picker_open = false;
    SaveCompletion picker;
    std::string suggested;
    CloseState closing;
    int sessions_taken = 0;
    int sessions_dropped = 0;
    bool window_closed = false;

    FakeDocument* doc(DocId id) {
        for (auto& d : documents) {
            if (d.id == id) return &d;
        }
        return nullptr;
    }
    DocId add(std::string name, std::optional<std::string> path, bool modified) {
        const DocId id = documents.size() + 1;
        documents.push_back({id, {std::move(name), std::move(path), modified}});
        tabs.push_back(id);
        active = tabs.size() - 1;
        return id;
    }
    void answer_picker(std::optional<std::string> path) {
        picker_open = false;
        auto completion = std::move(picker);
        picker = nullptr;
        completion(*this, std::move(path));
    }
    std::string last_message() const { return messages.empty() ? "" : messages.back(); }

    std::size_t tab_count() const override { return tabs.size(); }
    DocId tab_document(std::size_t tab) const override { return tabs.at(tab); }
    std::optional<std::size_t> active_tab() const override { return active; }
    void activate_tab(std::size_t tab) override { active = tab; }
    void close_tab(std::size_t tab) override {
        events.push_back("close " + documents_name(tabs.at(tab)));
        std::erase_if(documents, [&](const FakeDocument& d) { return d.id == tabs.at(tab); });
        tabs.erase(tabs.begin() + static_cast<std::ptrdiff_t>(tab));
        active = tabs.empty() ? std::nullopt : std::optional<std::size_t>(0);
    }
    std::optional<DocumentFileInfo> document_info(DocId id) const override {
        for (const auto& d : documents) {
            if (d.id == id) return d.info;
        }
        return std::nullopt;
    }
    bool tab_has_pending_work(std::size_t tab) const override {
        for (const auto& d : documents) {
            if (d.id == tabs.at(tab)) return d.pending_work;
        }
        return false;
    }
    bool commit_document_edits(DocId id) override {
        FakeDocument* d = doc(id);
        if (!d || !d->pending_work) return true;
        if (d->commit_refused) {
            messages.push_back("Add text failed: refused");
            return false;
        }
        d->pending_work = false;
        d->content += "+edit";
        d->info.modified = true;
        return true;
    }
    bool prepare_for_save(DocId) override { return true; }
    tl::expected<SavedBytes, std::string> save_incremental(DocId id) override {
        const std::string& c = doc(id)->content;
        return std::make_shared<const std::vector<std::uint8_t>>(c.begin(), c.end());
    }
    tl::expected<void, std::string> write_file(const std::string& path,
                                               const SavedBytes& bytes) override {
        if (write_fails) return tl::unexpected(std::string("permission denied"));
        files[path] = std::string(bytes->begin(), bytes->end());
        return {};
    }
    tl::expected<void, std::string> reopen_saved(DocId id, const std::string& path,
                                                 SavedBytes bytes) override {
        if (reopen_fails) return tl::unexpected(std::string("damaged"));
        FakeDocument* d = doc(id);
        d->content.assign(bytes->begin(), bytes->end());
        d->info.path = path;
        d->info.modified = false;
        return {};
    }
    void after_save(DocId, const std::string& path) override { events.push_back("saved " + path); }
    void after_write(DocId, const std::string& path) override {
        events.push_back("written " + path);
    }
    void status(std::string_view english,
                std::vector<std::pair<std::string, std::string>> values) override {
        std::string text(english);
        for (const auto& [k, v] : values) {
            const std::string key = "{" + k + "}";
            if (auto at = text.find(key); at != std::string::npos) text.replace(at, key.size(), v);
        }
        messages.push_back(text);
    }
    PickerStart start_save_picker(DocId, std::string name, SaveCompletion completion) override {
        if (picker_open) return PickerStart::Busy;
        picker_open = true;
        suggested = std::move(name);
        picker = std::move(completion);
        return PickerStart::Started;
    }
    void take_last_session() override { ++sessions_taken; }
    void drop_last_session() override { ++sessions_dropped; }
    void allow_window_close() override { window_closed = true; }
    CloseState& close_state() override { return closing; }

  private:
    std::string documents_name(DocId id) const {
        const auto info = document_info(id);
        return info ? info->name : "?";
    }
};

}  // namespace desktop_ui::testing
