/*
 * Builds the play scene's shared art into the bundle's image sets: images listed in ui/images.txt,
 * the play sheet frames, the hd and sd particle plists, and one dot and one background per pack.
 * buildUiArt runs these steps in order, and the first failure stops it with `error` set; the steps
 * share that single error string. uiJobKey hashes the inputs these steps read, namely the tool
 * hash, every file in ui and particles, the pack colours and the decoration SVGs. A change to any
 * of them gives a different key. SVG templates are coloured with fillTemplate before rendering.
 */
#include "UiArt.h"

#include <tinyxml2.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "BundleLayout.h"
#include "CairoCanvas.h"
#include "Hashing.h"

namespace fs = std::filesystem;

namespace assetgen {
namespace {

// Renders the SVG at exactly width x height, passing a rectangle that spans the whole output.
Image renderAt(const std::string& svg, int width, int height, std::string& error)
{
    return renderSvg(svg, width, height, {0, 0, double(width), double(height)}, error);
}

bool buildListedImages(const JobContext& context, std::string& error)
{
    return renderListedImages(context, "ui", error);
}

// Blends the accent with the same blue-grey {40, 40, 60} that TextStyle uses as its default
// outline, at weight 0.55.
std::string darkOf(const Rgb& accent) { return accent.mixed({40, 40, 60}, 0.55).hex(); }

bool buildPackImages(const JobContext& context, const PackEntry& pack, int p, std::string& error)
{
    std::string dir = context.resourcesDir + "/ui/";
    std::string dot =
        fillTemplate(fillTemplate(readFile(dir + "dot.svg"), "ACCENT", pack.accent.hex()), "DARK", darkOf(pack.accent));
    std::string bg = readFile(dir + "background.svg");
    bg = fillTemplate(bg, "TOP", pack.backgroundTop.hex());
    bg = fillTemplate(bg, "BOTTOM", pack.backgroundBottom.hex());
    bg = fillTemplate(bg, "SOFT", pack.backgroundTop.mixed({255, 255, 255}, 0.6).hex());
    Image dotImage = renderAt(dot, 96, 96, error);
    Image bgImage = renderAt(bg, kBackgroundWidth, kBackgroundHeight, error);
    // Both renders share `error`, so emptiness is checked only after both have run.
    if (dotImage.empty() || bgImage.empty()) return false;
    // Dot files are numbered from 1 (pack 0 writes dot/1.png), while the background name comes
    // from backgroundFile.
    return context.out.writeImageSets("dot/" + std::to_string(p + 1) + ".png", dotImage, error) &&
           context.out.writeImageSets(backgroundFile(p), bgImage, error);
}

bool buildPlaySheet(const JobContext& context, std::string& error)
{
    std::vector<SheetFrame> frames;
    // A blank board-sized image serves as the area frame.
    frames.push_back({kAreaFrame, Image(kBoardPixels, kBoardPixels)});
    std::string dashDot = fillTemplate(readFile(context.resourcesDir + "/ui/dash-dot.svg"), "DARK", "#3a3a4e");
    frames.push_back({kDashDotFrame, renderAt(dashDot, kDashDotPixels, kDashDotPixels, error)});
    for (size_t p = 0; p < context.packs.size(); ++p) {
        // Each pack contributes exactly two decoration frames, from decorations[0] and
        // decorations[1].
        for (int i = 0; i < 2; ++i) {
            std::string svg = readFile(context.openmoji.colorSvg(context.packs[p].decorations[i]));
            Image image = renderAt(svg, kDecorationPixels, kDecorationPixels, error);
            if (image.empty()) return false;
            frames.push_back({decorationFrame(static_cast<int>(p), i), image});
        }
    }
    return context.out.writeSheetSets(kPlaySheetBase, frames, error);
}

bool buildParticles(const JobContext& context, std::string& error)
{
    for (const std::string name : {"dot-effect", "dust"}) {
        bool ok = false;
        // The file is taken as it is for the hd set; only the sd copy is rescaled, at half size.
        std::string hd = readFile(context.resourcesDir + "/particles/" + name + ".plist", &ok);
        if (!ok) {
            error = "missing particles/" + name + ".plist";
            return false;
        }
        std::string sd = scaleParticleFile(hd, 0.5, error);
        if (sd.empty() || !context.out.writeBytes("hd/" + name + ".plist", hd, error) ||
            !context.out.writeBytes("sd/" + name + ".plist", sd, error))
            return false;
    }
    return true;
}

}  // namespace

bool renderListedImages(const JobContext& context, const std::string& folder, std::string& error)
{
    std::string dir = context.resourcesDir + "/" + folder + "/";
    std::istringstream list(readFile(dir + "images.txt"));
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream words(line);
        std::string output, source;
        int width = 0, height = 0;
        // Empty and whitespace-only lines fail the first read and are skipped, as are lines whose
        // first word starts with '#'.
        if (!(words >> output) || output[0] == '#') continue;
        if (!(words >> source >> width >> height) || width <= 0 || height <= 0) {
            error = folder + "/images.txt: cannot read \"" + line + "\"";
            return false;
        }
        bool ok = false;
        std::string svg = readFile(dir + source, &ok);
        Image image = ok ? renderAt(svg, width, height, error) : Image();
        if (image.empty()) {
            // If the file was read, the renderer's own message is kept after the path; otherwise
            // the message says the file is missing.
            error = folder + "/" + source + ": " + (ok ? error : "missing");
            return false;
        }
        if (!context.out.writeImageSets(output, image, error)) return false;
    }
    return true;
}

std::string fillTemplate(std::string text, const std::string& name, const std::string& value)
{
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    // Jumping past the inserted value keeps the search from rescanning replacement text. A match
    // glued to a letter, digit or underscore is skipped, so "TOP" is left alone inside "TOP_2" or
    // "STOP".
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at)) {
        bool whole =
            (at == 0 || !isWord(text[at - 1])) && (at + name.size() >= text.size() || !isWord(text[at + name.size()]));
        if (whole) {
            text.replace(at, name.size(), value);
            at += value.size();
        } else {
            at += name.size();
        }
    }
    return text;
}

std::string scaleParticleFile(const std::string& plist, double factor, std::string& error)
{
    static const std::set<std::string> lengths{"speed",
                                               "speedVariance",
                                               "gravityx",
                                               "gravityy",
                                               "sourcePositionVariancex",
                                               "sourcePositionVariancey",
                                               "startParticleSize",
                                               "startParticleSizeVariance",
                                               "finishParticleSizeVariance",
                                               "radialAcceleration",
                                               "radialAccelVariance",
                                               "tangentialAcceleration",
                                               "tangentialAccelVariance",
                                               "maxRadius",
                                               "maxRadiusVariance",
                                               "minRadiusVariance"};
    tinyxml2::XMLDocument doc;
    if (doc.Parse(plist.c_str(), plist.size()) != tinyxml2::XML_SUCCESS || !doc.FirstChildElement("plist")) {
        error = "particle file is not a plist";
        return {};
    }
    tinyxml2::XMLElement* dict = doc.FirstChildElement("plist")->FirstChildElement("dict");
    for (auto* key = dict ? dict->FirstChildElement("key") : nullptr; key; key = key->NextSiblingElement("key")) {
        tinyxml2::XMLElement* value = key->NextSiblingElement();
        std::string name = key->GetText() ? key->GetText() : "";
        // finishParticleSize is scaled unless its value is exactly -1, which is left untouched.
        bool scaled = lengths.count(name) || (name == "finishParticleSize" && value && value->DoubleText() != -1.0);
        // Only <real> values change (speed 120.0 with factor 0.5 becomes 60); <integer> values and
        // keys followed by no element stay as they are.
        if (scaled && value && std::string(value->Name()) == "real") value->SetText(value->DoubleText() * factor);
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    return printer.CStr();
}

std::string uiJobKey(const JobContext& context)
{
    StampHasher hasher;
    hasher.add(context.toolHash);
    std::vector<std::string> files;
    for (const auto& sub : {"ui", "particles"})
        for (const auto& entry : fs::directory_iterator(context.resourcesDir + "/" + sub))
            files.push_back(entry.path().string());
    // Sorting makes the key independent of directory iteration order; each file's name is hashed
    // with its contents, so a rename changes the key too.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) hasher.add(fileNameOf(f)).addFile(f);
    for (const auto& pack : context.packs) {
        // Pack colours are hashed as well because they are substituted into templates and never
        // read from a file.
        hasher.add(pack.accent.hex() + pack.backgroundTop.hex() + pack.backgroundBottom.hex());
        for (const auto& d : pack.decorations) hasher.addFile(context.openmoji.colorSvg(d));
    }
    return hasher.hex();
}

bool buildUiArt(const JobContext& context, std::string& error)
{
    if (!buildListedImages(context, error) || !buildPlaySheet(context, error) || !buildParticles(context, error))
        return false;
    for (size_t p = 0; p < context.packs.size(); ++p)
        if (!buildPackImages(context, context.packs[p], static_cast<int>(p), error)) return false;
    return true;
}

}  // namespace assetgen
