// Where the praise word ("Super!", "Great!"...) may pop up: at the triple it praises, moved just
// clear of the counters it would otherwise cover (the collectors' count panels and the totals at
// the top of the screen). Screen pixels, origin bottom-left. Main thread.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class LevelCtrlView;

struct PraiseRect {
    glm::vec2 min{0.0f}, max{0.0f};
    bool Overlaps(const PraiseRect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

class PraisePlacement {
public:
    // The space the word takes around its start point over its whole rise, in interface units
    // (the "UI/GoldEffect" template's box and ShowEffectComponent's rise).
    static constexpr float kHalfWidth = 150.0f;
    static constexpr float kBelow = 45.0f;
    static constexpr float kAbove = 45.0f + 100.0f;

    // The word's footprint for a start point, at `pixelsPerUnit` screen pixels per interface unit.
    static PraiseRect Footprint(glm::vec2 at, float pixelsPerUnit);
    // `at` moved up or down (whichever is shorter and stays on the screen) until the footprint
    // covers none of `keepClear`, and sideways into the screen; unchanged when nothing is covered.
    static glm::vec3 Place(glm::vec3 at, const std::vector<PraiseRect>& keepClear,
                           glm::vec2 screen, float pixelsPerUnit);
    // The counters of the level on the screen now: each collector's count panel (through the
    // level camera) and the totals and clock of the interface (through the interface camera).
    static std::vector<PraiseRect> Counters(const LevelCtrlView* level);
};
