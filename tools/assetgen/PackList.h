#pragma once
// The hand-written list of packs and pictures (resources/packs.txt).
#include <array>
#include <string>
#include <vector>

namespace assetgen {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    std::string hex() const;
    Rgb mixed(const Rgb& other, double t) const;  // t = 0 keeps this colour
};

struct PictureEntry {
    int pack = 0;      // 0-based
    int picture = 0;   // 0-based
    std::string code;  // artwork code (file name of the SVG)
    int pieces = 4;
    std::string spokenLine;
};

struct PackEntry {
    std::string name;
    Rgb accent, backgroundTop, backgroundBottom;
    std::array<std::string, 2> decorations;
    std::vector<PictureEntry> pictures;
};

constexpr int kPackCount = 9;
constexpr int kPicturesPerPack = 12;
constexpr int kMinPieces = 4;
constexpr int kMaxPieces = 27;

// Parses the list; on any error returns false with a message naming the line.
bool parsePackList(const std::string& text, std::vector<PackEntry>& packs, std::string& error);
bool parseColour(const std::string& text, Rgb& out);

}  // namespace assetgen
