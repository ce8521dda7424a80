#pragma once
// The intro's skeleton and animation as Spine 3.8 JSON: a hat pops up, a wand taps it, toys jump
// out and are swallowed again, the logo springs out, confetti bursts and the wordmark drops in and
// is coloured. Units: 1076 span the shorter screen side, origin at the centre, y up.
#include <map>
#include <string>
#include <vector>

namespace assetgen {

// An image the skeleton shows: its size in skeleton units and where its box sits on its bone.
struct IntroRegion {
    std::string name;
    double width = 0, height = 0;
    double x = 0, y = 0, rotation = 0;
};

// The OpenMoji artwork of each region (code and size in units); the letters are drawn apart.
struct IntroArtwork {
    const char* region;
    const char* code;
    double size;
};
const std::vector<IntroArtwork>& introArtwork();

// The wordmark's letters: region name and the character drawn.
struct IntroLetter {
    const char* region;
    const char* character;
};
const std::vector<IntroLetter>& introLetters();

// Where the emoji regions sit on their bones (offsets and turns of the storyboard); letters
// stand on their bone, which lies on the baseline.
void placeIntroRegion(IntroRegion& region);

std::string introSkeletonJson(const std::map<std::string, IntroRegion>& regions);

}  // namespace assetgen
