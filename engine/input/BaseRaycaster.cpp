// The process-wide list of enabled ray casters.
#include "engine/input/BaseRaycaster.h"

#include <algorithm>

namespace eng {

namespace {
// Never destroyed: casters of a process-wide scene unregister while statics are torn down.
std::vector<BaseRaycaster*>& Registry() {
    static std::vector<BaseRaycaster*>& list = *new std::vector<BaseRaycaster*>;
    return list;
}
void Remove(BaseRaycaster* caster) {
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), caster), list.end());
}
}  // namespace

BaseRaycaster::~BaseRaycaster() { Remove(this); }

const std::vector<BaseRaycaster*>& BaseRaycaster::All() { return Registry(); }

void BaseRaycaster::OnEnable() { Registry().push_back(this); }
void BaseRaycaster::OnDisable() { Remove(this); }

}  // namespace eng
