/*
 * Parses the pack list text into packs, each with its colours and decorations followed by its
 * picture lines. parsePackList reads line by line and starts a pack on each "pack" line. It
 * attaches later picture lines to the latest pack with their pack and picture indices. At the end
 * it requires kPackCount packs of kPicturesPerPack pictures each.
 */
#include "PackList.h"

#include <cstdio>
#include <sstream>

namespace assetgen {
namespace {

bool parsePackLine(std::istringstream& words, PackEntry& pack)
{
    std::string accent, top, bottom;
    words >> pack.name >> accent >> top >> bottom >> pack.decorations[0] >> pack.decorations[1];
    // A freshly added pack has an empty second decoration, so checking it catches a line missing
    // any of its six words; extraction stops at the first missing one.
    return !pack.decorations[1].empty() && parseColour(accent, pack.accent) && parseColour(top, pack.backgroundTop) &&
           parseColour(bottom, pack.backgroundBottom);
}

bool parsePictureLine(std::istringstream& words, PictureEntry& picture)
{
    // The whole line is given here, so the code is its first word.
    if (!(words >> picture.code >> picture.pieces)) return false;
    // The spoken line is the rest of the line, without its leading spaces.
    std::getline(words >> std::ws, picture.spokenLine);
    for (char c : picture.code)
        if (!std::isxdigit(static_cast<unsigned char>(c)) && c != '-') return false;
    return picture.pieces >= kMinPieces && picture.pieces <= kMaxPieces && !picture.spokenLine.empty();
}

}  // namespace

std::string Rgb::hex() const
{
    char buf[8];
    // "#rrggbb" is seven characters plus the terminator, which fills the eight-byte buffer.
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", r, g, b);
    return buf;
}

Rgb Rgb::mixed(const Rgb& o, double t) const
{
    // Rounds to nearest: mixing 0 with 255 at t = 0.5 gives 128.
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t + 0.5); };
    return {mix(r, o.r), mix(g, o.g), mix(b, o.b)};
}

bool parseColour(const std::string& text, Rgb& out)
{
    unsigned r, g, b;
    // Needs exactly '#' and six hex digits read as three two-digit pairs.
    if (text.size() != 7 || text[0] != '#' || std::sscanf(text.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3) return false;
    out = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
    return true;
}

bool parsePackList(const std::string& text, std::vector<PackEntry>& packs, std::string& error)
{
    packs.clear();
    std::istringstream in(text);
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        std::istringstream words(line);
        std::string first;
        // Blank lines and lines whose first word starts with '#' are skipped, though lineNo still
        // counts them.
        if (!(words >> first) || first[0] == '#') continue;
        bool ok;
        if (first == "pack") {
            packs.emplace_back();
            ok = parsePackLine(words, packs.back());
        } else {
            PictureEntry picture;
            std::istringstream whole(line);
            // A picture line before any pack line is an error.
            ok = !packs.empty() && parsePictureLine(whole, picture);
            if (ok) {
                picture.pack = static_cast<int>(packs.size()) - 1;
                picture.picture = static_cast<int>(packs.back().pictures.size());
                packs.back().pictures.push_back(picture);
            }
        }
        if (!ok) {
            error = "packs list line " + std::to_string(lineNo) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    if (packs.size() != kPackCount) {
        error = "packs list: expected " + std::to_string(kPackCount) + " packs, found " + std::to_string(packs.size());
        return false;
    }
    for (const auto& p : packs) {
        if (p.pictures.size() != kPicturesPerPack) {
            error =
                "packs list: pack " + p.name + " has " + std::to_string(p.pictures.size()) + " pictures, expected 12";
            return false;
        }
    }
    return true;
}

}  // namespace assetgen
