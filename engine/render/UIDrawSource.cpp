// UI draw source registry: the frame's canvases from every source.
#include "engine/render/UIDrawSource.h"

namespace eng {

void UIDrawSources::Build(UIDrawList& list, glm::ivec2 size) {
    for (UIDrawSource* s : All()) s->BuildUI(list, size);
}

}  // namespace eng
