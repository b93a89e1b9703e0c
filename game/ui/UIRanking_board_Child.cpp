// A leaderboard row.
#include "game/ui/UIRanking_board_Child.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "game/tables/RefSpriteConfig.h"
#include "game/util/Util.h"

// Fills one leaderboard row in one of two fixed looks. The public drawing methods call Bind first,
// so a row can be filled before Awake has run, and the flag makes repeated calls cheap. SetTexts
// writes the words and Apply sets the colours and the avatar's visibility.
void UIRanking_board_Child::Awake() {
    Bind();
}

void UIRanking_board_Child::Bind() {
    if (bound_) return;
    // Set before the lookups, so a child that is missing now is not searched for again.
    bound_ = true;
    lb_name = Util::GetChildControl<eng::Text>(&gameObject(), "name");
    lb_rankID = Util::GetChildControl<eng::Text>(&gameObject(), "num");
    nd_image = Util::GetChildControl<eng::Image>(&gameObject(), "icon");
    bg = gameObject().GetComponent<eng::Image>();
}

void UIRanking_board_Child::SetTexts(const std::string& name, int rank) {
    // Only the player's own row ("You") has a row in the language table; the names show as they
    // are.
    if (eng::Text* t = lb_name.Get()) Util::SetText(t, name);
    if (eng::Text* t = lb_rankID.Get()) t->SetText(std::to_string(rank));
}

void UIRanking_board_Child::Apply(const Look& look) {
    // The avatar flag also tells the looks apart: only the player's look hides it.
    playerLook_ = !look.avatar;
    if (eng::Image* image = bg.Get()) image->SetColor(look.background);
    if (eng::Text* t = lb_name.Get()) t->SetColor(look.name);
    if (eng::Text* t = lb_rankID.Get()) t->SetColor(look.rank);
    // Set both ways, so a row reused for another player gets its avatar back.
    if (eng::Image* avatar = nd_image.Get()) avatar->gameObject().SetActive(look.avatar);
}

void UIRanking_board_Child::RefreshInfo(const RankInfo& data, int index) {
    Bind();
    rankInfo_ = data;
    index_ = index;
    // The match is by rank alone. If the player holds rank 5, the data for rank 5 is covered by
    // the player's name, though rankInfo() still returns that data.
    if (selfRankInfo && data.rankID == selfRankInfo->rankID) {
        SetTexts(selfRankInfo->rankName, selfRankInfo->rankID);
        Apply(kPlayerLook);
        return;
    }
    SetTexts(data.rankName, data.rankID);
    Apply(kOtherLook);
    // The sprite key is built from the image number: 3 looks up "Player_Head_3". Without a row the
    // previous avatar stays.
    const auto row = RefSpriteConfig::GetRef("Player_Head_" + std::to_string(data.playerImageID));
    if (row) Util::SetSprite(nd_image.Get(), row->ImageSprite, "UI");
}

// Ignores selfRankInfo and leaves the stored index unchanged.
void UIRanking_board_Child::RefreshAniInfo(const RankInfo& data) {
    Bind();
    rankInfo_ = data;
    SetTexts(data.rankName, data.rankID);
    Apply(kPlayerLook);
}

void UIRanking_board_Child::ChangeBg() {
    Bind();
    Apply(kPlayerLook);
}
