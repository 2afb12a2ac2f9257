#include "desktop-ui/commands/file_picker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace desktop_ui {
namespace {

// A dialog that waits until the test answers it.
class HeldPicker : public PickerBackend {
  public:
    std::vector<std::string> show(const PickerDialog&) override {
        std::unique_lock lock(mutex);
        ready.wait(lock, [&] { return answer.has_value(); });
        if (fail) throw std::runtime_error("no display");
        return *answer;
    }
    void respond(std::vector<std::string> paths, bool failing = false) {
        std::lock_guard lock(mutex);
        fail = failing;
        answer = std::move(paths);
        ready.notify_all();
    }
    std::mutex mutex;
    std::condition_variable ready;
    std::optional<std::vector<std::string>> answer;
    bool fail = false;
};

struct Inbox {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::vector<std::string>> answers;
    void push(std::vector<std::string> paths) {
        std::lock_guard lock(mutex);
        answers.push_back(std::move(paths));
        arrived.notify_all();
    }
    bool wait_for(std::size_t n) {
        std::unique_lock lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(10),
                                [&] { return answers.size() >= n; });
    }
};

TEST(FilePicker, OneDialogAtATime) {
    auto busy = std::make_shared<std::atomic<bool>>(false);
    auto backend = std::make_shared<HeldPicker>();
    Inbox inbox;
    auto deliver = [&](std::vector<std::string> p) { inbox.push(std::move(p)); };
    EXPECT_EQ(start_picker(busy, backend, {}, std::nullopt, deliver), PickerStart::Started);
    EXPECT_EQ(start_picker(busy, backend, {}, std::nullopt, deliver), PickerStart::Busy);
    backend->respond({"/tmp/a.pdf"});
    ASSERT_TRUE(inbox.wait_for(1));
    EXPECT_EQ(inbox.answers[0], std::vector<std::string>{"/tmp/a.pdf"});
    // The interface thread clears the flag when it takes the answer.
    EXPECT_TRUE(busy->load());
    busy->store(false);
    EXPECT_EQ(start_picker(busy, backend, {}, std::vector<std::string>{"/preset.pdf"}, deliver),
              PickerStart::Started);
    ASSERT_TRUE(inbox.wait_for(2));
    EXPECT_EQ(inbox.answers[1], std::vector<std::string>{"/preset.pdf"});
}

TEST(FilePicker, FailedPickerClearsTheFlag) {
    auto busy = std::make_shared<std::atomic<bool>>(false);
    auto backend = std::make_shared<HeldPicker>();
    EXPECT_EQ(start_picker(busy, backend, {}, std::nullopt, [](std::vector<std::string>) {}),
              PickerStart::Started);
    backend->respond({}, true);
    for (int i = 0; i < 1000 && busy->load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(busy->load());
}

TEST(FilePicker, ZenityArguments) {
    PickerDialog save{PickerKind::Save, std::nullopt, {{"PDF", {"pdf"}}}, "Report.pdf"};
    EXPECT_EQ(zenity_arguments(save),
              (std::vector<std::string>{"--file-selection", "--save", "--confirm-overwrite",
                                        "--filename=Report.pdf", "--file-filter=PDF | *.pdf"}));
    PickerDialog images{
        PickerKind::OpenMany, "Choose images", {{"Images", {"png", "jpg"}}}, std::nullopt};
    EXPECT_EQ(
        zenity_arguments(images),
        (std::vector<std::string>{"--file-selection", "--multiple", "--separator=\n",
                                  "--title=Choose images", "--file-filter=Images | *.png *.jpg"}));
}

TEST(FilePicker, PicturesAndFilesAreBounded) {
    EXPECT_EQ(clipboard_picture_problem(2, 2, 16), std::nullopt);
    EXPECT_EQ(clipboard_picture_problem(0, 2, 0), "the clipboard image is empty or malformed");
    EXPECT_EQ(clipboard_picture_problem(2, 2, 15), "the clipboard image is empty or malformed");
    EXPECT_EQ(clipboard_picture_problem(1ull << 32, 1, 0),
              "out of range integral type conversion attempted");
    EXPECT_EQ(clipboard_picture_problem(10000, 10000, 400000000),
              "the clipboard image is too large");

    const std::string path = ::testing::TempDir() + "kv_picked.bin";
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("0123456789", f);
        std::fclose(f);
    }
    auto files = read_picked_files({path, path + ".missing"}, 8);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].bytes.error(), "the file is too large");
    EXPECT_FALSE(files[1].bytes);
    files = read_picked_files({path});
    ASSERT_TRUE(files[0].bytes);
    EXPECT_EQ((*files[0].bytes)->size(), 10u);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace desktop_ui
