// Where the UI's quads come from each frame: the ui module registers one source (its canvases)
// and fills the frame's draw list when the renderer asks, after late update.
#pragma once

#include <glm/glm.hpp>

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
class UIDrawSources {
public:
    class Registration {
    public:
        Registration() = default;
        ~Registration();
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        friend class UIDrawSources;
        explicit Registration(UIDrawSource* source) : source_(source) {}
        UIDrawSource* source_ = nullptr;
    };

    [[nodiscard]] static Registration Register(UIDrawSource& source);
    static void Build(UIDrawList& list, glm::ivec2 size);
    static std::size_t Count();
};

}  // namespace eng
