// The demo's interface layer: level badge, countdown, coins, the combo bar and the four prop
// buttons, drawn straight into the UI draw list from the "UI" atlas and the UI font. Laid out in
// the 750 x 1334 reference frame and scaled to the screen.
#pragma once

#include <memory>

#include "engine/render/Font.h"
#include "engine/render/UIDrawSource.h"

namespace eng {
class AssetDatabase;
}

class DemoHud final : public eng::UIDrawSource {
public:
    explicit DemoHud(eng::AssetDatabase& assets);
    void BuildUI(eng::UIDrawList& list, glm::ivec2 size) override;

private:
    eng::AssetDatabase& assets_;
    std::shared_ptr<const eng::Font> font_;
};
