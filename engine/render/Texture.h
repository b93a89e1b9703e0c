// An image in memory, RGBA8 or coverage alone, with its sampling options; the GL backend uploads
// it on first use and again when Version() moves (the glyph atlas grows while text is drawn). An
// image read from a file and not changed since can let its pixels go once uploaded
// (ReleasePixels): whoever reads them afterwards gets them read from the file again, so only
// images that grow or are drawn in code keep a copy in memory.
#pragma once

#include "engine/assets/AssetDatabase.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

enum class TextureFilter { Linear, Nearest };
// Coverage8 holds one byte a pixel, the alpha of a white image: a glyph atlas needs no more, and
// takes a quarter of the memory and of the upload an RGBA copy would.
enum class TextureFormat { Rgba8, Coverage8 };
enum class TextureWrap { Clamp, Repeat };

class Texture {
public:
    Texture();
    // A texture of the given size filled with `fill`.
    Texture(int width, int height, glm::u8vec4 fill = glm::u8vec4(0));
    // A coverage texture of the given size, every pixel transparent white.
    static Texture Coverage(int width, int height);
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    Texture(Texture&&) noexcept = default;
    Texture& operator=(Texture&&) noexcept = default;

    std::string name;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    bool mipmaps = true;

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    int BytesPerPixel() const { return format_ == TextureFormat::Rgba8 ? 4 : 1; }
    // Row 0 is the top row of the image, as PNG files store it; BytesPerPixel() bytes a pixel.
    // Read from the file again after ReleasePixels.
    const std::vector<std::uint8_t>& Pixels() const;
    // Read from a file and unchanged since: its pixels can be read again instead of kept.
    bool Reloadable() const { return !source_.empty() && version_ == sourceVersion_; }
    // Drops the pixels of a reloadable image (a renderer that holds them on the GPU); nothing
    // otherwise. Width, height and options stay.
    void ReleasePixels() const;
    bool HoldsPixels() const { return !pixels_.empty(); }
    // A coverage texture reads as white with its coverage for alpha, and keeps only the alpha
    // of what is written to it.
    glm::u8vec4 Pixel(int x, int y) const;
    void SetPixel(int x, int y, glm::u8vec4 rgba);
    // Copies `source` (w x h pixels in this texture's format) into this texture with its
    // top-left corner at (x, y).
    void Blit(const std::uint8_t* source, int w, int h, int x, int y);
    void Resize(int width, int height, glm::u8vec4 fill = glm::u8vec4(0));

    // PNG (or any format stb_image reads) to RGBA8; nothing, with the reason, when it cannot be read.
    // Takes the result of a Prefetch of the same file when one was started (waiting for it).
    static std::optional<Texture> Load(const std::filesystem::path& file, std::string* error);
    // Starts decoding `file` on a worker thread, for an image the first frames need that would
    // otherwise be decoded in the middle of them; the next Load of the file takes the result. A
    // second Prefetch of a file not yet loaded does nothing. The decoded pixels are handed over as
    // they are; a process that wants the worker's pages back when they are freed maps large blocks
    // alone (MapLargeBlocksAlone, engine/core/ProcessMemory.h), as the game does.
    static void Prefetch(const std::filesystem::path& file);
    bool WritePng(const std::filesystem::path& file, std::string* error) const;

    // The magenta and black checker shown where a texture is missing, and a plain white one.
    static std::shared_ptr<const Texture> Placeholder();
    static std::shared_ptr<const Texture> White();

    std::uint64_t Id() const { return id_; }
    std::uint32_t Version() const { return version_; }
    void MarkChanged() { ++version_; }

private:
    static std::optional<Texture> Decode(const std::filesystem::path& file, std::string* error);

    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::Rgba8;
    mutable std::vector<std::uint8_t> pixels_;
    std::uint64_t id_;
    std::uint32_t version_ = 0;
    std::filesystem::path source_;  // the file it was read from, when it can be read again
    std::uint32_t sourceVersion_ = 0;
};

// "<folder>/<name>": .png or .jpg.
template <>
struct AssetTraits<Texture> {
    static std::vector<std::string> Extensions() { return {".png", ".jpg"}; }
    static std::shared_ptr<const Texture> Load(const AssetSource& source);
};

}  // namespace eng
