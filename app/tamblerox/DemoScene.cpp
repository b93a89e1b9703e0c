// Demo scene assembly. Sizes are in metres-ish engine units; the camera looks along +z at the
// cabinet's front.
#include "DemoScene.h"

#include <array>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace {

using namespace eng;

constexpr int kColumns = 2;
constexpr int kRows = 4;
constexpr float kCellWidth = 1.25f;
constexpr float kCellHeight = 0.66f;
constexpr float kDepth = 1.0f;
constexpr float kBoard = 0.07f;
constexpr float kFootHeight = 0.16f;

const std::array<const char*, 12> kItems = {"Apple",   "Donut",  "Teapot", "Mug",  "Cupcake", "Lollipop",
                                            "Carrot",  "Mushroom", "Cherry", "Pear", "Grapes", "Cheese"};

// Never returns null: a material that fails to load is replaced by a new one with only _Color set,
// so callers need no check.
std::shared_ptr<const Material> MaterialOr(AssetDatabase& assets, const std::string& path, glm::vec4 fallback) {
    if (auto m = assets.Load<Material>(path)) return m;
    Log::Warning("Demo: material " + path + " is missing; using a plain colour");
    auto m = std::make_shared<Material>();
    m->SetColor("_Color", fallback);
    return m;
}

// Position and rotation (degrees) are local to the parent, so children of a tray or the jar are
// placed in its coordinates. Scale is left alone; callers change it through the returned
// reference.
GameObject& Place(Scene& scene, const char* name, std::shared_ptr<const Mesh> mesh, std::shared_ptr<const Material> material,
                  glm::vec3 position, glm::vec3 euler = glm::vec3(0), GameObject* parent = nullptr) {
    GameObject& o = scene.CreateObject(name, parent);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalEulerAngles(euler);
    o.AddComponent<MeshFilter>(std::move(mesh));
    o.AddComponent<MeshRenderer>(std::move(material));
    return o;
}

// The translation moves the box's middle to centre, so a box standing on y = 0 needs a centre at
// half its height.
void AddBox(Mesh& into, glm::vec3 size, glm::vec3 centre, float radius = 0.0f) {
    into.Append(radius > 0 ? Primitives::RoundedBox(size, radius, 2) : Primitives::Box(size),
                glm::translate(glm::mat4(1), centre));
}

// The cabinet body: back, sides, top, bottom, shelves and the middle divider, one mesh.
Mesh CabinetMesh() {
    Mesh m;
    // One board more than there are cells each way: w is 2 * 1.25 + 3 * 0.07 = 2.71 and h is 4 *
    // 0.66 + 5 * 0.07 = 2.99. BuildDemoScene repeats both sums to place drawers and ornaments, so
    // change them together.
    const float w = kColumns * kCellWidth + (kColumns + 1) * kBoard;
    const float h = kRows * kCellHeight + (kRows + 1) * kBoard;
    // The front faces -z, towards the camera, so the back panel sits at +z with its outer face
    // flush at kDepth / 2.
    AddBox(m, {w, h, kBoard}, {0, h / 2, kDepth / 2 - kBoard / 2});
    for (int s : {-1, 1}) AddBox(m, {kBoard, h, kDepth}, {s * (w - kBoard) / 2, h / 2, 0}, 0.02f);
    // The lid rests on h and is 0.112 thick; the jar and the plant stand on its upper face.
    AddBox(m, {w + 0.12f, kBoard * 1.6f, kDepth + 0.1f}, {0, h + kBoard * 0.8f, -0.02f}, 0.03f);
    // Undersides at y 0, 0.73, 1.46 and 2.19, each board being the floor of one row. The top row
    // is covered by the lid instead of a fifth board.
    for (int r = 0; r <= kRows - 1; ++r) AddBox(m, {w, kBoard, kDepth}, {0, r * (kCellHeight + kBoard) + kBoard / 2, 0});
    for (int c = 1; c < kColumns; ++c)
        AddBox(m, {kBoard, h, kDepth}, {-w / 2 + c * (kCellWidth + kBoard) + kBoard / 2, h / 2, 0});
    // The feet hang from y = 0 down to -kFootHeight, the height at which the floor is laid.
    for (int sx : {-1, 1})
        for (int sz : {-1, 1})
            m.Append(Primitives::Cylinder(0.06f, kFootHeight, 12),
                     glm::translate(glm::mat4(1), {sx * (w / 2 - 0.12f), -kFootHeight / 2, sz * (kDepth / 2 - 0.12f)}));
    m.name = "Cabinet";
    return m;
}

// One pulled-out drawer: a tray with a low front lip and a handle.
Mesh DrawerMesh() {
    Mesh m;
    // Narrower than the cell by 0.03 on each side, so the tray clears the boards. Its origin is
    // the middle of its underside, which lets a cell's floor height be used as its position.
    const float w = kCellWidth - 0.06f, d = kDepth - 0.1f;
    AddBox(m, {w, 0.05f, d}, {0, 0.025f, 0}, 0.01f);
    AddBox(m, {w, 0.17f, 0.06f}, {0, 0.085f, -d / 2}, 0.025f);
    AddBox(m, {w, 0.12f, 0.04f}, {0, 0.06f, d / 2});
    for (int s : {-1, 1}) AddBox(m, {0.04f, 0.12f, d}, {s * (w / 2 - 0.02f), 0.06f, 0});
    // The rotation applies first and lays the upright capsule along x. It then reaches back to z =
    // -0.475, just inside the lip's front face at -0.48, so the handle does not float.
    m.Append(Primitives::Capsule(0.025f, 0.3f, 10, 3),
             glm::translate(glm::mat4(1), {0, 0.09f, -d / 2 - 0.05f}) * glm::rotate(glm::mat4(1), glm::radians(90.0f), {0, 0, 1}));
    m.name = "Drawer";
    return m;
}

}  // namespace

void BuildDemoScene(Scene& scene, AssetDatabase& assets) {
    // Each material is loaded once and shared, so a missing one is warned about once, not for each
    // object.
    const auto drawerMat = MaterialOr(assets, "Material/Drawer_Oak", {0.78f, 0.57f, 0.35f, 1});
    const auto floorMat = MaterialOr(assets, "Material/Floor_Oak", {0.69f, 0.48f, 0.29f, 1});
    const auto wallMat = MaterialOr(assets, "Material/Wall_Oak", {0.95f, 0.86f, 0.75f, 1});
    const auto itemMat = MaterialOr(assets, "Material/Item", {1, 1, 1, 1});
    const auto glassMat = MaterialOr(assets, "Material/Glass", {0.85f, 0.95f, 1, 0.3f});
    const auto goldMat = MaterialOr(assets, "Material/Gold", {1, 1, 1, 1});

    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetLocalPosition({0, 2.55f, -6.9f});
    // Position has to be set before LookAt, since the direction is worked out from it.
    cameraObject.transform().LookAt({0, 1.75f, 0});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.SetFieldOfView(40.0f);
    camera.SetClearColor({0.98f, 0.90f, 0.80f, 1});

    GameObject& sun = scene.CreateObject("Directional Light");
    sun.transform().SetLocalEulerAngles({48, 28, 0});
    Light& light = sun.AddComponent<Light>();
    light.color = {1.0f, 0.93f, 0.82f};
    light.intensity = 0.78f;
    light.skyColor = {0.62f, 0.58f, 0.56f};
    light.groundColor = {0.42f, 0.33f, 0.27f};
    light.shadowStrength = 0.5f;

    // Turned 90 degrees about x to lie flat under the feet. The wall's lower edge, at -0.2, goes
    // below this floor at -0.16, so no gap shows.
    Place(scene, "floor", std::make_shared<const Mesh>(Primitives::Quad({16, 16})), floorMat, {0, -kFootHeight, 2}, {90, 0, 0});
    Place(scene, "wall", std::make_shared<const Mesh>(Primitives::Quad({16, 10})), wallMat, {0, 4.8f, kDepth / 2 + 0.02f});
    // A skirting board where floor meets wall.
    Place(scene, "skirting", std::make_shared<const Mesh>(Primitives::Box({16, 0.18f, 0.05f})), drawerMat,
          {0, -kFootHeight + 0.09f, kDepth / 2 - 0.01f});

    GameObject& cabinet = Place(scene, "Cabinet", std::make_shared<const Mesh>(CabinetMesh()), drawerMat, {0, 0, 0});
    const auto drawer = std::make_shared<const Mesh>(DrawerMesh());
    const float w = kColumns * kCellWidth + (kColumns + 1) * kBoard;
    int kind = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // Centre of the cell's floor: x is -0.66 or 0.66, and y starts at 0.07, on the bottom
            // board. With z at -0.28 the lip's face reaches -0.76, so the drawer stands 0.26 out
            // of the cabinet.
            const glm::vec3 cell{-w / 2 + kBoard + c * (kCellWidth + kBoard) + kCellWidth / 2,
                                 kBoard + r * (kCellHeight + kBoard), -0.28f};
            GameObject& tray = Place(scene, "Drawer", drawer, drawerMat, cell, glm::vec3(0), &cabinet);
            // Front row: three of the drawer's kinds; the layer behind, greyed, as untouchable.
            for (int layer = 0; layer < 2; ++layer)
                for (int slot = 0; slot < 3; ++slot) {
                    // The offsets are 0, 1, 3 in front and 5, 6, 8 behind, so the six kinds in a
                    // drawer differ. The first holds Apple, Donut, Mug, then Lollipop, Carrot,
                    // Cherry. The modulo wraps later drawers.
                    const char* name = kItems[(kind + slot + layer * 5 + (slot == 2 ? 1 : 0)) % kItems.size()];
                    auto mesh = assets.Load<Mesh>(std::string("Mesh/Item/") + name);
                    if (!mesh) {
                        Log::Warning(std::string("Demo: mesh Mesh/Item/") + name + " is missing");
                        continue;
                    }
                    // Sets the mesh's lowest point on the tray's 0.05 floor. The 1.05 must match
                    // the scale set below: a minimum of -0.2 gives 0.26, and 0.26 - 0.21 = 0.05.
                    const float lift = -mesh->ComputeBounds().min.y * 1.05f + 0.05f;
                    GameObject& item = Place(scene, name, mesh, itemMat,
                                             {(slot - 1) * 0.38f, lift, -0.22f + layer * 0.4f},
                                             {0, (slot - 1) * 14.0f, 0}, &tray);
                    item.transform().SetLocalScale(glm::vec3(1.05f));
                    // The grey goes through this renderer's material(), not itemMat, which the
                    // front row and the plant also use.
                    if (layer > 0) item.GetComponent<MeshRenderer>()->material().SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
                }
            // Steps of 3 through 12 kinds repeat the same filling after four drawers.
            kind += 3;
        }

    // The star jar on top of the cabinet, with stars and coins inside.
    const float top = kRows * kCellHeight + (kRows + 1) * kBoard + kBoard * 1.6f;
    GameObject& jar = scene.CreateObject("Jar");
    jar.transform().SetLocalPosition({0.55f, top, -0.05f});
    auto star = assets.Load<Mesh>("Mesh/Star");
    auto coin = assets.Load<Mesh>("Mesh/Coin");
    for (int i = 0; i < 14; ++i) {
        // Each piece turns about 137.5 degrees from the one before, and the radius runs from 0.08
        // to about 0.24, inside the 0.33 glass. Integer i / 3 raises the pile every three pieces;
        // every third piece is a coin.
        const float a = float(i) * 2.39996f, rr = 0.08f + 0.17f * std::sqrt(float(i % 7) / 7.0f);
        const glm::vec3 p{rr * std::cos(a), 0.07f + 0.045f * float(i / 3), rr * std::sin(a)};
        if (i % 3 == 2 ? bool(coin) : bool(star))
            Place(scene, i % 3 == 2 ? "PhyCoin" : "PhyStar", i % 3 == 2 ? coin : star, goldMat, p,
                  {float(i * 37 % 90), float(i * 53 % 360), float(i * 29 % 180)}, &jar);
    }
    Place(scene, "JarLid", std::make_shared<const Mesh>(Primitives::Torus(0.3f, 0.045f, 32, 10)), drawerMat, {0, 0.62f, 0},
          glm::vec3(0), &jar);
    Place(scene, "JarBase", std::make_shared<const Mesh>(Primitives::Cylinder(0.33f, 0.04f, 32)), drawerMat, {0, 0.02f, 0},
          glm::vec3(0), &jar);
    // Spans y 0.02 to 0.62 in the jar's coordinates, from within the base up to the middle of the
    // lid's ring.
    GameObject& glass = Place(scene, "JarGlass", std::make_shared<const Mesh>(Primitives::Cylinder(0.33f, 0.6f, 40)),
                              glassMat, {0, 0.32f, 0}, glm::vec3(0), &jar);
    // Otherwise the clear glass would throw a shadow like a solid cylinder.
    glass.GetComponent<MeshRenderer>()->castShadows = false;

    // A pot plant on the other side, so the top does not look empty.
    Mesh plant;
    // Colours are given per part, so pot and leaves share one mesh and one material.
    plant.Append(Primitives::Cylinder(0.16f, 0.28f, 20), glm::translate(glm::mat4(1), {0, 0.14f, 0}), {0.89f, 0.45f, 0.34f, 1});
    // Five steps of 1.26 radians make about a full circle. The spheres' undersides, at 0.25 or
    // 0.30, stay near the pot's rim at 0.28.
    for (int i = 0; i < 5; ++i)
        plant.Append(Primitives::Sphere(0.13f, 14, 10),
                     glm::translate(glm::mat4(1), {0.1f * std::cos(i * 1.26f), 0.38f + 0.05f * (i % 2), 0.1f * std::sin(i * 1.26f)}),
                     {0.36f, 0.66f, 0.42f, 1});
    Place(scene, "Plant", std::make_shared<const Mesh>(std::move(plant)), itemMat, {-0.75f, top, 0.05f});
}
