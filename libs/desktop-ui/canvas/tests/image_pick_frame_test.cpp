#include "desktop-ui/canvas/image_pick_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "desktop-ui/canvas/image_pick_placements.h"
#include "desktop-ui/canvas/select_text.h"
#include "desktop-ui/canvas/tests/page_text_fixture.h"
#include "engine/session.h"
#include "platform/clipboard_x11.h"

namespace desktop_ui::page_tools {
namespace {

namespace fs = std::filesystem;

constexpr const char* kImageFile = "pdf20examples/PDF 2.0 image with BPC.pdf";

struct FakeClipboard : platform::SystemClipboard {
    std::vector<platform::ClipboardOffer> offers;
    tl::expected<void, std::string> offer(platform::ClipboardOffer o) override {
        offers.push_back(std::move(o));
        return {};
    }
};

struct Fixture {
    AppState state;
    fs::path folder;
    FakeClipboard clipboard;

    Fixture(kv::engine::SharedBytes bytes, std::optional<std::string> password = std::nullopt) {
        char tmpl[] = "/tmp/kv-pick-frame-XXXXXX";
        folder = fs::path(mkdtemp(tmpl)) / "Clipboard";
        auto doc = kv::engine::load_open_document({}, "Annual report.pdf", std::nullopt,
                                                  std::move(bytes), std::move(password));
        EXPECT_TRUE(doc);
        testing::add_document(state, 1, std::move(*doc));
        DocView view;
        view.doc_id = 1;
        view.page_count = 1;
        state.tabs.push_back(std::move(view));
        state.active_tab = 0;
    }
    ~Fixture() { fs::remove_all(folder.parent_path()); }

    ImagePick pick_of(std::uint64_t placement) {
        const auto placements = page_placements(*tab_document(state, 0)->document, 0);
        return {1, placements.at(placement).box, 0, placement};
    }
};

TEST(ImagePickFrame, CopyEscapeAndChangedPages) {
    const auto path = testing::testdata(kImageFile);
    if (!fs::exists(path)) GTEST_SKIP() << "public test files are not present";
    Fixture f(kv::testsupport::read_file_bytes(path));
    ImagePick pick = f.pick_of(1);

    image_pick_frame(f.state, 0, pick, {.copy_event = true}, f.folder, f.clipboard);
    EXPECT_EQ(f.state.status, "The image has been copied as a jpg file");
    EXPECT_TRUE(fs::exists(f.folder / "Annual report p1 img2.jpg"));
    EXPECT_EQ(f.clipboard.offers.size(), 1u);
    EXPECT_EQ(pick.state, 1u) << "the pick stays for another copy";

    // A widget with the keyboard focus keeps Escape and copy for itself.
    image_pick_frame(f.state, 0, pick, {.escape_pressed = true, .widget_has_focus = true}, f.folder,
                     f.clipboard);
    EXPECT_EQ(pick.state, 1u);
    image_pick_frame(f.state, 0, pick, {.escape_pressed = true}, f.folder, f.clipboard);
    EXPECT_EQ(pick.state, 0u);

    // Selected text wins over the picked image.
    pick = f.pick_of(0);
    f.state.tabs[0].page_texts[0] =
        kv::testsupport::extract_page_text(kv::testsupport::read_file_bytes(path));
    view::TextSelection s;
    s.first = 0;
    s.last = 3;
    f.state.tabs[0].text_selection = view::PageTextSelection{s, 0};
    image_pick_frame(f.state, 0, pick, {.copy_event = true}, f.folder, f.clipboard);
    EXPECT_EQ(f.clipboard.offers.size(), 1u);
    const auto text = text_copy_frame(f.state, 0, {.copy_event = true});
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, selection_text(s, *f.state.tabs[0].page_texts[0]));
    f.state.tabs[0].text_selection.reset();

    // A placement that moved since it was picked.
    pick.rect[1] += 1;
    image_pick_frame(f.state, 0, pick, {.copy_event = true}, f.folder, f.clipboard);
    EXPECT_EQ(f.state.status, "The page has changed; select the image again");
    EXPECT_EQ(pick.state, 0u);
    EXPECT_EQ(f.clipboard.offers.size(), 1u);
}

TEST(ImagePickFrame, PermissionsWithoutTheCopyBitRefuseTextAndImages) {
    const auto path = testing::testdata(kImageFile);
    if (!fs::exists(path)) GTEST_SKIP() << "public test files are not present";
    if (std::system("qpdf --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "qpdf is not installed";
    char tmpl[] = "/tmp/kv-pick-crypt-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    const fs::path out = dir / "locked.pdf";
    const std::string command = "qpdf --encrypt user owner 256 --extract=n -- '" + path.string() +
                                "' '" + out.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto bytes = kv::testsupport::read_file_bytes(out);
    {
        Fixture f(bytes, "user");
        EXPECT_TRUE(copy_refused(*tab_document(f.state, 0)));
        ImagePick pick = f.pick_of(0);
        image_pick_frame(f.state, 0, pick, {.copy_event = true}, f.folder, f.clipboard);
        EXPECT_EQ(f.state.status,
                  "The document's security settings don't allow copying text and images");
        EXPECT_TRUE(f.clipboard.offers.empty());
        EXPECT_EQ(pick.state, 1u);
        f.state.status.reset();
        f.state.tabs[0].page_texts[0] =
            kv::testsupport::extract_page_text(kv::testsupport::read_file_bytes(path));
        view::TextSelection s;
        s.last = 3;
        f.state.tabs[0].text_selection = view::PageTextSelection{s, 0};
        EXPECT_FALSE(text_copy_frame(f.state, 0, {.copy_event = true}));
        EXPECT_EQ(f.state.status,
                  "The document's security settings don't allow copying text and images");
    }
    {
        Fixture owner(bytes, "owner");
        EXPECT_FALSE(copy_refused(*tab_document(owner.state, 0)))
            << "owner access lifts the restriction";
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace desktop_ui::page_tools
