// One row of the leaderboard: name, rank number, avatar and background, drawn in the player's
// colours when it is the player's row. Binds its children ("name", "num", "icon") when created.
// Main thread only.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/RankInfo.h"

class UIRanking_board_Child : public eng::Component {
public:
    // The row drawn as the player, or none. Set by the settlement window's rank animation.
    static inline std::optional<RankInfo> selfRankInfo;

    struct Look {
        glm::vec4 background, name, rank;
        bool avatar;
    };
    static constexpr Look kPlayerLook{{1.0f, 0.8901961f, 0.20392157f, 1.0f},
                                      {0.8666667f, 0.3529412f, 0.0f, 1.0f},
                                      {0.18431373f, 0.3372549f, 0.6901961f, 1.0f},
                                      false};
    static constexpr Look kOtherLook{{0.24313726f, 0.23137255f, 0.5647059f, 1.0f},
                                     {0.54901963f, 0.6509804f, 0.90588236f, 1.0f},
                                     {1.0f, 1.0f, 1.0f, 1.0f},
                                     true};

    // Shows `data`, or the player when selfRankInfo has data's rank: then selfRankInfo's name in
    // the player's look; otherwise data's name, rank and avatar in the others' look.
    void RefreshInfo(const RankInfo& data, int index);
    // Shows `data` in the player's look (the floating row).
    void RefreshAniInfo(const RankInfo& data);
    // The player's look, texts unchanged.
    void ChangeBg();

    const RankInfo& rankInfo() const { return rankInfo_; }
    bool IsPlayerLook() const { return playerLook_; }
    int Index() const { return index_; }

    eng::WeakRef<eng::Text> lb_name, lb_rankID;
    eng::WeakRef<eng::Image> nd_image, bg;

protected:
    void Awake() override;

private:
    void Bind();
    void Apply(const Look& look);
    void SetTexts(const std::string& name, int rank);

    RankInfo rankInfo_;
    bool playerLook_ = false;
    bool bound_ = false;
    int index_ = -1;
};
