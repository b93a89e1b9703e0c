// Registration of the level scene's template components.
#include "game/scene/SceneComponents.h"

#include "engine/scene/Layers.h"
#include "engine/scene/TemplateField.h"
#include "game/scene/AddTimeEffectComponent.h"
#include "game/scene/BoxLockProxy.h"
#include "game/scene/ItemViewProxy.h"
#include "game/scene/JarItem.h"
#include "game/scene/ShowEffectComponent.h"

// Ties the component names that templates use to their types in the given registry, after making
// sure the physics layer name "Event" resolves. Two of the types also expose a field to templates:
// a currency read from one of two names, and an end position.
void RegisterSceneComponents(eng::ComponentRegistry& registry) {
    // A negative index means the name is unknown. A layer already called "Event" keeps its own
    // index, which need not be kEventLayer.
    if (eng::Layers::NameToLayer("Event") < 0) eng::Layers::SetName(kEventLayer, "Event");
    registry.Register<ItemViewProxy>("ItemViewProxy");
    registry.Register<BoxLockProxy>("BoxLockProxy");
    registry.Register<JarItem>("JarItem").Field(
        "currencyType", &JarItem::currencyType,
        eng::EnumReader<CurrencyType>{{"Gold", CurrencyType::Gold}, {"Star", CurrencyType::Star}});
    registry.Register<ShowEffectComponent>("ShowEffectComponent");
    registry.Register<AddTimeEffectComponent>("AddTimeEffectComponent")
        .Field("endPos", &AddTimeEffectComponent::endPos);
    registry.Register<ModelAnimationRelay>("ModelAnimationRelay");
}
