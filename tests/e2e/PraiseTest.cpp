// The praise word of a triple next to a collector: it rises clear of the collector's count panel
// and of the totals at the top, whatever drawer it praises.
#include <gtest/gtest.h>

#include "GameSession.h"
#include "engine/ui/RectTransform.h"
#include "game/scene/LevelSceneHooks.h"
#include "game/scene/OneBoxCtrlView.h"
#include "game/scene/PraisePlacement.h"
#include "game/tables/RefDataMgr.h"
#include "game/tables/RefLevelConfig.h"
#include "game/ui/MainWindow.h"
#include "game/ui/UIRootTwoD.h"

namespace {

int FirstLevelWithCollectors() {
    RefDataMgr::Instance().InitBasic();
    int first = 0;
    for (const auto& [level, row] : RefLevelConfig::cacheMap)
        if (row->OneBoxCounnt > 0 && row->LevelType == LevelType::Normal && (first == 0 || level < first))
            first = level;
    return first;
}

}  // namespace

class PraiseTest : public GameSession {};

TEST_F(PraiseTest, RisesClearOfTheCollectorsCountsAndTheTotals) {
    const int level = FirstLevelWithCollectors();
    ASSERT_GT(level, 0);
    Boot(level);
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 12.0f));
    const std::vector<PraiseRect> counters = PraisePlacement::Counters(&View());
    ASSERT_GT(counters.size(), View().oneBoxComponents.size()) << "collectors and totals";
    const eng::Camera* ui = UIRootTwoD::Instance()->UICamera.Get();
    for (const PraiseRect& counter : counters) {
        // A triple right on the counter.
        const glm::vec2 at = (counter.min + counter.max) * 0.5f;
        LevelSceneHooks::Instance().ShowEffect(glm::vec3(at, 0.0f));
        eng::GameObject* word = nullptr;
        for (int frame = 0; frame < 45; ++frame) {  // its whole rise
            Frame();
            word = MainWindow::Instance()->gameObject().Find("GoldEffect(Clone)");
            ASSERT_TRUE(word);
            PraiseRect shown{glm::vec2(1e9f), glm::vec2(-1e9f)};
            for (const glm::vec3& c : eng::RectTransform::Of(&word->transform())->GetWorldCorners()) {
                const glm::vec2 p = eng::RectTransform::WorldToScreenPoint(ui, c);
                shown.min = glm::min(shown.min, p);
                shown.max = glm::max(shown.max, p);
            }
            for (const PraiseRect& other : counters)
                EXPECT_FALSE(shown.Overlaps(other)) << "over a counter at frame " << frame;
        }
        Seconds(0.5f);  // faded and back in the pool
    }
}
