// Fades on the real UI components: a canvas group and an image, as the windows use them.
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace {

class UiFade : public tween_test::TweenFixture {};

TEST_F(UiFade, CanvasGroupAndImageFadeOnUnscaledTime) {
    eng::GameObject& window = scene.CreateObject("Win_Main");
    auto& group = window.AddComponent<eng::CanvasGroup>();
    group.SetAlpha(0.0f);
    eng::GameObject& icon = scene.CreateObject("icon", &window);
    auto& image = icon.AddComponent<eng::Image>();
    bool opened = false;
    eng::Tweens::Fade(group, 1.0f, 0.3f).SetUnscaled().OnComplete([&] { opened = true; });
    eng::Tweens::Fade(image, 0.25f, 0.3f).SetEase(eng::Ease::Linear).SetUnscaled();
    Tick(3, 0.0f, 0.1f);
    EXPECT_TRUE(opened);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
    EXPECT_NEAR(image.Color().a, 0.25f, 1e-6f);
}

}  // namespace
