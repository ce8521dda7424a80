/*
 * Finds the outer outline of a picture and measures it by arc length. traceOutline averages alpha
 * into 4-pixel cells and closes small gaps by dilating then eroding. It fills holes, keeps the
 * largest connected shape and walks the cell edges around it. It then smooths the walk and scales
 * it back to picture pixels. Each point's running arc length is stored, so pointAt finds a
 * position by binary search and between samples a stretch one pixel of arc at a time.
 */
#include "OutlineTracer.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

constexpr int kFactor = 4;     // grid cell size in picture pixels
constexpr int kClosing = 2;    // gaps up to about twice this (in cells) are closed
constexpr int kSmoothing = 4;  // moving-average half window, in cells

struct Grid {
    int w = 0, h = 0;
    std::vector<uint8_t> cells;
    // Coordinates off the grid read as empty, which flood and morph rely on.
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && cells[static_cast<size_t>(y) * w + x]; }
    void set(int x, int y, bool v) { cells[static_cast<size_t>(y) * w + x] = v; }
};

Grid coarseMask(const Image& picture)
{
    // Integer division drops any last row or column of pixels that does not fill a whole cell.
    Grid g{picture.width() / kFactor, picture.height() / kFactor, {}};
    g.cells.assign(static_cast<size_t>(g.w) * g.h, 0);
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            int sum = 0;
            for (int dy = 0; dy < kFactor; ++dy)
                for (int dx = 0; dx < kFactor; ++dx) sum += picture.alpha(x * kFactor + dx, y * kFactor + dy);
            // A cell is solid when its mean alpha exceeds 128, that is when the sum over its 16
            // pixels passes 2048.
            g.set(x, y, sum > 128 * kFactor * kFactor);
        }
    return g;
}

Grid morph(const Grid& in, bool dilate)
{
    Grid out = in;
    for (int y = 0; y < in.h; ++y)
        for (int x = 0; x < in.w; ++x) {
            // Dilation starts false and ORs, erosion starts true and ANDs, over the 13 offsets
            // within radius kClosing. Off-grid cells read as empty, so erosion clears every cell
            // within kClosing of the grid's edge.
            bool v = !dilate;
            for (int dy = -kClosing; dy <= kClosing; ++dy)
                for (int dx = -kClosing; dx <= kClosing; ++dx) {
                    if (dx * dx + dy * dy > kClosing * kClosing) continue;
                    bool c = in.at(x + dx, y + dy);
                    v = dilate ? (v || c) : (v && c);
                }
            out.set(x, y, v);
        }
    return out;
}

// Cells reachable from `start` through cells equal to `value` (8-connected).
std::vector<uint8_t> flood(const Grid& g, std::vector<std::pair<int, int>> starts, bool value)
{
    // Uses an explicit stack instead of recursion. Neighbours are pushed unchecked, and bounds,
    // repeats and value are tested when each is popped.
    std::vector<uint8_t> seen(g.cells.size(), 0);
    while (!starts.empty()) {
        auto [x, y] = starts.back();
        starts.pop_back();
        if (x < 0 || y < 0 || x >= g.w || y >= g.h) continue;
        size_t i = static_cast<size_t>(y) * g.w + x;
        if (seen[i] || g.at(x, y) != value) continue;
        seen[i] = 1;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) starts.push_back({x + dx, y + dy});
    }
    return seen;
}

Grid solidLargestShape(const Grid& closed)
{
    std::vector<std::pair<int, int>> border;
    for (int x = 0; x < closed.w; ++x) border.insert(border.end(), {{x, 0}, {x, closed.h - 1}});
    for (int y = 0; y < closed.h; ++y) border.insert(border.end(), {{0, y}, {closed.w - 1, y}});
    // Empty cells reachable from the border are the background; everything else, enclosed holes
    // included, becomes part of the filled shape.
    std::vector<uint8_t> outside = flood(closed, border, false);
    Grid filled = closed;
    for (size_t i = 0; i < filled.cells.size(); ++i) filled.cells[i] = !outside[i];

    std::vector<uint8_t> best;
    size_t bestCount = 0;
    std::vector<uint8_t> labelled(filled.cells.size(), 0);
    for (int y = 0; y < filled.h; ++y)
        for (int x = 0; x < filled.w; ++x) {
            size_t i = static_cast<size_t>(y) * filled.w + x;
            if (!filled.cells[i] || labelled[i]) continue;
            std::vector<uint8_t> part = flood(filled, {{x, y}}, true);
            size_t count = 0;
            for (size_t k = 0; k < part.size(); ++k)
                if (part[k]) {
                    labelled[k] = 1;
                    ++count;
                }
            // The strict comparison keeps the first of equally large parts in row order.
            if (count > bestCount) {
                bestCount = count;
                best = std::move(part);
            }
        }
    Grid out = filled;
    // With no solid cell the result is an all-empty grid, which crackFollow turns into no points.
    out.cells = best.empty() ? std::vector<uint8_t>(filled.cells.size(), 0) : best;
    return out;
}

// Follows the cell edges around the shape with the inside on the right.
std::vector<PointD> crackFollow(const Grid& g)
{
    int sx = -1, sy = -1;
    // Starts at the top-left corner of the first solid cell in row order, heading right along its
    // top edge.
    for (int y = 0; y < g.h && sx < 0; ++y)
        for (int x = 0; x < g.w; ++x)
            if (g.at(x, y)) {
                sx = x;
                sy = y;
                break;
            }
    std::vector<PointD> pts;
    if (sx < 0) return pts;
    int x = sx, y = sy, dx = 1, dy = 0;
    // Returns the cell lying between vertex (vx, vy) and the vertex reached by stepping by a then
    // b. With y down, (dy, -dx) is the left of the heading.
    auto cellAt = [&](int vx, int vy, int ax, int ay, int bx, int by) {
        return g.at(std::min(vx, vx + ax + bx), std::min(vy, vy + ay + by));
    };
    // The cap of four points per cell ends the walk even if it never returns to the start.
    do {
        pts.push_back({double(x), double(y)});
        int lx = dy, ly = -dx, rx = -dy, ry = dx;
        bool aheadLeft = cellAt(x, y, dx, dy, lx, ly), aheadRight = cellAt(x, y, dx, dy, rx, ry);
        // Turns left when the cell ahead-left is inside, turns right when the cell ahead-right is
        // outside, and otherwise goes straight, so the inside stays on the right.
        if (aheadLeft) {
            dx = lx;
            dy = ly;
        } else if (!aheadRight) {
            dx = rx;
            dy = ry;
        }
        x += dx;
        y += dy;
        // The start corner touches only one cell of the shape, so the walk passes it once.
    } while (!(x == sx && y == sy) && pts.size() < 4u * g.cells.size());
    return pts;
}

std::vector<PointD> smoothClosed(const std::vector<PointD>& pts)
{
    size_t n = pts.size();
    std::vector<PointD> out(n);
    for (size_t i = 0; i < n; ++i) {
        PointD sum;
        // Each point becomes the mean of itself and four neighbours on each side, wrapping around
        // the closed walk. It is then multiplied by kFactor to turn cell corners into picture
        // pixels.
        for (int k = -kSmoothing; k <= kSmoothing; ++k) {
            const PointD& p = pts[(i + n + k) % n];
            sum.x += p.x;
            sum.y += p.y;
        }
        out[i] = {sum.x / (2 * kSmoothing + 1) * kFactor, sum.y / (2 * kSmoothing + 1) * kFactor};
    }
    // Start at the topmost point so every picture's walk begins at the top.
    auto top = std::min_element(out.begin(), out.end(), [](const PointD& a, const PointD& b) {
        // Ties within 1e-9 in y go to the smaller x.
        return a.y < b.y - 1e-9 || (std::abs(a.y - b.y) <= 1e-9 && a.x < b.x);
    });
    std::rotate(out.begin(), top, out.end());
    return out;
}

}  // namespace

PointD Outline::pointAt(double s) const
{
    if (points.empty()) return {};
    // fmod, plus adding length when negative, maps any s into [0, length); with length 100, s =
    // -30 becomes 70.
    s = std::fmod(s, length);
    if (s < 0) s += length;
    // arc[0] is 0, so i is never below 0; it is the last point whose arc is at most s.
    size_t i = static_cast<size_t>(std::upper_bound(arc.begin(), arc.end(), s) - arc.begin()) - 1;
    const PointD& a = points[i];
    const PointD& b = points[(i + 1) % points.size()];
    // The last segment runs back to point 0 and ends at length. A zero-length segment gives t = 0.
    double next = i + 1 < arc.size() ? arc[i + 1] : length;
    double t = next > arc[i] ? (s - arc[i]) / (next - arc[i]) : 0;
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

std::vector<PointD> Outline::between(double from, double to) const
{
    std::vector<PointD> out{pointAt(from)};
    // Samples sit on whole arc values: from 3.4 to 6 gives 3.4, 4, 5 and 6. A value of to past
    // length wraps through pointAt.
    for (double s = std::floor(from) + 1; s < to; s += 1.0) out.push_back(pointAt(s));
    out.push_back(pointAt(to));
    return out;
}

Outline traceOutline(const Image& picture)
{
    Grid mask = coarseMask(picture);
    Grid shape = solidLargestShape(morph(morph(mask, true), false));
    Outline outline;
    outline.points = smoothClosed(crackFollow(shape));
    double s = 0;
    // The closing segment from the last point back to the first is included, so length is the full
    // perimeter.
    for (size_t i = 0; i < outline.points.size(); ++i) {
        outline.arc.push_back(s);
        const PointD& a = outline.points[i];
        const PointD& b = outline.points[(i + 1) % outline.points.size()];
        s += std::hypot(b.x - a.x, b.y - a.y);
    }
    outline.length = s;
    return outline;
}

std::vector<double> evenMarks(const Outline& outline, int count)
{
    std::vector<double> marks;
    // For example, length 3000 and count 10 give 0, 300, ..., 2700; the last mark stops one
    // spacing short of the end.
    for (int i = 0; i < count; ++i) marks.push_back(outline.length * i / count);
    return marks;
}

}  // namespace assetgen
