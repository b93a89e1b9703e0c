// The scene half of `tamblerox-sim check`: every level row against its level scene template (one
// "DrawerShow" per drawer, one "DrawerShowOne" per collector of the generated level) and every
// template of levelprefabconfig loadable. Needs the tables loaded and the templates built.
#pragma once

#include <vector>

#include "game/level/sim/TableCheck.h"

std::vector<TableProblem> CheckLevelTemplates();
