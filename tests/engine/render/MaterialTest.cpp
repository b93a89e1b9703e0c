/*
 * Parses materials from JSON, checks their values and batch keys, and writes one out to read it
 * back. Parsing returns a material or nothing, with the offending key named in the error string.
 * Textures are fetched through an optional callback, so these tests need no texture files.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"

namespace {

// The eight-digit colour is read as red, green, blue, alpha: 80 in hex is 128, hence 128 / 255 for
// both g and a. A three-number colour gets alpha 1. The callback receives the path exactly as
// written, and what it returns becomes the material's texture.
TEST(Material, ReadsColoursNumbersAndResolvesTheTexture) {
    const auto j = nlohmann::json::parse(R"({"shader": "Lit", "_Color": "#ff800080", "_Glossiness": 0.4,
        "_EdgeColor": [0.1, 0.2, 0.3], "texture": "Texture/wood", "blend": "transparent"})");
    std::string asked;
    std::string error;
    const auto m = eng::Material::FromJson(j, &error, [&](std::string_view path) {
        asked = std::string(path);
        return eng::Texture::White();
    });
    ASSERT_TRUE(m) << error;
    EXPECT_NEAR(m->Color().g, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(m->Color().a, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.4f);
    EXPECT_EQ(m->GetColor("_EdgeColor"), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(asked, "Texture/wood");
    EXPECT_EQ(m->texture, eng::Texture::White());
    EXPECT_TRUE(m->IsTransparent());
}

// Unknown keys are errors too, so a misspelling such as "colour" is reported instead of leaving
// the default in place.
TEST(Material, BadKeysAreNamed) {
    const struct {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"_Color": "red"})", "_Color"},
        {R"({"blend": "soft"})", "blend"},
        {R"({"colour": "#ffffff"})", "colour: unknown"},
        {R"([1, 2])", "expected an object"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(eng::Material::FromJson(nlohmann::json::parse(c.json), &error)) << c.json;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// Objects that differ only in _Color can share a batch, so the key must leave the tint out. Any
// property that can't vary within a batch has to change it, as _Glossiness does here.
TEST(Material, TintDoesNotSplitBatchesButOtherPropertiesDo) {
    eng::Material a;
    eng::Material b = a;
    b.SetColor("_Color", {0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_EQ(a.BatchKey(), b.BatchKey());
    b.SetFloat("_Glossiness", 0.9f);
    EXPECT_NE(a.BatchKey(), b.BatchKey());
}

TEST(Material, JsonRoundTrip) {
    eng::Material m;
    m.name = "Drawer_Wood";
    m.SetColor("_Color", {0.8f, 0.5f, 0.3f, 1.0f});
    m.SetFloat("_Glossiness", 0.25f);
    m.texturePath = "Texture/wood";
    std::string error;
    // No texture callback is given, yet the path must survive, since it is what a written material
    // refers to.
    const auto back = eng::Material::FromJson(m.ToJson(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Color(), m.Color());
    EXPECT_EQ(back->texturePath, "Texture/wood");
    EXPECT_EQ(back->BatchKey(), m.BatchKey());
}

}  // namespace
