#include "ui-imgui/view/frame_textures.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace ui_imgui {
namespace {

class FakeHost : public TextureHost {
  public:
    ImTextureID create_texture(const std::uint32_t* pixels, int width, int height) override {
        last_pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
        return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(++made));
    }
    void destroy_texture(ImTextureID texture) override {
        destroyed.insert(reinterpret_cast<std::uintptr_t>(texture));
    }
    int made = 0;
    std::vector<std::uint32_t> last_pixels;
    std::set<std::uintptr_t> destroyed;
};

TEST(HostTextureManagerTest, PacksRowsAndFreesOnTheInterfaceThread) {
    FakeHost host;
    HostTextureManager manager(host);
    const std::uint32_t pixels[] = {1, 2, 9, 3, 4, 9};  // 2 × 2 in rows of 3
    auto id = manager.create_texture("page", pixels, 2, 2, 3);
    ASSERT_TRUE(id);
    EXPECT_EQ(host.last_pixels, (std::vector<std::uint32_t>{1, 2, 3, 4}));
    EXPECT_FALSE(
        manager.create_texture("huge", pixels, kHostTextureSide + 1, 1, kHostTextureSide + 1));

    std::thread([&] { manager.free_texture(*id); }).join();
    EXPECT_TRUE(host.destroyed.empty()) << "not destroyed off the interface thread";
    manager.flush_frees();
    EXPECT_EQ(host.destroyed, (std::set<std::uintptr_t>{*id}));
}

}  // namespace
}  // namespace ui_imgui
