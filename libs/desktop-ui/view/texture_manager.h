#pragma once
// The toolkit's textures as the view's render cache holds them. The cache
// never talks to the graphics library: it uploads and frees through this
// interface, which the drawing layer implements (and tests fake). An image
// larger than the largest texture the graphics library accepts is uploaded as
// several textures, each covering one rectangle of it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace desktop_ui::view {

using TextureId = std::uint64_t;

class TextureManager {
  public:
    virtual ~TextureManager() = default;
    // Longest side one texture may have, in pixels (at least 1).
    virtual std::uint32_t max_texture_side() const = 0;
    // Uploads `width` × `height` RGBA pixels whose rows lie `row_pixels`
    // apart; none when the upload failed. `name` is for diagnostics.
    virtual std::optional<TextureId> create_texture(std::string_view name,
                                                    const std::uint32_t* pixels,
                                                    std::uint32_t width, std::uint32_t height,
                                                    std::uint32_t row_pixels) = 0;
    // Frees a texture. Implementations must accept this from any thread.
    virtual void free_texture(TextureId id) = 0;
};

// One texture covering a rectangle of an image, in image pixels.
struct TexturePiece {
    TextureId id = 0;
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
};

// An uploaded image: one or more textures that are freed when it is dropped.
class ViewTexture {
  public:
    ViewTexture() = default;
    ViewTexture(ViewTexture&& other) noexcept;
    ViewTexture& operator=(ViewTexture&& other) noexcept;
    ViewTexture(const ViewTexture&) = delete;
    ViewTexture& operator=(const ViewTexture&) = delete;
    ~ViewTexture();

    // Uploads `pixels` (width × height values), split into pieces of at most
    // the manager's largest side. None when a piece fails to upload (the
    // pieces already made are freed).
    static std::optional<ViewTexture> upload(std::shared_ptr<TextureManager> manager,
                                             std::string_view name,
                                             const std::vector<std::uint32_t>& pixels,
                                             std::uint32_t width, std::uint32_t height);

    const std::vector<TexturePiece>& pieces() const { return pieces_; }
    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    bool empty() const { return pieces_.empty(); }
    // Frees the textures now.
    void reset();

  private:
    std::shared_ptr<TextureManager> manager_;
    std::vector<TexturePiece> pieces_;
    std::uint32_t width_ = 0, height_ = 0;
};

}  // namespace desktop_ui::view
