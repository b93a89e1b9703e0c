// Demo interface drawing.
#include "DemoHud.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/UIGeometry.h"

using namespace eng;

// The font is loaded once and kept, while BuildUI asks the database for sprites by name on each
// run, so the database must outlive this object.
DemoHud::DemoHud(AssetDatabase& assets) : assets_(assets), font_(assets.Load<Font>("Font/Quicksand-Bold")) {}

void DemoHud::BuildUI(UIDrawList& list, glm::ivec2 size) {
    // The smaller ratio wins so that the whole frame fits: at 1500 x 1334, s is min(2, 1) = 1 and
    // left is 375, which centres it. Spare height is not split; it all ends up below the buttons.
    const float s = std::min(size.x / 750.0f, size.y / 1334.0f);
    const float left = (size.x - 750.0f * s) * 0.5f;
    // Reference-frame rectangle (origin top-left, y down) to pixels (origin bottom-left, y up).
    auto rect = [&](float x, float y, float w, float h) {
        // Lower-left corner first, then upper-right; the flip makes y + h the lower edge. At 750 x
        // 1334, rect(24, 28, 220, 76) gives (24, 1230) and (244, 1306).
        return std::pair<glm::vec2, glm::vec2>{{left + x * s, size.y - (y + h) * s}, {left + (x + w) * s, size.y - y * s}};
    };
    auto sprite = [&](const char* name) { return assets_.Load<Sprite>(std::string("Atlas/UI/") + name); };
    auto image = [&](const char* name, float x, float y, float w, float h, glm::vec4 color = glm::vec4(1)) {
        const auto sp = sprite(name);
        if (!sp) return;
        const auto [a, b] = rect(x, y, w, h);
        if (sp->HasBorder()) UIGeometry::Sliced(list, *sp, a, b, color, s);
        else UIGeometry::Simple(list, sp.get(), a, b, color);
    };
    auto text = [&](const std::string& t, float x, float y, float w, int px, glm::vec4 color, TextAlign align) {
        if (!font_) return;
        TextStyle style{int(px * s), w * s, 1.0f, align};
        const TextLayout layout = font_->Layout(t, style);
        // Zero height puts both corners at the same y, so {a.x, b.y} is simply the point (x, y) in
        // pixels.
        const auto [a, b] = rect(x, y, w, 0);
        UIGeometry::Text(list, layout, {a.x, b.y}, color);
    };
    const glm::vec4 brown{0.36f, 0.22f, 0.13f, 1};
    const glm::vec4 white{1, 1, 1, 1};

    list.BeginCanvas(10);
    // Top bar: level badge in the middle, countdown on the left, coins on the right.
    image("panel_dark", 24, 28, 220, 76, {1, 1, 1, 0.8f});
    image("clock", 30, 24, 80, 80);
    // Counts down from 165 s, shown as 02:45; the clamp holds it at 00:00 afterwards.
    const int left10 = std::max(0, 165 - int(Time::TimeSinceStart()));
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d", left10 / 60, left10 % 60);
    text(clock, 110, 42, 124, 44, white, TextAlign::Center);
    image("badge_level", 305, 8, 140, 140);
    text("12", 305, 44, 140, 56, white, TextAlign::Center);
    image("panel_dark", 506, 28, 220, 76, {1, 1, 1, 0.8f});
    image("coins", 500, 18, 92, 92);
    text("1250", 586, 42, 128, 44, white, TextAlign::Center);
    // Combo bar, half full.
    image("bar_bg", 175, 160, 400, 40);
    {
        const auto fill = sprite("bar_fill");
        if (fill) {
            const auto [a, b] = rect(175, 160, 400, 40);
            // The fill gets the background's full rectangle, so 0.55 stands for 220 of its 400
            // units.
            UIGeometry::Filled(list, fill.get(), a, b, white, FillMethod::Horizontal, FillOrigin::Left, 0.55f);
        }
    }
    text("Combo x3", 175, 206, 400, 34, brown, TextAlign::Center);

    // Prop buttons along the bottom, each with its stock.
    const std::array<const char*, 4> icons = {"icon_hammer", "icon_wand", "icon_snow", "icon_refresh"};
    const std::array<const char*, 4> buttons = {"btn_yellow", "btn_blue", "btn_blue", "btn_green"};
    for (int i = 0; i < 4; ++i) {
        // A step of 175 leaves 25 between the 150-wide buttons: x is 40, 215, 390 and 565, and the
        // last ends at 715 of 750.
        const float x = 40 + i * 175.0f, y = 1170;
        image(buttons[i], x, y, 150, 130);
        image(icons[i], x + 25, y + 10, 100, 100);
        image("badge_count", x + 110, y - 14, 52, 52);
        // Gives 3, 2, 1, 3.
        text(std::to_string(3 - i % 3), x + 110, y - 4, 52, 30, white, TextAlign::Center);
    }
}
