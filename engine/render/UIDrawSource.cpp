// UI draw source registry; main thread only.
#include "engine/render/UIDrawSource.h"

#include <algorithm>
#include <vector>

namespace eng {
namespace {
std::vector<UIDrawSource*>& Sources() {
    static std::vector<UIDrawSource*> sources;
    return sources;
}
void Remove(UIDrawSource* source) {
    auto& s = Sources();
    s.erase(std::remove(s.begin(), s.end(), source), s.end());
}
}  // namespace

UIDrawSources::Registration::~Registration() {
    if (source_) Remove(source_);
}

UIDrawSources::Registration::Registration(Registration&& other) noexcept : source_(other.source_) {
    other.source_ = nullptr;
}

UIDrawSources::Registration& UIDrawSources::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        if (source_) Remove(source_);
        source_ = other.source_;
        other.source_ = nullptr;
    }
    return *this;
}

UIDrawSources::Registration UIDrawSources::Register(UIDrawSource& source) {
    Sources().push_back(&source);
    return Registration(&source);
}

void UIDrawSources::Build(UIDrawList& list, glm::ivec2 size) {
    for (auto* s : Sources()) s->BuildUI(list, size);
}

std::size_t UIDrawSources::Count() { return Sources().size(); }

}  // namespace eng
