/*
 * Turns atlas text into an Atlas. The AtlasReader constructor splits the text into lines, then
 * read() walks them: the first non-blank line after a blank one names a page and is followed by
 * that page's fixed header lines, and each later non-blank line names a region followed by its
 * fields. Each page goes to the TextureLoader as soon as its header is read, so the loader can
 * correct the page size before any UVs exist. UVs are filled in only after every line has parsed,
 * and Atlas::parse logs the first error and returns null.
 */
#include "spine/Atlas.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "base/CCConsole.h"

namespace spine {

namespace {

// Only spaces and tabs count as blank, and an empty line is blank too.
bool isBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// Strips spaces and tabs from both ends; an empty or all-blank string gives an empty result.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Accepts only a whole base-10 number that fits in int, and leaves out untouched on failure;
// strtol allows a leading sign, so "-3" parses, while "", "3x" or a value past INT_MAX fail.
bool parseInt(const std::string& text, int& out)
{
    if (text.empty()) {
        return false;
    }
    // Cleared first because strtol sets errno on overflow but never resets it.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // A non-null *end means trailing text; the range test matters where long is wider than int,
    // ERANGE where it is not.
    if (*end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// Exact, case-sensitive match; an unknown name returns false and leaves out unchanged.
bool parseFilter(const std::string& name, AtlasFilter& out)
{
    static const std::pair<const char*, AtlasFilter> names[] = {
        {"Nearest", AtlasFilter::Nearest},
        {"Linear", AtlasFilter::Linear},
        {"MipMap", AtlasFilter::MipMap},
        {"MipMapNearestNearest", AtlasFilter::MipMapNearestNearest},
        {"MipMapLinearNearest", AtlasFilter::MipMapLinearNearest},
        {"MipMapNearestLinear", AtlasFilter::MipMapNearestLinear},
        {"MipMapLinearLinear", AtlasFilter::MipMapLinearLinear},
    };
    for (const auto& [text, filter] : names) {
        if (name == text) {
            out = filter;
            return true;
        }
    }
    return false;
}

}  // namespace

// Reads the text line by line. The format is positional: each page header and region has its
// lines in a fixed order, and only the text after each colon matters.
class AtlasReader {
public:
    // Every line is kept, blank ones included, since blank lines separate pages; text ending in a
    // newline yields one final empty line, and empty text yields a single empty line.
    explicit AtlasReader(const std::string& text)
    {
        size_t start = 0;
        // The <= lets text ending in '\n' produce that last empty line; end + 1 then passes size()
        // and stops the loop.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) {
                end = text.size();
            }
            std::string line = text.substr(start, end - start);
            // Drops a trailing CR so CRLF text parses like LF text.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            _lines.push_back(std::move(line));
            start = end + 1;
        }
    }

    bool read(Atlas& atlas, const std::string& folder, TextureLoader* loader)
    {
        // The page whose regions are being read; null means the next non-blank line names a new
        // page.
        AtlasPage* page = nullptr;
        while (_next < _lines.size()) {
            const std::string& line = _lines[_next++];
            if (isBlank(line)) {
                page = nullptr;  // a blank line ends the page
                continue;
            }
            // Leading indentation is dropped from the name, trailing spaces are kept.
            const std::string name = line.substr(line.find_first_not_of(" \t"));
            if (page == nullptr) {
                // readPage consumes the header lines itself, so the loop resumes at the first
                // region name.
                page = readPage(atlas, name, folder, loader);
                if (page == nullptr) {
                    return false;
                }
            } else if (!readRegion(atlas, *page, name)) {
                return false;
            }
        }
        // Each region's page size is final by now, including any size the loader took from the
        // image.
        for (auto& region : atlas._regions) {
            computeUVs(*region);
        }
        return true;
    }

    const std::string& error() const { return _error; }

private:
    bool fail(const std::string& message)
    {
        _error = "line " + std::to_string(_next) + ": " + message;
        return false;
    }

    // The comma-separated values after the colon of the next line.
    bool readValues(const char* what, std::vector<std::string>& values)
    {
        values.clear();
        if (_next >= _lines.size()) {
            return fail(std::string("missing '") + what + "' line");
        }
        const std::string& line = _lines[_next++];
        // The key before the colon is never checked, so any line with a colon is accepted in this
        // position; what only names the line in error messages.
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            return fail(std::string("expected '") + what + ": ...'");
        }
        size_t start = colon + 1;
        // At least one value is always pushed, so values[0] exists on success; "size: 2048, 1024"
        // gives {"2048", "1024"} and "x:" gives {""}.
        for (;;) {
            const size_t comma = line.find(',', start);
            values.push_back(
                trimmed(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
            if (comma == std::string::npos) {
                return true;
            }
            start = comma + 1;
        }
    }

    // Requires exactly count integers on the next line, written to out[0] through out[count - 1].
    bool readInts(const char* what, size_t count, int* out)
    {
        std::vector<std::string> values;
        if (!readValues(what, values)) {
            return false;
        }
        return intsFrom(what, values, count, out);
    }

    // Separate from readInts so readRegion can check numbers on a line it has already read.
    bool intsFrom(const char* what, const std::vector<std::string>& values, size_t count, int* out)
    {
        if (values.size() != count) {
            return fail(std::string("'") + what + "' needs " + std::to_string(count) + " numbers");
        }
        for (size_t i = 0; i < count; ++i) {
            if (!parseInt(values[i], out[i])) {
                return fail(std::string("'") + what + "' has a bad number: " + values[i]);
            }
        }
        return true;
    }

    // Reads size, format, filter and repeat in that order. The page is held locally and moved into
    // the atlas only after everything, the image load included, succeeds, so a failed page never
    // reaches _pages.
    AtlasPage* readPage(Atlas& atlas, const std::string& name, const std::string& folder, TextureLoader* loader)
    {
        auto page = std::make_unique<AtlasPage>();
        page->name = name;
        std::vector<std::string> values;
        int size[2];
        if (!readInts("size", 2, size) || !readValues("format", values)) {
            return nullptr;
        }
        page->width = size[0];
        page->height = size[1];
        // Only the first value of the format line is kept.
        page->format = values[0];
        if (!readValues("filter", values)) {
            return nullptr;
        }
        // Exactly two known names are needed; "filter: Linear, Linear" sets both min and mag to
        // Linear.
        if (values.size() != 2 || !parseFilter(values[0], page->minFilter) ||
            !parseFilter(values[1], page->magFilter)) {
            fail("bad filter");
            return nullptr;
        }
        if (!readValues("repeat", values)) {
            return nullptr;
        }
        const std::string& repeat = values[0];
        // Only the first value counts; "xy" repeats on both axes, "none" clamps both.
        if (repeat != "none" && repeat != "x" && repeat != "y" && repeat != "xy") {
            fail("bad repeat: " + repeat);
            return nullptr;
        }
        page->uWrap = repeat.find('x') != std::string::npos ? AtlasWrap::Repeat : AtlasWrap::ClampToEdge;
        page->vWrap = repeat.find('y') != std::string::npos ? AtlasWrap::Repeat : AtlasWrap::ClampToEdge;

        if (loader != nullptr) {
            // With no folder the page name is used as the path unchanged.
            const std::string path = folder.empty() ? name : folder + "/" + name;
            if (!loader->load(*page, path)) {
                fail("cannot load page image " + path);
                return nullptr;
            }
        }
        // Checked after loading because the loader may replace the size from the image; every UV
        // division uses this size.
        if (page->width <= 0 || page->height <= 0) {
            // This page is not in _pages yet, so the destructor would not release its texture; it
            // is released here.
            if (page->rendererObject != nullptr) {
                loader->unload(page->rendererObject);
            }
            fail("page " + name + " has no size");
            return nullptr;
        }
        atlas._pages.push_back(std::move(page));
        return atlas._pages.back().get();
    }

    // Reads rotate, xy, size, up to two optional four-value lines, orig, offset and index in that
    // order. Regions are appended in file order, which decides which duplicate findRegion returns.
    bool readRegion(Atlas& atlas, AtlasPage& page, const std::string& name)
    {
        auto region = std::make_unique<AtlasRegion>();
        region->page = &page;
        region->name = name;
        std::vector<std::string> values;
        if (!readValues("rotate", values)) {
            return false;
        }
        // "true" means 90 degrees, "false" keeps 0, anything else must be an integer angle.
        if (values[0] == "true") {
            region->degrees = 90;
        } else if (values[0] != "false" && !parseInt(values[0], region->degrees)) {
            return fail("bad rotate: " + values[0]);
        }
        // Only exactly 90 sets rotate, so "rotate: 270" keeps degrees 270 but leaves rotate false
        // for the UV math.
        region->rotate = region->degrees == 90;

        int pair[2];
        if (!readInts("xy", 2, pair)) {
            return false;
        }
        region->x = pair[0];
        region->y = pair[1];
        if (!readInts("size", 2, pair)) {
            return false;
        }
        region->width = pair[0];
        region->height = pair[1];

        // Optional nine-patch lines come before "orig"; they are told apart by having four values.
        if (!readValues("orig", values)) {
            return false;
        }
        // Each line read while the previous one had four values replaces it; after two such lines
        // the next must be orig. Errors on these lines are still reported as 'orig'.
        for (int optional = 0; optional < 2 && values.size() == 4; ++optional) {
            if (!readValues("orig", values)) {
                return false;
            }
        }
        // Any count other than two, such as a third four-value line, fails here.
        if (!intsFrom("orig", values, 2, pair)) {
            return false;
        }
        region->originalWidth = pair[0];
        region->originalHeight = pair[1];
        if (!readInts("offset", 2, pair)) {
            return false;
        }
        region->offsetX = static_cast<float>(pair[0]);
        region->offsetY = static_cast<float>(pair[1]);
        // The single number goes straight into the region's index.
        if (!readInts("index", 1, &region->index)) {
            return false;
        }
        atlas._regions.push_back(std::move(region));
        return true;
    }

    // A rotated region covers height by width pixels on the page, so the spans swap; on a 256x128
    // page, x 10, y 20, width 30, height 40, rotated gives spanX 40, spanY 30, u 10/256, u2
    // 50/256, v 20/128, v2 50/128.
    static void computeUVs(AtlasRegion& region)
    {
        const float pageWidth = static_cast<float>(region.page->width);
        const float pageHeight = static_cast<float>(region.page->height);
        const int spanX = region.rotate ? region.height : region.width;
        const int spanY = region.rotate ? region.width : region.height;
        region.u = region.x / pageWidth;
        region.v = region.y / pageHeight;
        region.u2 = (region.x + spanX) / pageWidth;
        region.v2 = (region.y + spanY) / pageHeight;
    }

    // All lines of the text with CRs stripped.
    std::vector<std::string> _lines;
    // Index of the next line to consume, shared by read and every helper.
    size_t _next = 0;
    std::string _error;
};

std::unique_ptr<Atlas> Atlas::parse(const std::string& text, const std::string& folder, TextureLoader* loader)
{
    // The constructor is private, so make_unique cannot be used.
    std::unique_ptr<Atlas> atlas(new Atlas());
    // Stored before reading so that, if parsing fails midway, the destructor still releases
    // textures of pages already loaded.
    atlas->_loader = loader;
    AtlasReader reader(text);
    if (!reader.read(*atlas, folder, loader)) {
        cocos2d::log("Atlas: %s", reader.error().c_str());
        return nullptr;
    }
    // Text with no page header, such as empty or all-blank text, reads without error but is
    // rejected here.
    if (atlas->_pages.empty()) {
        cocos2d::log("Atlas: no pages");
        return nullptr;
    }
    return atlas;
}

// With no loader nothing is unloaded.
Atlas::~Atlas()
{
    for (auto& page : _pages) {
        if (_loader != nullptr && page->rendererObject != nullptr) {
            _loader->unload(page->rendererObject);
        }
    }
}

// Linear search in file order.
AtlasRegion* Atlas::findRegion(const std::string& name)
{
    for (auto& region : _regions) {
        if (region->name == name) {
            return region.get();
        }
    }
    return nullptr;
}

}  // namespace spine
