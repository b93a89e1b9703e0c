// The window of the GameOver game state. The game never enters that state; the window exists so
// that every state has one to open, and has no behaviour of its own.
#pragma once

#include "game/ui/BaseWindowWrapper.h"

class GameOverWindow : public BaseWindowWrapper<GameOverWindow> {};
