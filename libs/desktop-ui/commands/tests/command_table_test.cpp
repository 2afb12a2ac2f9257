#include "desktop-ui/commands/command_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace desktop_ui {
namespace {

using permission::kAnnotate;
using permission::kAssemble;
using permission::kCopy;
using permission::kFillForms;
using permission::kModify;
using permission::kRestrictionMask;

TEST(CommandTable, RowsAreUniqueAndShaped) {
    const auto rows = command_table();
    ASSERT_EQ(rows.size(), kCommandCount);
    std::set<std::string_view> ids;
    std::size_t without_group = 0, without_shortcut = 0;
    std::map<Availability, int> uses;
    for (const auto& row : rows) {
        EXPECT_TRUE(ids.insert(row.id).second) << row.id;
        for (char c : row.id)
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_')
                << row.id;
        EXPECT_FALSE(row.label.empty()) << row.id;
        EXPECT_FALSE(row.icon.empty()) << row.id;
        if (!row.group) ++without_group;
        if (!row.shortcut) ++without_shortcut;
        ++uses[row.availability.kind];
        EXPECT_EQ(row.while_typing, row.id != "edit.undo" && row.id != "edit.redo") << row.id;
    }
    EXPECT_EQ(without_group, 123u);
    EXPECT_EQ(without_shortcut, 176u);
    EXPECT_EQ(uses[Availability::DocumentOpen], 45);
    EXPECT_EQ(uses[Availability::Always], 35);
    EXPECT_EQ(uses[Availability::CanModify], 33);
    EXPECT_EQ(uses[Availability::CanAnnotate], 32);
    EXPECT_EQ(uses[Availability::CanAssemble], 17);
    EXPECT_EQ(uses[Availability::HasMark], 6);
}

TEST(CommandTable, LookupIsExact) {
    ASSERT_NE(find_command("file.save"), nullptr);
    EXPECT_EQ(find_command("file.save")->label, "Save");
    EXPECT_EQ(find_command("File.save"), nullptr);
    EXPECT_EQ(find_command("file.save "), nullptr);
    EXPECT_EQ(find_command("file.sav"), nullptr);
    EXPECT_EQ(find_command(""), nullptr);
    EXPECT_EQ(command_table().front().id, "file.open");
    EXPECT_EQ(command_table().back().id, "help.about");
}

TEST(CommandTable, ShortcutsKeepShiftApart) {
    struct Case {
        std::string_view id;
        std::string_view key;
        bool command, shift, ctrl;
    };
    const Case cases[] = {
        {"file.save", "S", true, false, false},
        {"file.save_as", "S", true, true, false},
        {"file.close", "W", true, false, false},
        {"file.close_all", "W", true, true, false},
        {"edit.find", "F", true, false, false},
        {"edit.advanced_search", "F", true, true, false},
        {"edit.undo", "Z", true, false, false},
        {"edit.redo", "Z", true, true, false},
        {"view.next_tab", "Tab", false, false, true},
        {"view.previous_tab", "Tab", false, true, true},
        {"view.read_mode", "H", true, false, true},
        {"app.preferences", ",", true, false, false},
        {"view.fit_visible", "3", true, false, false},
    };
    for (const auto& c : cases) {
        const CommandSpec* row = find_command(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        ASSERT_TRUE(row->shortcut) << c.id;
        EXPECT_EQ(row->shortcut->key, c.key) << c.id;
        EXPECT_EQ(row->shortcut->command, c.command) << c.id;
        EXPECT_EQ(row->shortcut->shift, c.shift) << c.id;
        EXPECT_EQ(row->shortcut->ctrl, c.ctrl) << c.id;
    }
    // No two rows share a shortcut.
    std::set<std::string> seen;
    for (const auto& row : command_table()) {
        if (!row.shortcut) continue;
        const auto& s = *row.shortcut;
        EXPECT_TRUE(seen.insert(std::string(s.key) + (s.command ? "C" : "") + (s.shift ? "S" : "") +
                                (s.ctrl ? "K" : ""))
                        .second)
            << row.id;
    }
}

DocumentFacts encrypted_with(std::uint32_t p) {
    DocumentFacts d;
    d.encrypted = true;
    d.permissions = p;
    return d;
}

TEST(CommandTable, AvailabilityByPermissionAndState) {
    const std::uint32_t all = 0xFFFFFFFFu;
    DocumentFacts plain;
    DocumentFacts read_only;
    read_only.read_only = true;
    read_only.encrypted = true;
    read_only.permissions = 0;
    read_only.can_undo = true;
    read_only.comment_count = 3;
    const DocumentFacts assemble_only = encrypted_with(all & ~kModify);
    const DocumentFacts no_assemble_but_modify = encrypted_with(all & ~kAssemble);
    const DocumentFacts nothing = encrypted_with(0);
    const DocumentFacts no_copy = encrypted_with(all & ~kCopy);
    const DocumentFacts fill_only = [] {
        DocumentFacts d = encrypted_with(kFillForms);
        d.field_count = 2;
        return d;
    }();
    const DocumentFacts annotate_fields = [] {
        DocumentFacts d = encrypted_with(kAnnotate);
        d.field_count = 1;
        return d;
    }();
    const DocumentFacts with_everything = [] {
        DocumentFacts d;
        d.comment_count = 1;
        d.field_count = 1;
        d.redaction_mark_count = 1;
        d.has_watermark = true;
        d.can_undo = true;
        return d;
    }();
    const DocumentFacts all_allowed = encrypted_with(all);
    const DocumentFacts print_restricted = encrypted_with(kRestrictionMask & ~permission::kPrint);

    struct Case {
        const char* what;
        const DocumentFacts* doc;
        std::string_view id;
        bool enabled;
    };
    const Case cases[] = {
        {"no document, always", nullptr, "file.open", true},
        {"no document, open needed", nullptr, "file.save", false},
        {"no document, assemble", nullptr, "page.rotate", false},
        {"plain: assemble", &plain, "page.rotate", true},
        {"plain: modify", &plain, "edit.text", true},
        {"plain: annotate", &plain, "comment.note", true},
        {"plain: nothing to undo", &plain, "edit.undo", false},
        {"plain: no comments", &plain, "comment.flatten", false},
        {"plain: no security", &plain, "protect.remove", false},
        {"plain: no restrictions", &plain, "protect.unlock", false},
        {"plain: password", &plain, "protect.password", true},
        {"assemble without modify: rotate", &assemble_only, "page.rotate", true},
        {"assemble without modify: delete", &assemble_only, "page.delete", true},
        {"assemble without modify: add text", &assemble_only, "edit.text", false},
        {"modify without assemble: rotate", &no_assemble_but_modify, "page.rotate", true},
        {"no permissions: rotate", &nothing, "page.rotate", false},
        {"no permissions: annotate", &nothing, "comment.highlight", false},
        {"no permissions: export", &nothing, "export.text", false},
        {"no permissions: open-only", &nothing, "file.save", true},
        {"no permissions: restrictions", &nothing, "protect.unlock", true},
        {"no permissions: security", &nothing, "protect.remove", true},
        {"all permissions: no restrictions", &all_allowed, "protect.unlock", false},
        {"only print restricted", &print_restricted, "protect.unlock", true},
        {"no copy: snapshot", &no_copy, "edit.snapshot", false},
        {"no copy: annotate still", &no_copy, "comment.note", true},
        {"read-only: copy allowed", &read_only, "export.image", true},
        {"read-only: snapshot allowed", &read_only, "edit.snapshot", true},
        {"read-only: undo refused", &read_only, "edit.undo", false},
        {"read-only: editable refused", &read_only, "protect.password", false},
        {"read-only: comments refused", &read_only, "comment.summarize", false},
        {"read-only: rotate refused", &read_only, "page.rotate", false},
        {"fill only: clear form", &fill_only, "form.clear", true},
        {"fill only: field commands need modify", &fill_only, "form.flatten", false},
        {"annotate allows filling", &annotate_fields, "form.clear", true},
        {"no fields: clear form", &plain, "form.clear", false},
        {"everything: undo", &with_everything, "edit.undo", true},
        {"everything: redo empty", &with_everything, "edit.redo", false},
        {"everything: revert", &with_everything, "file.revert", true},
        {"everything: flatten comments", &with_everything, "comment.flatten", true},
        {"everything: tab order", &with_everything, "form.tab_order.row", true},
        {"everything: apply redactions", &with_everything, "redact.apply", true},
        {"everything: watermark update", &with_everything, "edit.watermark.update", true},
        {"everything: background update", &with_everything, "edit.background.remove", false},
        {"everything: header update", &with_everything, "edit.header_footer.update", false},
    };
    for (const auto& c : cases) {
        const CommandSpec* row = find_command(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EnableContext context;
        context.document = c.doc;
        EXPECT_EQ(is_enabled(*row, context), c.enabled) << c.what;
    }
}

TEST(CommandTable, TwoPageViewAndCombinePage) {
    DocumentFacts doc;
    doc.can_undo = true;
    const CommandSpec& cover = *find_command("view.layout.cover");
    const CommandSpec& undo = *find_command("edit.undo");
    const CommandSpec& redo = *find_command("edit.redo");
    EnableContext single{&doc, false};
    EXPECT_FALSE(is_enabled(cover, single));
    EnableContext two{&doc, true};
    EXPECT_TRUE(is_enabled(cover, two));
    EnableContext none{nullptr, true};
    EXPECT_FALSE(is_enabled(cover, none));

    // The combine page answers undo and redo from its own lists; everything
    // else behaves as with no document.
    EnableContext combine;
    combine.combine_page_current = true;
    combine.combine_can_undo = true;
    EXPECT_TRUE(is_enabled(undo, combine));
    EXPECT_FALSE(is_enabled(redo, combine));
    EXPECT_FALSE(is_enabled(*find_command("file.save"), combine));
    combine.combine_can_undo = false;
    EXPECT_FALSE(is_enabled(undo, combine));
}

}  // namespace
}  // namespace desktop_ui
