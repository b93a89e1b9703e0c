// Template registration of the window framework's components.
#include "game/ui/WindowComponents.h"

#include "engine/scene/TemplateField.h"
#include "game/ui/BattleWindow.h"
#include "game/ui/GameOverWindow.h"
#include "game/ui/LoadingWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/VeskGraphicRaycaster.h"
#include "game/ui/WindowInfo.h"

// Tells the component registry which template names create which classes and how their fields are
// filled. Enum fields get a reader that maps the written name to its enumerator, while plain
// fields are bound by member pointer alone. The three windows at the end go through RegisterWindow
// and take their names from their classes.
void RegisterWindowComponents(eng::ComponentRegistry& registry) {
    // Shared by openAnimType and closeAnimType, so a row added here becomes available to both. A
    // new OpenAnimType member needs its row before templates can name it.
    const eng::EnumReader<OpenAnimType> anim{{"None", OpenAnimType::None},
                                             {"Position", OpenAnimType::Position},
                                             {"Scale", OpenAnimType::Scale},
                                             {"Alpha", OpenAnimType::Alpha},
                                             {"ScaleAndAlpha", OpenAnimType::ScaleAndAlpha},
                                             {"Custom", OpenAnimType::Custom}};
    registry.Register<WindowInfo>("WindowInfo")
        .Field("windowType", &WindowInfo::windowType,
               eng::EnumReader<WindowType>{{"Normal", WindowType::Normal},
                                           {"Modal", WindowType::Modal},
                                           {"Tips", WindowType::Tips},
                                           {"System", WindowType::System}})
        .Field("openAnimType", &WindowInfo::openAnimType, anim)
        .Field("closeAnimType", &WindowInfo::closeAnimType, anim)
        .Field("animTime", &WindowInfo::animTime)
        .Field("closeOnEmpty", &WindowInfo::closeOnEmpty)
        .Field("mask", &WindowInfo::mask)
        .Field("defaultPos", &WindowInfo::defaultPos)
        .Field("openPos", &WindowInfo::openPos)
        .Field("group", &WindowInfo::group);

    registry.Register<UIRootTwoD>("UIRootTwoD");

    // The field belongs to GraphicRaycasterDesc, the second template argument, so its member
    // pointer refers to that description and not to the component.
    registry.Register<VeskGraphicRaycaster, eng::GraphicRaycasterDesc>("VeskGraphicRaycaster")
        .Field("ignoreReversedGraphics", &eng::GraphicRaycasterDesc::ignoreReversedGraphics);

    // The registered name is WindowNameOf<T>, the same string that WindowMgr::OpenWindow<T> uses
    // as its key.
    RegisterWindow<LoadingWindow>(registry);
    RegisterWindow<BattleWindow>(registry);
    RegisterWindow<GameOverWindow>(registry);
}
