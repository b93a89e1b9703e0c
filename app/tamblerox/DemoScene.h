// The demo scene: a cabinet of drawers in a warm room, a dozen item kinds (front row lit, the
// layer behind greyed as the game shows it), the star jar, a soft light. Built in code from the
// mesh and material assets, so it shows what the art pipeline produced. Also what the game shows
// until its own start-up takes over.
#pragma once

namespace eng {
class Scene;
class AssetDatabase;
}  // namespace eng

// Fills `scene` (its objects are added to whatever it holds).
void BuildDemoScene(eng::Scene& scene, eng::AssetDatabase& assets);
