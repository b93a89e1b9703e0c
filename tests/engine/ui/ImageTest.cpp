// Images as the canvas draws them on screen: fills cover their share of the rectangle where the
// origin says, sliced sprites keep their borders, native size follows the sprite.
#include <gtest/gtest.h>

#include "tests/engine/ui/UIScene.h"

namespace eng {
namespace {

using testing::Centered;

float Area(const UIQuad& q) {
    float a = 0;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p = q.v[i].position, n = q.v[(i + 1) % 4].position;
        a += p.x * n.y - n.x * p.y;
    }
    return a * 0.5f;
}

struct Drawn {
    float area = 0;
    glm::vec2 min{1e9f}, max{-1e9f};
    std::size_t quads = 0;
};

class ImageTest : public testing::UIScene {
protected:
    void SetUp() override {
        // Twice the reference: every interface unit is two pixels.
        screen = {1500, 2668};
        UIScene::SetUp();
        canvas = &MakeCanvas("ui");
        sprite->texture = std::make_shared<const Texture>(64, 64);
        sprite->rect = {0, 0, 40, 20};
        sprite->uv = {0.0f, 0.0f, 40.0f / 64.0f, 20.0f / 64.0f};
        sprite->border = {10, 5, 10, 5};
    }
    Drawn DrawImage(Image& image) {
        UIDrawList list;
        canvas->Rebuild(screen, &list);
        Drawn d;
        for (const auto& c : list.Canvases())
            for (const UIQuad& q : c.quads) {
                if (q.texture != image.GetSprite()->texture) continue;
                ++d.quads;
                d.area += Area(q);
                for (const UIVertex& v : q.v)
                    d.min = glm::min(d.min, v.position), d.max = glm::max(d.max, v.position);
            }
        return d;
    }
    Image& SpriteImage(ImageType type) {
        Image& image = MakeImage("image", canvas->gameObject(), Centered({0, 0}, {100, 50}));
        image.SetSprite(sprite);
        image.SetType(type);
        return image;
    }

    Canvas* canvas = nullptr;
    std::shared_ptr<Sprite> sprite = std::make_shared<Sprite>();
};

// The image's screen rectangle: 100 x 50 units at the centre = 200 x 100 pixels about (750, 1334).
constexpr glm::vec2 kMin{650, 1284}, kMax{850, 1384};
constexpr float kArea = 200.0f * 100.0f;

TEST_F(ImageTest, AHalfFilledHorizontalImageCoversTheHalfOnItsOriginsSide) {
    Image& image = SpriteImage(ImageType::Filled);
    image.SetFillMethod(FillMethod::Horizontal);
    image.SetFillOrigin(FillOrigin::Left);
    image.SetFillAmount(0.5f);
    Drawn d = DrawImage(image);
    EXPECT_FLOAT_EQ(d.area, kArea / 2);
    EXPECT_EQ(d.min, kMin);
    EXPECT_EQ(d.max, glm::vec2(750, kMax.y));

    image.SetFillOrigin(FillOrigin::Right);
    d = DrawImage(image);
    EXPECT_EQ(d.min, glm::vec2(750, kMin.y));
    EXPECT_EQ(d.max, kMax);

    image.SetFillMethod(FillMethod::Vertical);
    image.SetFillOrigin(FillOrigin::Top);
    image.SetFillAmount(0.25f);
    d = DrawImage(image);
    EXPECT_FLOAT_EQ(d.area, kArea / 4);
    EXPECT_EQ(d.min, glm::vec2(kMin.x, kMax.y - 25));
}

TEST_F(ImageTest, ARadialFillSweepsFromItsOrigin) {
    Image& image = SpriteImage(ImageType::Filled);
    image.SetFillMethod(FillMethod::Radial360);
    image.SetFillOrigin(FillOrigin::Top);
    image.SetFillClockwise(true);
    image.SetFillAmount(0.25f);
    // From twelve o'clock a quarter turn clockwise: the top-right quarter of the rectangle.
    Drawn d = DrawImage(image);
    EXPECT_NEAR(d.area, kArea / 4, 1e-2f);
    EXPECT_NEAR(d.min.x, 750, 1e-3f);
    EXPECT_NEAR(d.min.y, 1334, 1e-3f);
    EXPECT_EQ(d.max, kMax);

    for (float amount : {0.0f, 0.5f, 1.0f}) {
        image.SetFillAmount(amount);
        EXPECT_NEAR(DrawImage(image).area, kArea * amount, 1e-2f) << amount;
    }
    image.SetFillAmount(1.7f);  // clamped
    EXPECT_EQ(image.FillAmount(), 1.0f);
}

TEST_F(ImageTest, ASlicedImageKeepsItsBordersAndStretchesTheMiddle) {
    Image& image = SpriteImage(ImageType::Sliced);
    Drawn d = DrawImage(image);
    EXPECT_EQ(d.quads, 9u);
    EXPECT_FLOAT_EQ(d.area, kArea);
    image.SetFillCenter(false);
    d = DrawImage(image);
    EXPECT_EQ(d.quads, 8u);
    // The middle is 100 - 20 by 50 - 10 units, four pixels each.
    EXPECT_FLOAT_EQ(d.area, kArea - 80.0f * 40.0f * 4.0f);
}

TEST_F(ImageTest, NativeSizeIsTheSpritesPixelSize) {
    Image& image = SpriteImage(ImageType::Simple);
    image.SetNativeSize();
    EXPECT_EQ(image.rectTransform()->Size(), glm::vec2(40, 20));
    const Drawn d = DrawImage(image);
    EXPECT_EQ(d.max - d.min, glm::vec2(80, 40));
}

TEST_F(ImageTest, FollowsItsTransformsRotationAndScale) {
    Image& image = SpriteImage(ImageType::Simple);
    image.transform().SetLocalEulerAngles({0, 0, 90});
    image.transform().SetLocalScale({2, 1, 1});
    const Drawn d = DrawImage(image);
    // 100 x 50 scaled to 200 x 50 and turned a quarter: 50 x 200 units, 100 x 400 pixels.
    EXPECT_NEAR(d.max.x - d.min.x, 100.0f, 1e-3f);
    EXPECT_NEAR(d.max.y - d.min.y, 400.0f, 1e-3f);
}

}  // namespace
}  // namespace eng
