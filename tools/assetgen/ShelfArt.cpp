/*
 * Draws the app shelf's art from SVG text and writes it into the bundle along with two fonts and a
 * chime. It then writes a demo shelf scenario one directory above the bundle. buildShelfArt
 * renders each pageArt entry at its own size, copies the fonts under new names and encodes
 * badgeChime as WAV. It then draws the badge and, for each kDemoApps entry, an icon and a banner
 * that layer an OpenMoji emoji over an SVG background with CairoCanvas. It stops at the first
 * failure, with error naming the file, and shelfArtJobKey hashes the files these steps read.
 */
#include "ShelfArt.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "BundleOutput.h"
#include "CairoCanvas.h"
#include "Hashing.h"
#include "OpenMojiPackage.h"
#include "SoundSynth.h"

namespace fs = std::filesystem;

namespace assetgen {
namespace {

// One image of the page art, written as shelf/<name>.png.
struct Art {
    const char* name;
    int width, height;
    std::string svgBody;  // inside <svg> of width x height
};

// The viewBox equals the pixel size, so one SVG unit is one pixel in every body here.
std::string svg(int w, int h, const std::string& body)
{
    std::ostringstream s;
    s << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h << "' viewBox='0 0 " << w << ' '
      << h << "'>" << body << "</svg>";
    return s.str();
}

std::string roundButton(const char* fill, const char* edge)
{
    // Radius 44 plus half the 4-pixel stroke reaches 46, leaving 2 pixels spare inside the
    // 96-pixel art. The white cross spans 32 to 64 around the centre 48.
    return std::string("<circle cx='48' cy='48' r='44' fill='") + fill + "' stroke='" + edge +
           "' stroke-width='4'/><path d='M32 32 L64 64 M64 32 L32 64' stroke='white' stroke-width='9' "
           "stroke-linecap='round'/>";
}

std::string pillButton(int w, int h, const char* fill, const char* shade)
{
    std::ostringstream s;
    // The shade rect sits lower, and the fill rect ends 6 pixels above the shade's bottom, so the
    // shade shows as a lip: at 400x100 the fill ends at y 92 and the shade at y 98. Each rx is
    // half its rect's height, which makes the ends round.
    s << "<rect x='2' y='4' width='" << w - 4 << "' height='" << h - 6 << "' rx='" << (h - 6) / 2 << "' fill='" << shade
      << "'/><rect x='2' y='2' width='" << w - 4 << "' height='" << h - 10 << "' rx='" << (h - 10) / 2 << "' fill='"
      << fill << "'/>";
    return s.str();
}

// Three slanted bands that fade from clear to white, towards the side the white area lies on.
std::string stripes(int w, int h, bool vertical)
{
    std::ostringstream s;
    const double alphas[] = {0.35, 0.65, 1.0};
    // Later bands are more opaque and start further along, so the stacked white builds up to full
    // white on one side.
    for (int i = 0; i < 3; ++i) {
        if (vertical) {
            // Bands start at x 40, 110 and 180 on the bottom edge and 80 pixels further right on
            // the top edge, and each runs to the right edge.
            const int x = 40 + i * 70;
            s << "<polygon points='" << x + 80 << ",0 " << w << ",0 " << w << ',' << h << ' ' << x << ',' << h
              << "' fill='white' fill-opacity='" << alphas[i] << "'/>";
        } else {
            // Bands start at y 90, 130 and 170 on the left edge and 60 pixels higher on the right,
            // and each covers everything below that slope.
            const int y = 30 + i * 40;
            s << "<polygon points='0," << y + 60 << ' ' << w << ',' << y << ' ' << w << ',' << h << " 0," << h
              << "' fill='white' fill-opacity='" << alphas[i] << "'/>";
        }
    }
    return s.str();
}

const std::vector<Art>& pageArt()
{
    // Built once on the first call; the vector and its SVG strings live until exit.
    static const std::vector<Art> art = {
        // The caps outline only their curve: an outline along the straight edge would show as a
        // seam where they meet the middle.
        {"label_left", 24, 48,
         "<path d='M24 1 A23 23 0 0 0 24 47 Z' fill='#eef8e6'/>"
         "<path d='M24 1 A23 23 0 0 0 24 47' fill='none' stroke='#5db225' stroke-width='2'/>"},
        {"label_center", 8, 48,
         "<rect x='0' y='0' width='8' height='48' fill='#eef8e6'/>"
         "<rect x='0' y='0' width='8' height='2' fill='#5db225'/>"
         "<rect x='0' y='46' width='8' height='2' fill='#5db225'/>"},
        {"label_right", 24, 48,
         "<path d='M0 1 A23 23 0 0 1 0 47 Z' fill='#eef8e6'/>"
         "<path d='M0 1 A23 23 0 0 1 0 47' fill='none' stroke='#5db225' stroke-width='2'/>"},
        {"button_close", 96, 96, roundButton("#7aa7c7", "#5b87a6")},
        {"button_close_pressed", 96, 96, roundButton("#5b87a6", "#436b88")},
        {"shelf-button-big-normal", 400, 100, pillButton(400, 100, "#5db225", "#3f8a12")},
        {"shelf-button-big-pressed", 400, 100, pillButton(400, 100, "#4a951b", "#336f0d")},
        {"shelf-button-small-normal", 240, 72, pillButton(240, 72, "#2f8be6", "#1d67b3")},
        {"shelf-button-small-pressed", 240, 72, pillButton(240, 72, "#2373c2", "#17528f")},
        {"arrow", 40, 40,
         "<path d='M12 6 L28 20 L12 34' fill='none' stroke='white' stroke-width='7' "
         "stroke-linecap='round' stroke-linejoin='round'/>"},
        {"Stripes_1", 320, 640, stripes(320, 640, true)},
        {"Stripes_3", 1024, 256, stripes(1024, 256, false)},
        {"Shadow", 64, 16,
         "<defs><linearGradient id='g' x1='0' y1='0' x2='0' y2='1'><stop offset='0' "
         "stop-color='black' stop-opacity='0.22'/><stop offset='1' stop-color='black' "
         "stop-opacity='0'/></linearGradient></defs><rect width='64' height='16' fill='url(#g)'/>"},
        {"item_rect", 400, 160,
         "<rect x='2' y='2' width='396' height='156' rx='18' fill='white' stroke='#d3e3e8' "
         "stroke-width='3'/>"},
    };
    return art;
}

// The demo apps: a bundle identifier, a title, an OpenMoji code and a colour for its art.
struct DemoApp {
    const char* bundleId;
    const char* title;
    const char* emoji;
    const char* colour;
    // Written as the app's score in shelf.json; the entries here run from 40 down to 15.
    int score;
};

const DemoApp kDemoApps[] = {
    {"com.koruzud.rocketjump", "Rocket Jump", "1F680", "#3b6fd6", 40},
    {"com.koruzud.foxforest", "Fox Forest", "1F98A", "#e0752d", 35},
    {"com.koruzud.puzzletown", "Puzzle Town", "1F9E9", "#7a4fc2", 30},
    {"com.koruzud.turtlebeach", "Turtle Beach", "1F422", "#2aa189", 25},
    {"com.koruzud.musicbox", "Music Box", "1F3B5", "#d6497a", 20},
    {"com.koruzud.paintpals", "Paint Pals", "1F3A8", "#e3b12a", 15},
};

// Icon side in pixels; the literal 160 in iconOf's background rect must match it.
constexpr int kIconSide = 160;
// Square: the header layouts scale the banner to the header's height and put the featured texts
// right of it, which a wider banner would cover.
constexpr int kBannerWidth = 512, kBannerHeight = 512;
// badgeImage's SVG uses the same 300 by 280 size as literals.
constexpr int kBadgeWidth = 300, kBadgeHeight = 280;

Image emojiImage(const JobContext& context, const std::string& code, int side, std::string& error)
{
    bool ok = false;
    // Reads the colour SVG for this code from the OpenMoji package in the job context.
    const std::string text = readFile(context.openmoji.colorSvg(code), &ok);
    if (!ok) {
        error = "OpenMoji has no " + code;
        return Image();
    }
    // Renders the emoji's whole viewport into a side-by-side square; callers treat an empty Image
    // as failure.
    return renderSvg(text, side, side, {0, 0, double(side), double(side)}, error);
}

Image iconOf(const JobContext& context, const DemoApp& app, std::string& error)
{
    Image background = renderSvg(
        svg(kIconSide, kIconSide, std::string("<rect width='160' height='160' rx='34' fill='") + app.colour + "'/>"),
        kIconSide, kIconSide, {0, 0, kIconSide, kIconSide}, error);
    // A 132-pixel emoji placed at 14,14 leaves a 14-pixel margin on every side of the 160-pixel
    // icon.
    Image emoji = emojiImage(context, app.emoji, 132, error);
    // If either image is empty, the whole icon fails.
    if (background.empty() || emoji.empty()) return Image();
    CairoCanvas canvas(kIconSide, kIconSide);
    canvas.paintImage(background, 0, 0);
    canvas.paintImage(emoji, 14, 14);
    return canvas.toImage();
}

Image bannerOf(const JobContext& context, const DemoApp& app, std::string& error)
{
    // The layouts hide about the top and bottom sixth and whiten the right quarter under their
    // stripes, so the picture sits left of the middle, a little above it.
    constexpr int kEmojiSide = 290, kCentreX = 205, kCentreY = 240;
    std::ostringstream body;
    // A diagonal gradient runs from white at the top left to the app's colour, with a half-clear
    // white disc behind the emoji.
    body << "<defs><linearGradient id='g' x1='0' y1='0' x2='1' y2='1'><stop offset='0' stop-color='white'/>"
         << "<stop offset='1' stop-color='" << app.colour << "'/></linearGradient></defs>"
         << "<rect width='" << kBannerWidth << "' height='" << kBannerHeight << "' fill='url(#g)'/>"
         << "<circle cx='" << kCentreX << "' cy='" << kCentreY << "' r='165' fill='white' fill-opacity='0.45'/>";
    Image background = renderSvg(svg(kBannerWidth, kBannerHeight, body.str()), kBannerWidth, kBannerHeight,
                                 {0, 0, kBannerWidth, kBannerHeight}, error);
    Image emoji = emojiImage(context, app.emoji, kEmojiSide, error);
    if (background.empty() || emoji.empty()) return Image();
    CairoCanvas canvas(kBannerWidth, kBannerHeight);
    canvas.paintImage(background, 0, 0);
    // Centres the 290-pixel emoji on (205, 240), so its top left lands at (60, 95).
    canvas.paintImage(emoji, kCentreX - kEmojiSide / 2, kCentreY - kEmojiSide / 2);
    return canvas.toImage();
}

// A frame with a window where the featured icon shows through (its centre at 54.5% of the width
// and 37.8% of the height from the bottom), and a "NEW" ribbon above it.
Image badgeImage(std::string& error)
{
    // The mask is white except for a black rounded square. The 167-pixel frame at (80, 90) is
    // therefore drawn with a 131-pixel hole at (98, 108), 18 pixels in from its edge.
    const std::string body =
        "<defs><mask id='m'><rect width='300' height='280' fill='white'/>"
        "<rect x='98' y='108' width='131' height='131' rx='26' fill='black'/></mask></defs>"
        "<rect x='80' y='90' width='167' height='167' rx='36' fill='#ffffff' stroke='#2f8be6' stroke-width='8' "
        "mask='url(#m)'/>"
        "<rect x='66' y='30' width='196' height='56' rx='28' fill='#e23c5a'/>"
        "<text x='164' y='69' font-family='DejaVu Sans' font-weight='bold' font-size='32' fill='white' "
        "text-anchor='middle'>NEW</text>";
    return renderSvg(svg(kBadgeWidth, kBadgeHeight, body), kBadgeWidth, kBadgeHeight, {0, 0, kBadgeWidth, kBadgeHeight},
                     error);
}

std::string jsonText(const std::string& text)
{
    return "\"" + text + "\"";  // the demo's texts hold no quotes or backslashes
}

std::string demoList()
{
    std::ostringstream list;
    // The badge name here must match the badge.png that buildShelfArt writes.
    list << "{\n \"badge\": \"badge.png\",\n \"apps\": [\n";
    bool first = true;
    for (const DemoApp& app : kDemoApps) {
        const std::string id = app.bundleId;
        // The slug is the part after the last dot, such as rocketjump for the first app; the icon
        // and banner names are built from it exactly as in buildShelfArt.
        const std::string slug = id.substr(id.rfind('.') + 1);
        // first keeps the separator off the first entry, so the array has no leading comma.
        list << (first ? "" : ",\n") << "  {\"bundleId\": " << jsonText(id) << ", \"score\": " << app.score
             << ", \"title\": " << jsonText(app.title) << ", \"description\": "
             << jsonText(std::string("A gentle game about ") + app.title + " for little hands.")
             << ", \"featured_title\": " << jsonText(app.title) << ", \"featured_description\": "
             << jsonText(std::string("Play ") + app.title + ": new pictures, songs and puzzles every week.")
             << ", \"icon\": " << jsonText(slug + "-icon.png") << ", \"banner\": " << jsonText(slug + "-banner.png")
             << ", \"url\": " << jsonText("https://apps.koruzud.example/" + slug) << "}";
        first = false;
    }
    list << "\n ]\n}\n";
    return list.str();
}

// A short rising chime for the badge's arrival.
Samples badgeChime()
{
    // A buffer of about 0.35 seconds of silence at kSampleRate, filled below.
    Samples s(static_cast<size_t>(kSampleRate * 0.35), 0.0f);
    const double notes[] = {659.25, 987.77};
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSampleRate;
        // Two notes: the first until 0.12 s, then the second.
        const double f = t < 0.12 ? notes[0] : notes[1];
        // The decay restarts at 0.12 s, so the second note strikes at full loudness. At t = 0.11
        // the envelope is exp(-0.66), about 0.52, and at 0.12 it is back to 1.
        const double envelope = std::exp(-6.0 * (t < 0.12 ? t : t - 0.12));
        s[i] = static_cast<float>(0.6 * envelope * std::sin(2 * M_PI * f * t));
    }
    return s;
}

bool copyFont(const BundleOutput& out, const std::string& from, const std::string& to, std::string& error)
{
    bool ok = false;
    // Reads the whole font into memory and writes it unchanged under the new name; a missing
    // source reports its path.
    const std::string bytes = readFile(from, &ok);
    if (!ok) {
        error = "missing font " + from;
        return false;
    }
    return out.writeBytes(to, bytes, error);
}

// Absolute paths on the build host; shelfArtJobKey hashes both files and buildShelfArt copies
// them.
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf";
constexpr const char* kMediumFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

}  // namespace

std::string shelfArtJobKey(const JobContext& context)
{
    StampHasher hasher;
    // The key covers the tool hash, both fonts and every demo app's emoji SVG; the art, colours
    // and texts are constants in this file.
    hasher.add(context.toolHash).addFile(kRegularFont).addFile(kMediumFont);
    for (const DemoApp& app : kDemoApps) hasher.addFile(context.openmoji.colorSvg(app.emoji));
    return hasher.hex();
}

bool buildShelfArt(const JobContext& context, std::string& error)
{
    const BundleOutput& out = context.out;
    // Page art goes through writeImageSets, unlike the demo files below, which use writeImage.
    for (const Art& art : pageArt()) {
        Image image = renderSvg(svg(art.width, art.height, art.svgBody), art.width, art.height,
                                {0, 0, double(art.width), double(art.height)}, error);
        if (image.empty() || !out.writeImageSets(std::string("shelf/") + art.name + ".png", image, error)) {
            // Prefixes the file path to the message from whichever step failed.
            error = std::string("shelf/") + art.name + ": " + error;
            return false;
        }
    }
    // Short-circuiting stops at the first failed copy or write, leaving error as that step set it.
    if (!copyFont(out, kRegularFont, "shelf/positype.ttf", error) ||
        !copyFont(out, kMediumFont, "shelf/positype_medium.ttf", error) ||
        !out.writeBytes("sounds/shelf-badge-appear.wav", encodeWav(badgeChime()), error)) {
        return false;
    }

    // The demo service's files live beside the bundle, not in it: the game downloads them.
    const std::string demo = "../shelf-demo/";
    // The badge is drawn before any app; a failure here returns without a prefix on error.
    Image badge = badgeImage(error);
    if (badge.empty() || !out.writeImage(demo + "badge.png", badge, error)) return false;
    for (const DemoApp& app : kDemoApps) {
        const std::string id = app.bundleId;
        const std::string slug = id.substr(id.rfind('.') + 1);
        // Both images are drawn before either is checked; a failure in either gets the app's slug
        // in front of error.
        Image icon = iconOf(context, app, error);
        Image banner = bannerOf(context, app, error);
        if (icon.empty() || banner.empty() || !out.writeImage(demo + slug + "-icon.png", icon, error) ||
            !out.writeImage(demo + slug + "-banner.png", banner, error)) {
            error = slug + ": " + error;
            return false;
        }
    }
    // The list is written last, after every file it names.
    return out.writeBytes(demo + "shelf.json", demoList(), error);
}

}  // namespace assetgen
