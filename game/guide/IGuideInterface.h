// What a guide step needs from whoever knows the screen: whether to show it, and where the finger
// goes. The level-scene loader implements all three for the move guide.
#pragma once

#include <glm/vec3.hpp>

template <class T>
class IGuideInterface {
public:
    virtual ~IGuideInterface() = default;
    virtual bool CanShowGuide(T guideType) = 0;
};

// Screen points (pixels) the finger slides between, and the seconds one slide takes.
template <class T>
class IGuideMoveInterface {
public:
    virtual ~IGuideMoveInterface() = default;
    virtual void GetMoveInfo(T guideType, glm::vec3& startPos, glm::vec3& endPos, float& time) = 0;
};

// The screen (or, for GuidePressWithoutUI, world) point the finger presses.
template <class T>
class IGuidePressInterface {
public:
    virtual ~IGuidePressInterface() = default;
    virtual void GetStartPos(T guideType, glm::vec3& pressPos) = 0;
};
