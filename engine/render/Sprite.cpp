// Shelf packing of atlas images. Edge pixels are repeated into the padding so linear filtering at
// a sprite's edge does not pick up its neighbour.
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

struct Placement {
    int x = 0, y = 0;
};

// Places sorted rects on shelves in a width x height area; false when they do not all fit.
bool Shelve(const std::vector<const SpriteAtlas::Source*>& order, int width, int height, int padding,
            std::vector<Placement>& out) {
    out.assign(order.size(), {});
    int x = padding, y = padding, shelf = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int w = order[i]->image.Width(), h = order[i]->image.Height();
        if (w + 2 * padding > width) return false;
        if (x + w + padding > width) {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        if (y + h + padding > height) return false;
        out[i] = {x, y};
        x += w + padding;
        shelf = std::max(shelf, h);
    }
    return true;
}

void Bleed(Texture& atlas, int x, int y, int w, int h, int padding) {
    for (int p = 1; p <= padding; ++p) {
        for (int i = 0; i < w; ++i) {
            atlas.SetPixel(x + i, y - p, atlas.Pixel(x + i, y));
            atlas.SetPixel(x + i, y + h - 1 + p, atlas.Pixel(x + i, y + h - 1));
        }
        for (int j = -p; j < h + p; ++j) {
            atlas.SetPixel(x - p, y + j, atlas.Pixel(x, std::clamp(y + j, y, y + h - 1)));
            atlas.SetPixel(x + w - 1 + p, y + j, atlas.Pixel(x + w - 1, std::clamp(y + j, y, y + h - 1)));
        }
    }
}

}  // namespace

SpriteAtlas SpriteAtlas::Pack(std::string name, std::vector<Source> sources, int maxSize, int padding,
                              std::string* error) {
    SpriteAtlas atlas;
    atlas.name_ = std::move(name);
    padding = std::max(0, padding);
    std::vector<const Source*> order;
    std::string skipped;
    for (const auto& s : sources) {
        if (s.image.Width() <= 0 || s.image.Height() <= 0 || s.image.Width() + 2 * padding > maxSize ||
            s.image.Height() + 2 * padding > maxSize) {
            skipped += (skipped.empty() ? "" : ", ") + s.name;
            continue;
        }
        order.push_back(&s);
    }
    std::stable_sort(order.begin(), order.end(), [](const Source* a, const Source* b) {
        return a->image.Height() > b->image.Height();
    });

    long long area = 0;
    for (const auto* s : order) area += (long long)(s->image.Width() + padding) * (s->image.Height() + padding);
    int width = NextPowerOfTwo(std::max(64, int(std::sqrt(double(area)))));
    width = std::min(width, maxSize);
    // Half-height first when the area allows: a square one size up would be mostly padding, and
    // every texel of it is filled, uploaded and kept in memory.
    int height = (long long)width * width / 2 >= area && width >= 128 ? width / 2 : width;
    std::vector<Placement> places;
    while (!Shelve(order, width, height, padding, places)) {
        if (height < maxSize) height *= 2;
        else if (width < maxSize) width *= 2, height = width;
        else break;
    }
    if (!Shelve(order, width, height, padding, places)) {
        // Too much for one texture: keep the largest ones that fit, report the rest.
        while (!order.empty() && !Shelve(order, width, height, padding, places)) {
            skipped += (skipped.empty() ? "" : ", ") + order.back()->name;
            order.pop_back();
        }
    }
    auto texture = std::make_shared<Texture>(width, height);
    texture->name = atlas.name_;
    texture->mipmaps = false;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Source& s = *order[i];
        const auto [x, y] = places[i];
        texture->Blit(s.image.Pixels().data(), s.image.Width(), s.image.Height(), x, y);
        Bleed(*texture, x, y, s.image.Width(), s.image.Height(), padding);
    }
    atlas.texture_ = texture;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Source& s = *order[i];
        auto sprite = std::make_shared<Sprite>();
        sprite->name = s.name;
        sprite->texture = texture;
        sprite->rect = {places[i].x, places[i].y, s.image.Width(), s.image.Height()};
        sprite->uv = {float(places[i].x) / width, float(places[i].y) / height,
                      float(places[i].x + s.image.Width()) / width, float(places[i].y + s.image.Height()) / height};
        sprite->border = s.border;
        sprite->pivot = s.pivot;
        atlas.sprites_[s.name] = std::move(sprite);
    }
    if (!skipped.empty() && error) *error = "atlas " + atlas.name_ + ": left out (too large): " + skipped;
    return atlas;
}

std::shared_ptr<const Sprite> SpriteAtlas::Find(std::string_view sprite) const {
    const auto it = sprites_.find(sprite);
    return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : sprites_) names.push_back(name);
    return names;
}

}  // namespace eng
