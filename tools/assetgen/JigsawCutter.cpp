/*
 * Cuts a picture into jigsaw pieces. JigsawLayout trims the picture to its opaque bounds, rounded
 * to even pixels, and picks a row count from the aspect. It splits the rows, then each row's
 * columns, at ink-weighted positions, and traces each cell's outline from knobbed edges that are
 * cached, so neighbours share identical curves. cutJigsaw fills each outline into an A8 coverage
 * mask with Cairo and normalises all the masks together so that overlapping coverage sums to 255.
 * It then copies each piece's pixels, scaled by its mask, into an image sized to that mask's even
 * bounds. The same picture, count and seed always give the same pieces, because the generator is
 * deterministic and edges are requested in a fixed order.
 */
#include "JigsawCutter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "CairoCanvas.h"

namespace assetgen {
namespace {

// Small deterministic generator (same sequence on every machine).
class SeededRandom {
public:
    // The seed is mixed by a multiply-add before use; next() is a 13/17/5 xorshift32 step.
    explicit SeededRandom(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    uint32_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // The low 24 bits divided by 2^24 give a value in [0, 1).
    double unit() { return (next() & 0xffffff) / double(0x1000000); }

private:
    uint32_t state_;
};

// Ink-weighted cut positions: `parts` slices of [lo, hi) along one axis whose
// weights follow `ink`, blended with an even split so no slice gets too thin.
std::vector<int> splitByInk(const std::vector<double>& ink, int lo, int hi, int parts)
{
    double total = 0;
    for (int i = lo; i < hi; ++i) total += ink[i];
    std::vector<int> cuts{lo};
    double acc = 0;
    // `i` and `acc` carry over between cuts, so the scan passes over the range only once.
    int i = lo;
    for (int k = 1; k < parts; ++k) {
        double target = total * k / parts;
        while (i < hi && acc + ink[i] < target) acc += ink[i++];
        double even = lo + double(hi - lo) * k / parts;
        // The cut is the average of the ink cut and the even cut. For rows 0–100 with all ink
        // spread over rows 0–39 and 2 parts: the ink cut is 20, the even cut is 50, so the cut
        // lands at 35.
        int cut = static_cast<int>(std::lround(0.5 * i + 0.5 * even));
        // Keeps each slice at least 2 px tall and leaves 2 px for each slice still to come.
        cuts.push_back(std::clamp(cut, cuts.back() + 2, hi - 2 * (parts - k)));
    }
    // The result has parts + 1 entries, from lo to hi.
    cuts.push_back(hi);
    return cuts;
}

// Rows and the number of pieces in each, for a region of the given aspect.
std::vector<int> rowCounts(int count, double width, double height)
{
    // Choosing rows ≈ √(count·h/w) keeps the cells near square: 12 pieces on a 400 × 300 area give
    // √9 = 3 rows of 4.
    int rows = std::clamp(static_cast<int>(std::lround(std::sqrt(count * height / width))), 1, count);
    // With four or more pieces, the picture is never a single strip.
    if (rows == 1 && count >= 4) rows = 2;
    std::vector<int> counts(rows, count / rows);
    // The remainder goes to the top rows: 10 pieces in 3 rows give 4, 3, 3.
    for (int r = 0; r < count % rows; ++r) counts[r] += 1;
    return counts;
}

// One edge between two cells, as a polyline from `a` to `b`.
std::vector<PointD> edgePolyline(PointD a, PointD b, double knobLimit, int side, double shift)
{
    std::vector<PointD> pts{a};
    double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    // A side of 0 marks an outer edge or an edge without a knob; such edges, and any edge shorter
    // than 24 px, stay straight.
    if (side == 0 || len < 24) {
        pts.push_back(b);
        return pts;
    }
    // (nx, ny) is the edge normal, flipped by `side`, so it decides which neighbour gets the tab.
    double ux = dx / len, uy = dy / len, nx = -uy * side, ny = ux * side;
    // The outline reaches v = 0.27, so dividing by 0.27 caps the knob's height at knobLimit; k is
    // also capped at the edge length.
    double k = std::min(len, knobLimit / 0.27);  // knob scale
    double centre = 0.5 + shift;
    // Knob outline in knob units: u along the edge (around the centre), v outward.
    static const double curve[][2] = {{-0.14, 0.00}, {-0.08, 0.00}, {-0.07, 0.05}, {-0.10, 0.10}, {-0.14, 0.18},
                                      {-0.10, 0.27}, {0.00, 0.27},  {0.10, 0.27},  {0.14, 0.18},  {0.10, 0.10},
                                      {0.07, 0.05},  {0.08, 0.00},  {0.14, 0.00}};
    auto at = [&](double u, double v) {
        double along = centre * len + u * k;
        return PointD{a.x + ux * along + nx * v * k, a.y + uy * along + ny * v * k};
    };
    // The straight run from `a` to the knob's base is implied by the next point.
    pts.push_back(at(curve[0][0], curve[0][1]));
    // Cubic Bezier segments: control points come in threes after the first point.
    for (int s = 0; s + 3 < 13; s += 3) {
        PointD p0 = at(curve[s][0], curve[s][1]), p1 = at(curve[s + 1][0], curve[s + 1][1]);
        PointD p2 = at(curve[s + 2][0], curve[s + 2][1]), p3 = at(curve[s + 3][0], curve[s + 3][1]);
        for (int i = 1; i <= 12; ++i) {
            double t = i / 12.0, m = 1 - t;
            pts.push_back({m * m * m * p0.x + 3 * m * m * t * p1.x + 3 * m * t * t * p2.x + t * t * t * p3.x,
                           m * m * m * p0.y + 3 * m * m * t * p1.y + 3 * m * t * t * p2.y + t * t * t * p3.y});
        }
    }
    pts.push_back(b);
    return pts;
}

// The vertical span comes from rowCuts_[row] and rowCuts_[row + 1].
struct Cell {
    int row, x0, x1;
};

class JigsawLayout {
public:
    JigsawLayout(const Image& picture, int count, uint32_t seed) : random_(seed)
    {
        PixelRect b = picture.opaqueBounds(0);
        // The bounds are grown by at least 2 px and rounded to even coordinates, then clamped to
        // the picture. A right edge of 100 gives (103 & ~1) = 102.
        x0_ = std::max(0, (b.x - 2) & ~1);
        y0_ = std::max(0, (b.y - 2) & ~1);
        x1_ = std::min(picture.width(), (b.x + b.w + 3) & ~1);
        y1_ = std::min(picture.height(), (b.y + b.h + 3) & ~1);
        // Indexed by absolute y over the full height, because splitByInk reads ink at absolute
        // positions.
        std::vector<double> rowInk(picture.height(), 0.0);
        for (int y = y0_; y < y1_; ++y)
            for (int x = x0_; x < x1_; ++x) rowInk[y] += picture.alpha(x, y);
        std::vector<int> counts = rowCounts(count, x1_ - x0_, y1_ - y0_);
        rowCuts_ = splitByInk(rowInk, y0_, y1_, static_cast<int>(counts.size()));
        for (size_t r = 0; r < counts.size(); ++r) {
            std::vector<double> colInk(picture.width(), 0.0);
            // Column ink is measured only inside this row's band, so each row's columns follow its
            // own content.
            for (int y = rowCuts_[r]; y < rowCuts_[r + 1]; ++y)
                for (int x = x0_; x < x1_; ++x) colInk[x] += picture.alpha(x, y);
            std::vector<int> cuts = splitByInk(colInk, x0_, x1_, counts[r]);
            // Cells are stored row by row, left to right; pieces keep this order.
            for (int c = 0; c < counts[r]; ++c) cells_.push_back({static_cast<int>(r), cuts[c], cuts[c + 1]});
        }
    }

    size_t cellCount() const { return cells_.size(); }

    // The outline runs clockwise in image coordinates and ends on its starting corner.
    std::vector<PointD> outline(size_t index)
    {
        const Cell& c = cells_[index];
        double top = rowCuts_[c.row], bottom = rowCuts_[c.row + 1];
        std::vector<PointD> poly;
        append(poly, horizontalBoundary(c.row, c.x0, c.x1), false);     // top, left to right
        append(poly, verticalEdge(c.row, c.x1, top, bottom), false);    // right, downwards
        append(poly, horizontalBoundary(c.row + 1, c.x0, c.x1), true);  // bottom, right to left
        append(poly, verticalEdge(c.row, c.x0, top, bottom), true);     // left, upwards
        return poly;
    }

private:
    static void append(std::vector<PointD>& poly, std::vector<PointD> part, bool reversed)
    {
        if (reversed) std::reverse(part.begin(), part.end());
        // After the first part, each part's first point equals the previous part's last point and
        // is skipped.
        poly.insert(poly.end(), part.begin() + (poly.empty() ? 0 : 1), part.end());
    }

    // The boundary above row `row` between x0 and x1, left to right, made of
    // the edges shared with the cells of the row above.
    std::vector<PointD> horizontalBoundary(int row, int x0, int x1)
    {
        double y = rowCuts_[row];
        // rowCuts_[0] is the picture's top and the last entry its bottom; the bottom is reached
        // through row + 1 from outline.
        bool outer = row == 0 || row == static_cast<int>(rowCuts_.size()) - 1;
        std::vector<int> stops{x0, x1};
        if (!outer) {
            // Adding every corner of the rows above and below inside (x0, x1) splits the boundary
            // into segments that each border exactly one cell above and one below. Both cells then
            // ask for identical segments and hit the same cached edge.
            for (const Cell& c : cells_)
                if ((c.row == row - 1 || c.row == row) && c.x0 > x0 && c.x0 < x1) stops.push_back(c.x0);
        }
        std::sort(stops.begin(), stops.end());
        stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
        std::vector<PointD> pts;
        for (size_t i = 0; i + 1 < stops.size(); ++i) {
            // Knob size is 0.3 of the shorter of the two rows that meet here.
            double limit =
                outer ? 0.0 : 0.3 * std::min<double>(rowCuts_[row] - rowCuts_[row - 1], rowCuts_[row + 1] - y);
            auto part = edgeFor({double(stops[i]), y}, {double(stops[i + 1]), y}, limit);
            append(pts, part, false);
        }
        return pts;
    }

    std::vector<PointD> verticalEdge(int row, int x, double top, double bottom)
    {
        bool outer = x == x0_ || x == x1_;
        double limit = 0;
        if (!outer) {
            // Inside a row, every interior x is one cell's x1 and the next cell's x0, so both
            // placeholders are replaced.
            double left = 1e9, right = 1e9;
            for (const Cell& c : cells_) {
                if (c.row != row) continue;
                if (c.x1 == x) left = c.x1 - c.x0;
                if (c.x0 == x) right = c.x1 - c.x0;
            }
            limit = 0.3 * std::min(left, right);
        }
        // Vertical edges are always requested top to bottom; the left side of an outline gets them
        // reversed.
        return edgeFor({double(x), top}, {double(x), bottom}, limit);
    }

    // Edges are made once and remembered, so both neighbours trace the same curve.
    std::vector<PointD> edgeFor(PointD a, PointD b, double knobLimit)
    {
        // Both neighbours request an edge with the same endpoints in the same direction, so the
        // exact coordinates make a stable key.
        auto key = std::make_tuple(a.x, a.y, b.x, b.y);
        auto it = edges_.find(key);
        if (it != edges_.end()) return it->second;
        // Random numbers are drawn only on a cache miss, so the sequence depends on the order in
        // which outlines are traced.
        int side = knobLimit > 0 ? ((random_.next() & 1) ? 1 : -1) : 0;
        // Moves the knob up to ±4 % of the edge length off centre. This draw happens for outer
        // edges too, which keeps the sequence aligned.
        double shift = (random_.unit() - 0.5) * 0.08;
        return edges_[key] = edgePolyline(a, b, knobLimit, side, shift);
    }

    SeededRandom random_;
    int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
    std::vector<int> rowCuts_;
    std::vector<Cell> cells_;
    std::map<std::tuple<double, double, double, double>, std::vector<PointD>> edges_;
};

std::vector<uint8_t> coverageMask(const std::vector<PointD>& outline, int width, int height)
{
    // The surface covers the whole picture, so every mask shares the picture's pixel grid.
    // Antialiased filling leaves partial coverage along the outline.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(s);
    cairo_move_to(cr, outline[0].x, outline[0].y);
    for (size_t i = 1; i < outline.size(); ++i) cairo_line_to(cr, outline[i].x, outline[i].y);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_surface_flush(s);
    std::vector<uint8_t> mask(static_cast<size_t>(width) * height);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // Each row is copied without the stride padding, so the mask is packed at `width` bytes per
    // row.
    for (int y = 0; y < height; ++y)
        std::copy_n(data + static_cast<size_t>(y) * stride, width, &mask[static_cast<size_t>(y) * width]);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return mask;
}

// Shares every pixel's coverage out so the masks sum to exactly 255 wherever
// any of them covers it: neighbouring pieces then add up without seams.
void normaliseCoverage(std::vector<std::vector<uint8_t>>& masks)
{
    if (masks.empty()) return;
    for (size_t i = 0; i < masks[0].size(); ++i) {
        int sum = 0, best = 0;
        for (size_t k = 0; k < masks.size(); ++k) {
            sum += masks[k][i];
            if (masks[k][i] > masks[best][i]) best = static_cast<int>(k);
        }
        // Pixels already totalling 0 or 255 are left as they are.
        if (sum == 0 || sum == 255) continue;
        int given = 0;
        for (auto& m : masks) {
            // Each share is scaled down, rounding down, and the shortfall goes to the largest
            // mask. For 128 + 128 (sum 256), both become 127 and the first mask gets 128. A lone
            // partial pixel such as 100 is raised to 255.
            m[i] = static_cast<uint8_t>(m[i] * 255 / sum);
            given += m[i];
        }
        masks[best][i] = static_cast<uint8_t>(masks[best][i] + (255 - given));
    }
}

PixelRect evenBounds(const std::vector<uint8_t>& mask, int width, int height)
{
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (mask[static_cast<size_t>(y) * width + x]) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    // An empty mask gives a default rectangle.
    if (maxX < 0) return {};
    minX &= ~1;
    minY &= ~1;
    // The minimum is rounded down to even, and the size is rounded to even while still covering
    // maxX. minX 3 → 2 and maxX 11 give (11 − 2 + 2) & ~1 = 10, which spans 2..11. The box can
    // reach one pixel past the picture.
    int w = ((maxX - minX + 2) & ~1), h = ((maxY - minY + 2) & ~1);
    return {minX, minY, w, h};
}

}  // namespace

std::vector<JigsawPiece> cutJigsaw(const Image& picture, int count, uint32_t seed)
{
    JigsawLayout layout(picture, count, seed);
    int w = picture.width(), h = picture.height();
    std::vector<JigsawPiece> pieces(layout.cellCount());
    std::vector<std::vector<uint8_t>> masks;
    for (size_t i = 0; i < pieces.size(); ++i) {
        pieces[i].outline = layout.outline(i);
        // All masks are built before any is used, because normalising needs every piece at once.
        masks.push_back(coverageMask(pieces[i].outline, w, h));
    }
    normaliseCoverage(masks);
    for (size_t i = 0; i < pieces.size(); ++i) {
        JigsawPiece& piece = pieces[i];
        piece.box = evenBounds(masks[i], w, h);
        piece.image = Image(piece.box.w, piece.box.h);
        for (int y = 0; y < piece.box.h; ++y) {
            int sy = piece.box.y + y;
            // These checks skip the pixel that evenBounds may add past the picture's edge.
            if (sy >= h) continue;
            for (int x = 0; x < piece.box.w; ++x) {
                int sx = piece.box.x + x;
                if (sx >= w) continue;
                int m = masks[i][static_cast<size_t>(sy) * w + sx];
                const uint8_t* src = picture.pixel(sx, sy);
                uint8_t* dst = piece.image.pixel(x, y);
                // Every channel, alpha included, is scaled by m / 255 with rounding, so pieces
                // that share a pixel add back up to about the source value.
                for (int c = 0; c < 4; ++c) dst[c] = static_cast<uint8_t>((src[c] * m + 127) / 255);
            }
        }
    }
    return pieces;
}

}  // namespace assetgen
