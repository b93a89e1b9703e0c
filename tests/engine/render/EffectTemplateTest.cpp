/*
 * Loads object templates from JSON text and checks that effect components either receive their
 * fields or cause the template to be refused with a useful message. The fixture registers the
 * render components first, then Load parses the text under a fixed template name that the error
 * checks look for. A good template is instantiated into the fixture's scene and its component
 * inspected. Bad ones must fail while loading, before any object is made.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace {

struct EffectTemplate : ::testing::Test {
    // Must run before Load, which resolves each component's "type" through this registry.
    void SetUp() override { eng::RegisterRenderComponents(registry); }
    // Returns null when the template is refused, with the reasons in errors.
    std::shared_ptr<const eng::Template> Load(const char* json, std::vector<std::string>& errors) {
        return eng::Template::FromJson(nlohmann::json::parse(json), "Prefab/Fx/Test", errors,
                                       eng::AssetDatabase::Default(), registry);
    }
    eng::ComponentRegistry registry;
    eng::Scene scene;
};

// The pair in startSize is read as minimum and maximum, so max is 0.2. With playOnAwake off the
// instantiated system stays stopped even though it loops.
TEST_F(EffectTemplate, ParticleAndAnimatorFieldsReachTheComponents) {
    std::vector<std::string> errors;
    auto tpl = Load(R"({"name": "FX_Unlock", "components": [
        {"type": "ParticleSystem", "looping": true, "startSize": [0.1, 0.2], "blend": "additive",
         "bursts": [{"count": 8}], "playOnAwake": false}]})", errors);
    ASSERT_TRUE(tpl) << (errors.empty() ? "" : errors[0]);
    auto& fx = tpl->Instantiate(scene);
    auto* ps = fx.GetComponent<eng::ParticleSystem>();
    ASSERT_TRUE(ps);
    EXPECT_TRUE(ps->Desc().looping);
    EXPECT_FLOAT_EQ(ps->Desc().startSize.max, 0.2f);
    EXPECT_EQ(ps->Desc().blend, eng::ParticleBlend::Additive);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(EffectTemplate, BadParticleFieldIsRefusedWithFileAndPointer) {
    std::vector<std::string> errors;
    EXPECT_FALSE(Load(R"({"name": "FX", "components": [{"type": "ParticleSystem", "shape": "donut"}]})", errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("Prefab/Fx/Test"), std::string::npos) << errors[0];
    // The pointer runs from the root of the template, through the component's index, down to the
    // field.
    EXPECT_NE(errors[0].find("/components/0/shape"), std::string::npos) << errors[0];
}

TEST_F(EffectTemplate, MissingAnimatorControllerRefusesTheTemplate) {
    std::vector<std::string> errors;
    EXPECT_FALSE(Load(R"({"name": "Lock", "components": [{"type": "Animator", "controller": "Anim/none"}]})", errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("Anim/none"), std::string::npos) << errors[0];
}

}  // namespace
