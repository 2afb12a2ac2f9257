#include "desktop-ui/canvas/image_pick.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/clipboard_x11.h"
#include "render/text/tests/text_test_util.h"

namespace desktop_ui::page_tools {
namespace {

namespace fs = std::filesystem;

struct FakeClipboard : platform::SystemClipboard {
    std::optional<std::string> refuse;
    std::vector<platform::ClipboardOffer> offers;
    tl::expected<void, std::string> offer(platform::ClipboardOffer o) override {
        if (refuse) return tl::make_unexpected(*refuse);
        offers.push_back(std::move(o));
        return {};
    }
};

struct TempFolder {
    fs::path path;
    TempFolder() {
        char tmpl[] = "/tmp/kv-image-pick-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempFolder() { fs::remove_all(path); }
};

void touch(const fs::path& p) {
    std::ofstream(p) << "x";
}

TEST(CopiedImageNames, SanitisedNamesAndTheirFiles) {
    struct {
        std::string document;
        std::string sanitised;
    } cases[] = {
        {"Annual report.pdf", "Annual report"},
        {"Q3/Report: final?.pdf", "Q3_Report_ final_"},
        {"...pdf", "Kelvora PDF"},
        {".pdf", "Kelvora PDF"},
        {"  .hidden.name. .pdf", "hidden.name"},
        {"no extension", "no extension"},
        {"tab\there|<>*\"\\.pdf", "tab_here______"},
        {"\xC3\xA9t\xC3\xA9\xC2\x85.pdf", "\xC3\xA9t\xC3\xA9_"},
        {std::string(120, 'a') + ".pdf", std::string(80, 'a')},
        {std::string(79, 'b') + "\xE2\x82\xAC\xE2\x82\xAC.pdf",
         std::string(79, 'b') + "\xE2\x82\xAC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sanitised_document_name(c.document), c.sanitised) << c.document;
    EXPECT_EQ(copied_image_file_name("Annual report.pdf", 2, 1, "png"),
              "Annual report p3 img2.png");
    EXPECT_EQ(copied_image_file_name("Q3/Report: final?.pdf", 0, 0, "jpg"),
              "Q3_Report_ final_ p1 img1.jpg");
    EXPECT_EQ(copied_image_file_name("x", UINT64_MAX, UINT64_MAX, "jpg"),
              "x p18446744073709551615 img18446744073709551615.jpg");

    struct {
        const char* name;
        bool copied;
    } names[] = {
        {"Annual report p3 img2.png", true},
        {"a p1 img1.jpg", true},
        {"a p img1.jpg", false},
        {" p1 img1.jpg", false},
        {"a p1 img1.JPG", false},
        {"holiday p1 img1.gif", false},
        {"a p1 img.jpg", false},
        {"notes.txt", false},
        {"a p1x img1.png", false},
        {"a p1 img1.png.txt", false},
        {"x p2 y p1 img1.png", true},
    };
    for (const auto& n : names) EXPECT_EQ(is_copied_image_name(n.name), n.copied) << n.name;
}

TEST(CopiedImageFiles, WriteReplacesEarlierCopiesOnly) {
    TempFolder tmp;
    const auto folder = copied_image_folder(std::nullopt, tmp.path);
    ASSERT_EQ(folder, tmp.path / "Clipboard");
    EXPECT_EQ(copied_image_folder(tmp.path / "portable", tmp.path),
              tmp.path / "portable" / "Clipboard");
    EXPECT_FALSE(copied_image_folder(std::nullopt, fs::path("relative")));
    EXPECT_FALSE(copied_image_folder(std::nullopt, std::nullopt));

    FakeClipboard clipboard;
    const std::vector<std::uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xD9};
    EXPECT_EQ(copy_image_file("Report.pdf", 0, 0, ImageFile{"jpg", jpeg}, folder, clipboard),
              "The image has been copied as a jpg file");
    const fs::path first = *folder / "Report p1 img1.jpg";
    ASSERT_TRUE(fs::exists(first));
    EXPECT_EQ(fs::file_size(first), 4u);
    ASSERT_EQ(clipboard.offers.size(), 1u);
    EXPECT_EQ(clipboard.offers[0].formats[0].first, "text/uri-list");
    const std::string uris(clipboard.offers[0].formats[0].second.begin(),
                           clipboard.offers[0].formats[0].second.end());
    EXPECT_EQ(uris, platform::file_uri(first.string()) + "\r\n");

    touch(*folder / "notes.txt");
    touch(*folder / "holiday p1 img1.gif");
    fs::create_directory(*folder / "kept p1 img1.png");
    fs::create_symlink("/dev/null", *folder / "link p1 img1.png");
    EXPECT_EQ(copy_image_file("Other.pdf", 4, 1, ImageFile{"png", {1, 2, 3}}, folder, clipboard),
              "The image has been copied as a png file");
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::exists(*folder / "Other p5 img2.png"));
    EXPECT_TRUE(fs::exists(*folder / "notes.txt"));
    EXPECT_TRUE(fs::exists(*folder / "holiday p1 img1.gif"));
    EXPECT_TRUE(fs::is_directory(*folder / "kept p1 img1.png"));
    EXPECT_TRUE(fs::is_symlink(*folder / "link p1 img1.png"));
}

TEST(CopiedImageFiles, Failures) {
    TempFolder tmp;
    FakeClipboard clipboard;
    const ImageFile png{"png", {1}};
    EXPECT_EQ(copy_image_file("a.pdf", 0, 0, png, std::nullopt, clipboard),
              "Couldn't copy the image: there is no folder for the copied file");
    EXPECT_EQ(
        copy_image_file("a.pdf", 0, 0, tl::make_unexpected(std::string("the image has no object")),
                        tmp.path, clipboard),
        "Couldn't copy the image: the image has no object");
    touch(tmp.path / "file");
    EXPECT_EQ(copy_image_file("a.pdf", 0, 0, png, tmp.path / "file", clipboard)
                  .rfind("Couldn't copy the image: ", 0),
              0u);
    fs::create_directory(tmp.path / "real");
    fs::create_directory_symlink(tmp.path / "real", tmp.path / "linked");
    EXPECT_EQ(copy_image_file("a.pdf", 0, 0, png, tmp.path / "linked", clipboard),
              "Couldn't copy the image: " + (tmp.path / "linked").string() + " is not a folder");
    EXPECT_EQ(write_copied_image(tmp.path, "../x p1 img1.png", {1}).error(),
              "the file name is not valid");
    clipboard.refuse = "The native clipboard is not accessible due to being held by another party.";
    EXPECT_EQ(copy_image_file("a.pdf", 0, 0, png, tmp.path / "real", clipboard),
              "Couldn't copy the image: The native clipboard is not accessible due to being held "
              "by another party.");
    EXPECT_TRUE(fs::exists(tmp.path / "real" / "a p1 img1.png")) << "the written file stays";
    EXPECT_TRUE(clipboard.offers.empty());
}

// A letter page shown 1:1 at the origin; PDF y grows upwards.
PickPage letter_page(const std::vector<Placement>* placements, const kv::render::PageText* text) {
    PickPage page;
    page.page = 0;
    page.page_count = 1;
    page.map = {{0, 0, 612, 792}, 612, 792, 0};
    page.placements = placements;
    page.text = text;
    return page;
}

PagePointer click_at(float x, float y) {
    PagePointer p;
    p.pointer = Point{x, y};
    p.clicked = true;
    return p;
}

TEST(ImagePicking, ClicksPickTheTopmostImage) {
    const std::vector<Placement> placements{
        {{100, 400, 300, 600}, true},
        {{200, 500, 400, 700}, true},  // painted later, overlapping
        {{0, 0, 50, 50}, false},       // a form without a picture
    };
    ImagePick pick;
    const PickPage page = letter_page(&placements, nullptr);
    image_pick_step(pick, page, click_at(250, 792 - 550), true, false, false);
    EXPECT_EQ(pick.state, 1u);
    EXPECT_EQ(pick.placement, 1u);
    EXPECT_EQ(pick.rect, placements[1].box);
    const auto outline = pick_outline(pick, page);
    ASSERT_TRUE(outline);
    EXPECT_FLOAT_EQ(outline->min_y, 92);
    EXPECT_FLOAT_EQ(outline->max_x, 400);

    image_pick_step(pick, page, click_at(150, 792 - 450), true, false, false);
    EXPECT_EQ(pick.placement, 0u);
    // A double click never leaves the image picked; other tools do nothing.
    image_pick_step(pick, page, click_at(150, 792 - 450), true, false, true);
    EXPECT_EQ(pick.state, 0u);
    image_pick_step(pick, page, click_at(150, 792 - 450), false, false, false);
    EXPECT_EQ(pick.state, 0u);
    image_pick_step(pick, page, click_at(150, 792 - 450), true, false, false);
    EXPECT_EQ(pick.state, 1u);
    // The blank margin and the form clear it; a drag start too.
    image_pick_step(pick, page, click_at(20, 780), true, false, false);
    EXPECT_EQ(pick.state, 0u);
    image_pick_step(pick, page, click_at(150, 792 - 450), true, false, false);
    PagePointer drag{Point{150, 342}};
    drag.drag_started = true;
    image_pick_step(pick, page, drag, true, false, false);
    EXPECT_EQ(pick.state, 0u);

    // The copy compares the placement's box exactly.
    pick = {1, placements[1].box, 0, 1};
    EXPECT_EQ(pick_copy_decision(pick, placements), PickCopy::Copy);
    auto moved = placements;
    moved[1].box[0] += 0.5;
    EXPECT_EQ(pick_copy_decision(pick, moved), PickCopy::PageChanged);
    EXPECT_EQ(pick_copy_decision(pick, std::nullopt), PickCopy::PageChanged);
    EXPECT_EQ(pick_copy_decision(pick, std::vector<Placement>{placements[0]}),
              PickCopy::PageChanged);
    pick.state = 0;
    EXPECT_EQ(pick_copy_decision(pick, placements), PickCopy::Nothing);
}

TEST(ImagePicking, TextOverTheImageKeepsTheClick) {
    using kv::render::test::lines_of;
    // Three lines of text (page-text space, y down) around y 100..134.
    auto chars = lines_of({"Dear customer", "thank you for", "your order"}, 100, 100);
    std::vector<std::uint32_t> ids;
    std::vector<std::uint8_t> gaps(chars.size(), 0);
    for (const auto& c : chars) ids.push_back(static_cast<std::uint32_t>((c.box.y0 - 100) / 12));
    auto text = kv::render::test::page_of(chars, ids, gaps);
    text.width = 612;
    text.height = 792;
    const float on_letter_x = chars[0].box.x0 + 1, on_letter_y = chars[0].box.y0 + 1;
    const float between_lines_y = chars[0].box.y1 + 1;  // the 2-point gap between lines
    struct {
        const char* what;
        std::array<double, 4> image;  // PDF user space
        float y;
        bool picked;
    } cases[] = {
        {"scan of the whole page", {0, 0, 612, 792}, on_letter_y, false},
        {"scan, click between lines", {0, 0, 612, 792}, between_lines_y, true},
        {"letterhead of 65 % under the lines", {0, 277, 612, 792}, on_letter_y, false},
        {"logo under the lines", {90, 650, 200, 700}, on_letter_y, false},
        {"logo crossed by one line", {90, 680, 200, 700}, on_letter_y, true},
        {"wide logo, text covers less than half", {90, 600, 600, 700}, on_letter_y, true},
    };
    for (const auto& c : cases) {
        const std::vector<Placement> placements{{c.image, true}};
        const PickPage page = letter_page(&placements, &text);
        ImagePick pick;
        image_pick_step(pick, page, click_at(on_letter_x, c.y), true, false, false);
        EXPECT_EQ(pick.state, c.picked ? 1u : 0u) << c.what;
        // Without cached text the click always picks.
        ImagePick plain;
        image_pick_step(plain, letter_page(&placements, nullptr), click_at(on_letter_x, c.y), true,
                        false, false);
        EXPECT_EQ(plain.state, 1u) << c.what;
    }
}

}  // namespace
}  // namespace desktop_ui::page_tools
