// Templates name the tutorial steps as the enum does.
#include "game/guide/GuideComponents.h"

#include "engine/scene/TemplateField.h"
#include "game/guide/GuideWindow.h"
#include "game/guide/TutorialProxy.h"
#include "game/ui/WindowComponents.h"

// Registers the guide window and the tutorial proxy with the given registry, so templates can name
// them.
void RegisterGuideComponents(eng::ComponentRegistry& registry) {
    RegisterWindow<GuideWindow>(registry);
    // Maps the text in a template to the enum value stored in tutorialType; a new step needs its
    // own entry here.
    const eng::EnumReader<TutorialType> steps{
        {"Wait_1", TutorialType::Wait_1},   {"Click_1", TutorialType::Click_1},
        {"Wait_2", TutorialType::Wait_2},   {"Click_2", TutorialType::Click_2},
        {"Wait_3", TutorialType::Wait_3},   {"Click_3", TutorialType::Click_3},
        {"End", TutorialType::End}};
    registry.Register<TutorialProxy>("TutorialProxy").Field("tutorialType", &TutorialProxy::tutorialType, steps);
}
