// Shelf packing of atlas images. Edge pixels are repeated into the padding so linear filtering at
// a sprite's edge does not pick up its neighbour.
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace eng {
namespace {

// Packs images into one texture and describes each as a sprite, or wraps a page that is already
// packed. Pack sorts the images tallest first, looks for a page size by running Shelve repeatedly,
// then blits each image, repeats its edges with Bleed and derives texture coordinates from the
// final page size. FromPage skips the packing and takes the given rectangles as they are. Both
// fill the name-to-sprite map that Find, Names and PageListing read.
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
    // Starts afresh on each call, so a failed attempt leaves nothing behind for the next; after a
    // false return the entries are only partly filled.
    out.assign(order.size(), {});
    int x = padding, y = padding, shelf = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int w = order[i]->image.Width(), h = order[i]->image.Height();
        // Wider than a whole shelf: a new shelf would not help, so the attempt ends here.
        if (w + 2 * padding > width) return false;
        // Opens a new shelf below the tallest image of this one. With width 64 and padding 2, two
        // 30 x 20 images do not share a shelf: the second would start at x = 34 and need 66, so it
        // goes to (2, 24).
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

// Works outwards one ring at a time, reading the edge pixels from the atlas itself, so the image
// must already be blitted at (x, y).
void Bleed(Texture& atlas, int x, int y, int w, int h, int padding) {
    for (int p = 1; p <= padding; ++p) {
        for (int i = 0; i < w; ++i) {
            atlas.SetPixel(x + i, y - p, atlas.Pixel(x + i, y));
            atlas.SetPixel(x + i, y + h - 1 + p, atlas.Pixel(x + i, y + h - 1));
        }
        // The columns run p pixels past both ends and clamp the row they read, which fills the
        // corners with the image's corner pixels.
        for (int j = -p; j < h + p; ++j) {
            atlas.SetPixel(x - p, y + j, atlas.Pixel(x, std::clamp(y + j, y, y + h - 1)));
            atlas.SetPixel(x + w - 1 + p, y + j, atlas.Pixel(x + w - 1, std::clamp(y + j, y, y + h - 1)));
        }
    }
}

}  // namespace

SpriteAtlas SpriteAtlas::Pack(std::string name, std::vector<Source> sources, int maxSize, int padding,
                              std::string* error, bool tightPage) {
    SpriteAtlas atlas;
    atlas.name_ = std::move(name);
    padding = std::max(0, padding);
    // Holds pointers into `sources`, which must stay unmodified until the sprites are built.
    std::vector<const Source*> order;
    std::string skipped;
    for (const auto& s : sources) {
        // Drops images that could not fit even alone. With maxSize 4096 and padding 2, the largest
        // side accepted is 4092.
        if (s.image.Width() <= 0 || s.image.Height() <= 0 || s.image.Width() + 2 * padding > maxSize ||
            s.image.Height() + 2 * padding > maxSize) {
            skipped += (skipped.empty() ? "" : ", ") + s.name;
            continue;
        }
        order.push_back(&s);
    }
    // Tallest first wastes little shelf height. The stable sort keeps equal heights in source
    // order, so the same input gives the same page.
    std::stable_sort(order.begin(), order.end(), [](const Source* a, const Source* b) {
        return a->image.Height() > b->image.Height();
    });

    long long area = 0;
    for (const auto* s : order) area += (long long)(s->image.Width() + padding) * (s->image.Height() + padding);
    // The first guess is a square that holds the padded area. An area of 20000 has a root of about
    // 141, so the width is 256; half of 256 x 256 is 32768, which is enough, so the height starts
    // at 128.
    int width = NextPowerOfTwo(std::max(64, int(std::sqrt(double(area)))));
    width = std::min(width, maxSize);
    // Half-height first when the area allows: a square one size up would be mostly padding, and
    // every texel of it is filled, uploaded and kept in memory.
    int height = (long long)width * width / 2 >= area && width >= 128 ? width / 2 : width;
    std::vector<Placement> places;
    // Enough area does not guarantee that the shelves fit, so the page grows: height doubles
    // first, and once it reaches the limit the width doubles and the height restarts from it.
    while (!Shelve(order, width, height, padding, places)) {
        if (height < maxSize) height *= 2;
        else if (width < maxSize) width *= 2, height = width;
        else break;
    }
    // Tries each width with the full height available, then cuts the page to what was used. Only a
    // strictly smaller area replaces the best so far, so a tie keeps the earlier choice.
    if (tightPage && Shelve(order, width, height, padding, places)) {
        long long best = (long long)width * height;
        for (int w = 64; w <= maxSize; w *= 2) {
            std::vector<Placement> trial;
            if (!Shelve(order, w, maxSize, padding, trial)) continue;
            int used = padding;
            for (std::size_t i = 0; i < order.size(); ++i) used = std::max(used, trial[i].y + order[i]->image.Height() + padding);
            // Rounds the height up to a multiple of four: 130 becomes 132.
            used = (used + 3) / 4 * 4;
            if ((long long)w * used < best) {
                best = (long long)w * used;
                width = w;
                height = used;
                places = std::move(trial);
            }
        }
    }
    // Lays out the chosen size once more, and fails only when even the largest page was too small.
    // Dropping from the back removes the shortest images first.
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
        // Blit comes before Bleed, which copies the edges from the page.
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
        // Uses the final page size: an image 30 wide at x = 2 on a page 64 wide spans u from
        // 0.03125 to 0.5.
        sprite->uv = {float(places[i].x) / width, float(places[i].y) / height,
                      float(places[i].x + s.image.Width()) / width, float(places[i].y + s.image.Height()) / height};
        sprite->border = s.border;
        sprite->pivot = s.pivot;
        // A repeated name replaces the earlier sprite, though both images stay in the page.
        atlas.sprites_[s.name] = std::move(sprite);
    }
    // Left-out images do not fail the call: the atlas is returned with the rest, and `error` is
    // untouched when nothing was skipped.
    if (!skipped.empty() && error) *error = "atlas " + atlas.name_ + ": left out (too large): " + skipped;
    return atlas;
}

// `page` must not be null. Each sprite's texture and uv are overwritten here from the page and its
// rect.
SpriteAtlas SpriteAtlas::FromPage(std::string name, std::shared_ptr<const Texture> page, std::vector<Sprite> sprites) {
    SpriteAtlas atlas;
    atlas.name_ = std::move(name);
    atlas.texture_ = page;
    // The minimum of 1 keeps an empty page from dividing by zero.
    const glm::vec2 size = glm::max(glm::vec2(page->Width(), page->Height()), glm::vec2(1.0f));
    for (Sprite& s : sprites) {
        auto sprite = std::make_shared<Sprite>(std::move(s));
        sprite->texture = page;
        const glm::vec4 r(sprite->rect);
        sprite->uv = {r.x / size.x, r.y / size.y, (r.x + r.z) / size.x, (r.y + r.w) / size.y};
        atlas.sprites_[sprite->name] = std::move(sprite);
    }
    return atlas;
}

// Border and pivot are written only when they differ from zero and (0.5, 0.5), so a reader must
// supply those defaults.
nlohmann::json SpriteAtlas::PageListing(const std::string& pageFile) const {
    nlohmann::json sprites = nlohmann::json::object();
    for (const auto& [name, s] : sprites_) {
        nlohmann::json e;
        e["rect"] = {s->rect.x, s->rect.y, s->rect.z, s->rect.w};
        if (s->HasBorder()) e["border"] = {s->border.x, s->border.y, s->border.z, s->border.w};
        if (s->pivot != glm::vec2(0.5f)) e["pivot"] = {s->pivot.x, s->pivot.y};
        sprites[name] = std::move(e);
    }
    return {{"page", pageFile}, {"size", {texture_ ? texture_->Width() : 0, texture_ ? texture_->Height() : 0}},
            {"sprites", std::move(sprites)}};
}

// The map's transparent comparator looks up the string_view without building a string; an unknown
// name gives null.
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
