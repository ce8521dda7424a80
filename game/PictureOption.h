#pragma once
// The developer option "--picture P,L": which picture to open over the menu at start.

#include <string>

namespace game {

// "P,L" with the 1-based pack (1-9) and picture (1-12). Gives the 0-based numbers, or false
// for anything else (nothing is changed then).
bool parsePictureOption(const std::string& text, int& pack, int& level);

}  // namespace game
