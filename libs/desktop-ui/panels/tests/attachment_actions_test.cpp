#include "desktop-ui/panels/attachment_actions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "desktop-ui/app/open_documents.h"
#include "desktop-ui/frame/tests/test_documents.h"

namespace desktop_ui {
namespace {

namespace fs = std::filesystem;
using kv::testsupport::run_command;
using kv::testsupport::shell_quote;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class AttachmentActions : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = kv::testsupport::fresh_temp_dir("kv-attachments");
        inner_ = testing::write_pdf(dir_, "Report.PDF");
        const fs::path host = testing::write_pdf(dir_, "host.pdf");
        const fs::path with = dir_ / "with.pdf";
        run_command("qpdf " + shell_quote(host.string()) + " --add-attachment " +
                    shell_quote(inner_.string()) + " -- " + shell_quote(with.string()));
        state_.open_in_place = true;
        open_document_path(state_, with.string());
        state_.open_in_place = false;
        ASSERT_EQ(state_.tabs.size(), 1u);
        ASSERT_EQ(active_document(state_)->doc.inspection.attachments.size(), 1u);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_, inner_;
    AppState state_;
};

TEST_F(AttachmentActions, OpensAPdfAttachmentInANewTab) {
    attachment_open_or_save(state_, {0, AttachmentRequest::Kind::OpenInTab});
    ASSERT_EQ(state_.tabs.size(), 2u) << state_.status.value_or("");
    EXPECT_EQ(active_document(state_)->doc.name, "Report.PDF");
    EXPECT_FALSE(active_document(state_)->doc.path);  // not tied to any file
}

TEST_F(AttachmentActions, SavesTheBytesWhereThePickerSays) {
    const fs::path target = dir_ / "saved.pdf";
    state_.commands.preset_picker_paths = std::vector<std::string>{target.string()};
    attachment_open_or_save(state_, {0, AttachmentRequest::Kind::Save});
    auto outcomes = state_.picker_outcomes->take_all();
    ASSERT_EQ(outcomes.size(), 1u);
    state_.file_dialog_open->exchange(false);
    outcomes[0].completion(state_, outcomes[0].paths);
    EXPECT_EQ(read_file(target), read_file(inner_));
    EXPECT_EQ(state_.status, std::optional<std::string>("Saved saved.pdf"));

    // A folder that does not exist: the failure is named, nothing is left.
    const fs::path nowhere = dir_ / "missing" / "saved.pdf";
    state_.commands.preset_picker_paths = std::vector<std::string>{nowhere.string()};
    attachment_open_or_save(state_, {0, AttachmentRequest::Kind::Save});
    outcomes = state_.picker_outcomes->take_all();
    ASSERT_EQ(outcomes.size(), 1u);
    state_.file_dialog_open->exchange(false);
    outcomes[0].completion(state_, outcomes[0].paths);
    EXPECT_TRUE(state_.status.value_or("").starts_with("Couldn't save " + nowhere.string() + ": "))
        << state_.status.value_or("");
    EXPECT_FALSE(fs::exists(nowhere));
}

TEST_F(AttachmentActions, AnIndexPastTheListDoesNothing) {
    attachment_open_or_save(state_, {5, AttachmentRequest::Kind::OpenInTab});
    EXPECT_EQ(state_.tabs.size(), 1u);
}

}  // namespace
}  // namespace desktop_ui
