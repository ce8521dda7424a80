/*
 * Parses "P,L" into a 0-based pack and picture, rejecting trailing text or numbers out of range.
 */
#include "game/PictureOption.h"

#include <cstdio>

#include "common/GameProgress.h"

namespace game {

bool parsePictureOption(const std::string& text, int& pack, int& level)
{
    int p = 0, l = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%d,%d%c", &p, &l, &end) != 2) return false;
    if (p < 1 || p > GameProgress::kPackCount || l < 1 || l > GameProgress::kPicturesPerPack) return false;
    pack = p - 1;
    level = l - 1;
    return true;
}

}  // namespace game
