// The non-template halves of SingletonComponent: the carrier's name and the duplicate warning.
#include "game/core/SingletonComponent.h"

#include "engine/core/Log.h"

namespace singleton_detail {

std::string ShortTypeName(const std::string& fullName) {
    const std::size_t colon = fullName.rfind("::");
    return colon == std::string::npos ? fullName : fullName.substr(colon + 2);
}

void WarnDuplicate(const std::string& typeName) {
    eng::Log::Warning("has instance destory " + typeName);
}

}  // namespace singleton_detail
