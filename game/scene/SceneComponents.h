// Registers the level scene's components with a component registry so templates can carry them
// ("ItemViewProxy", "BoxLockProxy", "JarItem", "ShowEffectComponent", "AddTimeEffectComponent",
// "ModelAnimationRelay"), and names the physics layer "Event" that touchable items use.
// Call once at start-up, after the engine's registrations and before templates load.
#pragma once

#include "engine/scene/ComponentRegistry.h"

// The layer index given to "Event" when no layer has that name yet.
inline constexpr int kEventLayer = 8;

void RegisterSceneComponents(eng::ComponentRegistry& registry = eng::ComponentRegistry::Default());
