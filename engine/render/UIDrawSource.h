// Where the UI's quads come from each frame: the ui module registers one source (its canvases)
// and fills the frame's draw list when the renderer asks, after late update.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/SourceRegistry.h"
#include "engine/render/UIDrawList.h"

namespace eng {

class UIDrawSource {
public:
    virtual ~UIDrawSource() = default;
    // Appends this frame's canvases for a framebuffer of `size` pixels.
    virtual void BuildUI(UIDrawList& list, glm::ivec2 size) = 0;
};

// Process-wide list of sources, drawn in the order registered (each sorts its own canvases into
// the list; the renderer sorts all canvases by sorting order). The token unregisters on
// destruction.
class UIDrawSources : public SourceRegistry<UIDrawSource> {
public:
    static void Build(UIDrawList& list, glm::ivec2 size);
};

}  // namespace eng
