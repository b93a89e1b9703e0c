// Texture storage, PNG reading and writing through stb (the one place its implementation lives).
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/core/FilePrefetches.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
// Holds images in memory as RGBA or single-byte coverage, and reads and writes them as PNG. Load
// takes a result that Prefetch started, or decodes at once; both go through Decode, which
// remembers the source file. ReleasePixels can then drop the memory of a reloadable texture, and
// Pixels reads the file again on demand, so code touching pixels_ calls Pixels first. Edits end in
// MarkChanged. Ids come from an atomic counter because prefetched textures are constructed off the
// calling thread.
std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// Carries the error text along with the result, since the Load that reports a failure runs later
// than the decode.
struct Decoded {
    std::optional<Texture> texture;
    std::string error;
};

// Built on first use and shared by Prefetch and Load, so one finds what the other started.
FilePrefetches<Decoded>& Prefetches() {
    static FilePrefetches<Decoded> prefetches;
    return prefetches;
}

}  // namespace

Texture::Texture() : id_(NextTextureId()) {}

Texture::Texture(int width, int height, glm::u8vec4 fill) : id_(NextTextureId()) { Resize(width, height, fill); }

// The format must be set before Resize, which reads it to size the storage: 256 x 256 takes 65536
// bytes here instead of 262144.
Texture Texture::Coverage(int width, int height) {
    Texture t;
    t.format_ = TextureFormat::Coverage8;
    t.Resize(width, height);
    return t;
}

// Goes through Pixels(), so copying a released texture reads its file again. The copy gets its own
// id, and keeps the source path only while the original can still be reloaded from it.
Texture::Texture(const Texture& other)
    : name(other.name),
      filter(other.filter),
      wrap(other.wrap),
      mipmaps(other.mipmaps),
      width_(other.width_),
      height_(other.height_),
      format_(other.format_),
      pixels_(other.Pixels()),
      id_(NextTextureId()),
      source_(other.Reloadable() ? other.source_ : std::filesystem::path()) {}

// Keeps this texture's own id, unlike the copy constructor.
Texture& Texture::operator=(const Texture& other) {
    if (this != &other) {
        name = other.name;
        filter = other.filter;
        wrap = other.wrap;
        mipmaps = other.mipmaps;
        width_ = other.width_;
        height_ = other.height_;
        format_ = other.format_;
        pixels_ = other.Pixels();
        source_ = other.Reloadable() ? other.source_ : std::filesystem::path();
        MarkChanged();
        // Taken after MarkChanged so that the copy starts with both versions equal.
        sourceVersion_ = version_;
    }
    return *this;
}

// A size mismatch is the sign that the pixels were released. Although const, the call may then
// read the file and refill pixels_; a reference it returned earlier does not survive
// ReleasePixels.
const std::vector<std::uint8_t>& Texture::Pixels() const {
    const std::size_t bytes = std::size_t(width_) * height_ * BytesPerPixel();
    if (pixels_.size() == bytes) return pixels_;
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = source_.empty() ? nullptr : stbi_load(source_.string().c_str(), &w, &h, &channels, 4);
    if (data && w == width_ && h == height_) {
        pixels_.assign(data, data + bytes);
    } else {
        // The file went or changed under the running game: a visible magenta, not garbage.
        Log::Error("Texture " + source_.string() + ": cannot be read again (" +
                   (data ? "its size changed" : std::string(stbi_failure_reason() ? stbi_failure_reason() : "missing")) + ")");
        // The filler has the expected size, so later calls return it without trying the file or
        // logging again until the pixels are released once more.
        pixels_.resize(bytes);
        if (format_ == TextureFormat::Coverage8) std::fill(pixels_.begin(), pixels_.end(), std::uint8_t(255));
        else
            for (std::size_t i = 0; i < bytes; i += 4) pixels_[i] = pixels_[i + 2] = pixels_[i + 3] = 255;
    }
    if (data) stbi_image_free(data);
    return pixels_;
}

void Texture::ReleasePixels() const {
    if (!Reloadable()) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(pixels_);
}

// Outside the image the result is transparent black. Coverage reads as white with the stored byte
// as alpha.
glm::u8vec4 Texture::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::u8vec4(0);
    const std::size_t at = std::size_t(y) * width_ + x;
    if (format_ == TextureFormat::Coverage8) return {255, 255, 255, Pixels()[at]};
    const auto* p = &Pixels()[at * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixel(int x, int y, glm::u8vec4 rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Brings released pixels back before the write; without it the index below would run past an
    // empty vector.
    Pixels();
    const std::size_t at = std::size_t(y) * width_ + x;
    if (format_ == TextureFormat::Coverage8) {
        pixels_[at] = rgba.a;
    } else {
        auto* p = &pixels_[at * 4];
        p[0] = rgba.r, p[1] = rgba.g, p[2] = rgba.b, p[3] = rgba.a;
    }
    MarkChanged();
}

// `source` must be tightly packed, w pixels a row, in this texture's own format. Parts outside the
// texture are clipped: with x = -3 and w = 10 on a texture 100 wide, columns 0 to 6 are written,
// starting from the fourth pixel of each source row.
void Texture::Blit(const std::uint8_t* source, int w, int h, int x, int y) {
    Pixels();
    const std::size_t bpp = std::size_t(BytesPerPixel());
    for (int row = 0; row < h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= height_) continue;
        const int x0 = std::max(0, x), x1 = std::min(width_, x + w);
        if (x1 <= x0) continue;
        std::memcpy(&pixels_[(std::size_t(ty) * width_ + x0) * bpp], source + (std::size_t(row) * w + (x0 - x)) * bpp,
                    std::size_t(x1 - x0) * bpp);
    }
    MarkChanged();
}

// Discards the old contents. Negative sizes become 0, and a coverage texture uses only the fill's
// alpha.
void Texture::Resize(int width, int height, glm::u8vec4 fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    if (format_ == TextureFormat::Coverage8) {
        pixels_.assign(std::size_t(width_) * height_, fill.a);
        MarkChanged();
        return;
    }
    const std::size_t bytes = std::size_t(width_) * height_ * 4;
    if (fill == glm::u8vec4(0)) {
        pixels_.assign(bytes, 0);
    } else {
        // Whole pixels at a time: a per-byte loop over a large atlas showed up at start-up.
        pixels_.resize(bytes);
        std::uint32_t pattern;
        // memcpy keeps the bytes in r, g, b, a order on any endianness and needs no alignment.
        std::memcpy(&pattern, &fill, sizeof pattern);
        for (std::size_t i = 0; i < bytes; i += 4) std::memcpy(&pixels_[i], &pattern, 4);
    }
    MarkChanged();
}

void Texture::Prefetch(const std::filesystem::path& file) {
    // Captures the path by value, as the decode may outlive the caller's reference.
    Prefetches().Start(file, [file] {
        Decoded d;
        d.texture = Decode(file, &d.error);
        return d;
    });
}

std::optional<Texture> Texture::Load(const std::filesystem::path& file, std::string* error) {
    // A prefetched failure is reported as the result; the file is not tried a second time here.
    if (auto prefetched = Prefetches().Take(file)) {
        if (!prefetched->texture && error) *error = prefetched->error;
        // The explicit move is needed: returning a member would otherwise copy the texture, with
        // all its pixels and a new id.
        return std::move(prefetched->texture);
    }
    return Decode(file, error);
}

std::optional<Texture> Texture::Decode(const std::filesystem::path& file, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes stb expand grey or RGB files, so the pixels are RGBA whatever
    // the file holds.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = file.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read");
        return std::nullopt;
    }
    Texture t;
    t.width_ = w;
    t.height_ = h;
    t.pixels_.assign(data, data + std::size_t(w) * h * 4);
    stbi_image_free(data);
    t.name = file.stem().string();
    t.source_ = file;
    // Marks the pixels as matching the file at this version.
    t.sourceVersion_ = t.version_;
    return t;
}

bool Texture::WritePng(const std::filesystem::path& file, std::string* error) const {
    if (width_ <= 0 || height_ <= 0) {
        if (error) *error = file.string() + ": empty image";
        return false;
    }
    std::error_code ec;
    // A failure here is not reported on its own; the write below then fails and sets `error`.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::vector<std::uint8_t> rgba;
    if (format_ == TextureFormat::Coverage8) {
        // PNG output is RGBA, so coverage is spread over white: a byte of 128 becomes (255, 255,
        // 255, 128).
        rgba.assign(std::size_t(width_) * height_ * 4, 255);
        const auto& coverage = Pixels();
        for (std::size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
    }
    // `rgba` is empty only for RGBA textures, whose pixels are written without a copy.
    const std::uint8_t* data = rgba.empty() ? Pixels().data() : rgba.data();
    if (!stbi_write_png(file.string().c_str(), width_, height_, 4, data, width_ * 4)) {
        if (error) *error = file.string() + ": cannot write the PNG";
        return false;
    }
    return true;
}

// Built on the first call and shared afterwards. Cells are two pixels wide: (2, 0) sums to 1 and
// is magenta, (2, 2) sums to 2 and is dark.
std::shared_ptr<const Texture> Texture::Placeholder() {
    static const std::shared_ptr<const Texture> checker = [] {
        auto t = std::make_shared<Texture>(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                t->SetPixel(x, y, ((x / 2 + y / 2) % 2) ? glm::u8vec4(255, 0, 255, 255) : glm::u8vec4(20, 20, 20, 255));
        t->name = "placeholder";
        t->filter = TextureFilter::Nearest;
        t->wrap = TextureWrap::Repeat;
        t->mipmaps = false;
        return t;
    }();
    return checker;
}

std::shared_ptr<const Texture> Texture::White() {
    static const std::shared_ptr<const Texture> white = [] {
        auto t = std::make_shared<Texture>(4, 4, glm::u8vec4(255));
        t->name = "white";
        // Every texel is the same, so nearest draws what linear would; a software rasterizer
        // samples every slot of an interface batch for every pixel, and a nearest lookup is the
        // cheapest of them (the interface pass 10-15% faster with windows open on llvmpipe).
        t->filter = TextureFilter::Nearest;
        t->mipmaps = false;
        return t;
    }();
    return white;
}

}  // namespace eng
