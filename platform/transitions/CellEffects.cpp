// Cells: the picture is cut into squares, uneven rectangles, triangles,
// diamonds or ring pieces, and each cell is revealed on its own: at a random
// time (the shreds and random squares), one after another along a path (the
// spiral) or growing out of its centre in waves (the rectangles).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Effects.h"
#include "SpanReveal.h"
#include "ThresholdReveal.h"

namespace transitions {
namespace {

int BandStart(int k, int n, int length) { return int((int64_t(k) * length + n - 1) / n); }

// Number of cells of about `cell` pixels along `length`.
int CellCount(int length, double cell) { return std::max(1, std::min(length, int(length / cell + 0.5))); }

// Cell of pixel i when `length` pixels are cut into n equal cells.
int CellOf(int i, int n, int length) { return int(int64_t(i) * n / length); }

// atan2 to within about 1e-5 radians, several times faster than std::atan2.
double FastAtan2(double y, double x) {
    const double ax = std::fabs(x), ay = std::fabs(y);
    const double big = std::max(ax, ay), small = std::min(ax, ay);
    if (big == 0) return 0;
    const double a = small / big, q = a * a;
    double r = ((-0.0464964749 * q + 0.15931422) * q - 0.327622764) * q * a + a;
    if (ay > ax) r = std::numbers::pi / 2 - r;
    if (x < 0) r = std::numbers::pi - r;
    return y < 0 ? -r : r;
}

}  // namespace

void RandomSquares(TEffectStep& s) {
    const int side = std::max(1, std::min(s.W, s.H) / 16);
    const int nx = (s.W + side - 1) / side, ny = (s.H + side - 1) / side;
    std::vector<int>& order = s.Cache.Ints;
    if (!s.Cache.Built) {
        ShuffledOrder(s.Cache.Random, nx * ny, order);
        s.Cache.Built = true;
    }
    const double shown = s.T * nx * ny;
    RevealBySpans(s, [&](int y, TRowSpans& row) {
        const int* cells = order.data() + size_t(y / side) * size_t(nx);
        for (int i = 0; i < nx; ++i)
            if (cells[i] + 0.5 < shown) row.Add(i * side, (i + 1) * side);
    });
}

void RectangularShred(TEffectStep& s) {
    // An uneven grid: random column widths and row heights; each piece
    // appears at its own random time.
    const int nx = std::min(s.W, 14), ny = std::min(s.H, 10);
    std::vector<int>& v = s.Cache.Ints;  // column edges, row edges, order of the pieces
    if (!s.Cache.Built) {
        auto edges = [&](int n, int length, size_t at) {
            std::vector<double> w(static_cast<size_t>(n));
            double sum = 0;
            for (double& x : w) sum += (x = 0.3 + 1.4 * s.Cache.Random.RandomFloat());
            double acc = 0;
            v[at] = 0;
            for (int k = 0; k < n; ++k) {
                acc += w[size_t(k)];
                v[at + size_t(k) + 1] = k + 1 == n ? length : int(acc / sum * length);
            }
        };
        v.assign(size_t(nx + 1 + ny + 1), 0);
        edges(nx, s.W, 0);
        edges(ny, s.H, size_t(nx + 1));
        ShuffledOrder(s.Cache.Random, nx * ny, v, size_t(nx + ny + 2));
        s.Cache.Built = true;
    }
    const int* columnEdges = v.data();
    const int* rowEdges = v.data() + nx + 1;
    const int* order = v.data() + nx + ny + 2;
    const double shown = s.T * nx * ny;
    RevealBySpans(s, [&](int y, TRowSpans& row) {
        const int j = int(std::upper_bound(rowEdges, rowEdges + ny + 1, y) - rowEdges) - 1;
        if (j < 0 || j >= ny) return;
        for (int i = 0; i < nx; ++i)
            if (order[j * nx + i] + 0.5 < shown) row.Add(columnEdges[i], columnEdges[i + 1]);
    });
}

void GrowingRectangles(TEffectStep& s, TSide from) {
    // Each cell's rectangle grows out of the cell's centre; the cells start
    // in waves across the picture from the starting side.
    constexpr double lag = 0.6;
    const double cell = std::max(1, std::min(s.W, s.H) / 5);
    const int nx = CellCount(s.W, cell), ny = CellCount(s.H, cell);
    auto progress = [&](int i, int j) {
        double f = 0;
        switch (from) {
            case TSide::Left: f = nx > 1 ? double(i) / (nx - 1) : 0; break;
            case TSide::Right: f = nx > 1 ? double(nx - 1 - i) / (nx - 1) : 0; break;
            case TSide::Top: f = ny > 1 ? double(j) / (ny - 1) : 0; break;
            case TSide::Bottom: f = ny > 1 ? double(ny - 1 - j) / (ny - 1) : 0; break;
        }
        return Clamp01((s.T - lag * f) / (1.0 - lag));
    };
    RevealBySpans(s, [&](int y, TRowSpans& row) {
        const int j = CellOf(y, ny, s.H);
        const int y0 = BandStart(j, ny, s.H), y1 = BandStart(j + 1, ny, s.H);
        const double yc = y + 0.5;
        for (int i = 0; i < nx; ++i) {
            const double l = progress(i, j);
            if (std::fabs(yc - (y0 + y1) / 2.0) >= l * (y1 - y0) / 2.0) continue;
            const int x0 = BandStart(i, nx, s.W), x1 = BandStart(i + 1, nx, s.W);
            row.AddAround((x0 + x1) / 2.0, l * (x1 - x0) / 2.0);
        }
    });
}

void SpiralRectangle(TEffectStep& s) {
    // Cells visited along a rectangular spiral, clockwise from the top left
    // corner inwards; the cell being visited fills in the direction of travel.
    enum { Right, Down, Left, Up };
    const double cell = std::max(1, std::min(s.W, s.H) / 5);
    const int nx = CellCount(s.W, cell), ny = CellCount(s.H, cell), n = nx * ny;
    std::vector<int>& v = s.Cache.Ints;  // per cell: place on the path, direction
    if (!s.Cache.Built) {
        v.assign(size_t(2 * n), 0);
        int k = 0;
        auto visit = [&](int i, int j, int dir) {
            v[size_t(2 * (j * nx + i))] = k++;
            v[size_t(2 * (j * nx + i) + 1)] = dir;
        };
        int top = 0, bottom = ny - 1, left = 0, right = nx - 1;
        while (top <= bottom && left <= right) {
            for (int i = left; i <= right; ++i) visit(i, top, Right);
            ++top;
            for (int j = top; j <= bottom; ++j) visit(right, j, Down);
            --right;
            if (top <= bottom) {
                for (int i = right; i >= left; --i) visit(i, bottom, Left);
                --bottom;
            }
            if (left <= right) {
                for (int j = bottom; j >= top; --j) visit(left, j, Up);
                ++left;
            }
        }
        s.Cache.Built = true;
    }
    const double done = s.T * n;
    RevealBySpans(s, [&](int y, TRowSpans& row) {
        const int j = CellOf(y, ny, s.H);
        const int y0 = BandStart(j, ny, s.H), y1 = BandStart(j + 1, ny, s.H);
        for (int i = 0; i < nx; ++i) {
            const int* c = v.data() + 2 * (j * nx + i);
            const double l = Clamp01(done - c[0]);
            if (l <= 0) continue;
            const int x0 = BandStart(i, nx, s.W), x1 = BandStart(i + 1, nx, s.W);
            switch (c[1]) {
                case Right: row.Add(x0, x0 + CentresBelow(l * (x1 - x0), x1 - x0)); break;
                case Left: row.Add(x1 - CentresBelow(l * (x1 - x0), x1 - x0), x1); break;
                case Down:
                    if (y - y0 + 0.5 < l * (y1 - y0)) row.Add(x0, x1);
                    break;
                default:
                    if (y1 - y - 0.5 < l * (y1 - y0)) row.Add(x0, x1);
                    break;
            }
        }
    });
}

void TriangularShred(TEffectStep& s) {
    // Each cell is cut along a diagonal (alternating like a mesh) into two
    // triangles, each appearing at its own random time.
    const double cell = std::max(1, std::min(s.W, s.H) / 7);
    const int nx = CellCount(s.W, cell), ny = CellCount(s.H, cell);
    std::vector<int>& order = s.Cache.Ints;
    if (!s.Cache.Built) {
        ShuffledOrder(s.Cache.Random, 2 * nx * ny, order);
        s.Cache.Built = true;
    }
    const double shown = s.T * 2 * nx * ny;
    RevealBySpans(s, [&](int y, TRowSpans& row) {
        const int j = CellOf(y, ny, s.H);
        const int y0 = BandStart(j, ny, s.H), y1 = BandStart(j + 1, ny, s.H);
        const double f = (y + 0.5 - y0) / (y1 - y0);
        for (int i = 0; i < nx; ++i) {
            const int x0 = BandStart(i, nx, s.W), x1 = BandStart(i + 1, nx, s.W);
            const double split = ((i + j) & 1) ? x1 - f * (x1 - x0) : x0 + f * (x1 - x0);
            const int* t = order.data() + 2 * (j * nx + i);
            if (t[0] + 0.5 < shown) row.AddCentres(x0, split);
            if (t[1] + 0.5 < shown) row.AddCentres(split, x1);
        }
    });
}

void DiamondShred(TEffectStep& s) {
    // Diamond cells (a grid turned by 45 degrees), each appearing at its own
    // random time. The cell of a pixel is (floor((x + y) / a), floor((x - y) / a)).
    const double a = std::max(2, std::min(s.W, s.H) / 8), perCell = 1.0 / a;
    // Cells met: p from 0 to (W + H) / a, q from -H / a to W / a.
    const int pCells = int((s.W + s.H) * perCell) + 2, qFirst = -int(s.H * perCell) - 1;
    const int qCells = int(s.W * perCell) - qFirst + 2;
    std::vector<float>& times = s.Cache.Values;
    if (!s.Cache.Built) {
        times.resize(size_t(pCells) * size_t(qCells));
        for (float& t : times) t = float(s.Cache.Random.RandomFloat());
        s.Cache.Built = true;
    }
    const float t = float(s.T);
    RevealBySpans(s, [&](int y, TRowSpans& row) {
        const double yc = y + 0.5;
        for (int x = 0; x < s.W;) {
            const double xc = x + 0.5;
            const int64_t ip = FloorInt((xc + yc) * perCell), iq = FloorInt((xc - yc) * perCell);
            // Next pixels whose centre crosses into the next cell along x.
            const int xp = CentresBelow(a * double(ip + 1) - yc, s.W);
            const int xq = CentresBelow(a * double(iq + 1) + yc, s.W);
            int end = std::min(xp, xq);
            if (end <= x) end = x + 1;
            const int64_t cell = std::clamp<int64_t>(ip, 0, pCells - 1) * qCells + std::clamp<int64_t>(iq - qFirst, 0, qCells - 1);
            if (times[size_t(cell)] < t) row.Add(x, end);
            x = end;
        }
    });
}

void CircularShred(TEffectStep& s) {
    // Rings around the centre cut into pieces of about the ring's width,
    // each ring turned by a random amount; each piece appears at its own
    // random time. The time of every pixel is worked out at the first step.
    std::vector<uint8_t>& map = s.Cache.Bytes;
    if (!s.Cache.Built) {
        const int W = s.W, H = s.H;
        const double ring = std::max(2.0, std::min(W, H) / 14.0);
        const int rings = int(std::hypot(double(W), double(H)) / 2.0 / ring) + 2;
        // Per ring: its turn, its number of pieces and where its pieces'
        // times start in the table of times.
        std::vector<double> turn(static_cast<size_t>(rings));
        std::vector<int> pieces(static_cast<size_t>(rings)), first(static_cast<size_t>(rings));
        std::vector<uint8_t> times;
        for (int k = 0; k < rings; ++k) {
            turn[size_t(k)] = s.Cache.Random.RandomFloat();
            pieces[size_t(k)] = std::max(3, int(2.0 * std::numbers::pi * (k + 0.5) / 1.5 + 0.5));
            first[size_t(k)] = int(times.size());
            for (int j = 0; j < pieces[size_t(k)]; ++j) times.push_back(uint8_t(s.Cache.Random.Random(256)));
        }
        const double cx = W / 2.0, cy = H / 2.0, perRing = 1.0 / ring, perTurn = 0.5 / std::numbers::pi;
        BuildHalfResolutionMap(
            s,
            [&](double x, double y) {
                const double dx = x - cx, dy = y - cy;
                const int k = std::min(rings - 1, int(std::sqrt(dx * dx + dy * dy) * perRing));
                double turns = FastAtan2(dy, dx) * perTurn + 0.5 + turn[size_t(k)];
                turns -= double(int(turns));
                const int n = pieces[size_t(k)];
                return (times[size_t(first[size_t(k)] + std::min(n - 1, int(turns * n)))] + 0.5) / 256.0;
            },
            false);
        s.Cache.Built = true;
    }
    RevealByMap(s, map.data(), ProgressThreshold(s.T));
}

}  // namespace transitions
