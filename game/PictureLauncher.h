#pragma once
// Opens a picture straight from the command line ("--picture P,L"), without the menu: the play
// scene is pushed over a plain scene that, when the play scene pops back to it, opens the
// picture that next asked for or else ends the program.

#include <string>

#include "cocos2d.h"

namespace game {

// "P,L" with the 1-based pack (1-9) and picture (1-12). Gives the 0-based numbers, or false
// for anything else (nothing is changed then).
bool parsePictureOption(const std::string& text, int& pack, int& level);

// The scene to run first for the given picture (0-based); it opens the play scene at once.
cocos2d::Scene* createPictureLauncherScene(int pack, int level);

}  // namespace game
