#pragma once

#include "world/CXWorld.h"

// The world of the main menu. Its figures (placed as enemies) walk across the menu map in a
// parade and its buttons are menu objects; the main menu scene creates it, places the menu map's
// characters, tints the figures with InitObjColor(kMenuFigureGrey, …) and runs
// SetObjectForMainMenu once per frame. All of that is the world's own: this class adds nothing
// and only names the world the main menu runs.
class CXWorldMainMenu : public CXWorld {
public:
    CXWorldMainMenu() = default;
};
