// Registers the guide's components for templates: the window "GuideWindow" and "TutorialProxy"
// (field "tutorialType", a TutorialType member name). Call at start-up with the other
// registrations, before the guide window's template is read.
#pragma once

#include "engine/scene/ComponentRegistry.h"

void RegisterGuideComponents(eng::ComponentRegistry& registry = eng::ComponentRegistry::Default());
