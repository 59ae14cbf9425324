// Cells: the picture is cut into squares, uneven rectangles, triangles,
// diamonds or ring pieces, and each cell is revealed on its own: at a random
// time (the shreds and random squares), one after another along a path (the
// spiral) or growing out of its centre in waves (the rectangles).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "Effects.h"
#include "PolarMap.h"
#include "SpanReveal.h"
#include "ThresholdReveal.h"

namespace transitions {
namespace {

int BandStart(int k, int n, int length) { return int((int64_t(k) * length + n - 1) / n); }

// Number of cells of about `cell` pixels along `length`.
int CellCount(int length, double cell) { return std::max(1, std::min(length, int(length / cell + 0.5))); }

// Cell of pixel i when `length` pixels are cut into n equal cells.
int CellOf(int i, int n, int length) { return int(int64_t(i) * n / length); }

// The random times of the cells of the diamond and circular shreds are drawn
// one after another into a table when the table is no larger than the
// picture, as it is for a picture of any ordinary shape. Their cells are laid
// out around the whole picture, so their number grows with the square of the
// longer side over the shorter: for a very thin picture a cell's time is
// instead hashed from its number and a key drawn once, and nothing is kept
// per cell.
bool TimesInTable(int64_t cells, const TEffectStep& s) {
    return cells <= std::max(int64_t(s.W) * s.H, int64_t(1) << 16);
}

uint64_t DrawKey(TRandom& random) {
    // RandomFloat is a 32-bit draw over 2^32, kept exactly by a double.
    const auto draw32 = [&] { return uint64_t(random.RandomFloat() * 4294967296.0); };
    const uint64_t high = draw32();
    return high << 32 | draw32();
}

// 32 well-mixed bits for cell `index` (the splitmix64 finaliser).
inline uint32_t HashedDraw(uint64_t key, uint64_t index) {
    uint64_t z = key + (index + 1) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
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
    // Times in [0, 1), p by p.
    std::vector<float>& times = s.Cache.Values;
    const bool inTable = TimesInTable(int64_t(pCells) * qCells, s);
    if (!s.Cache.Built) {
        if (inTable) {
            times.resize(size_t(pCells) * size_t(qCells));
            for (float& t : times) t = float(s.Cache.Random.RandomFloat());
        } else {
            s.Cache.HashKey = DrawKey(s.Cache.Random);
        }
        s.Cache.Built = true;
    }
    const uint64_t key = s.Cache.HashKey;
    auto timeOf = [&](int64_t cell) {
        return inTable ? times[size_t(cell)] : float(double(HashedDraw(key, uint64_t(cell))) / 4294967296.0);
    };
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
            if (timeOf(cell) < t) row.Add(x, end);
            x = end;
        }
    });
}

namespace {

// A ring of the circular shred.
struct TRing {
    float Turn;  // of the ring, in turns
    int Pieces;
    int64_t First;  // number of its first piece, counting all rings' pieces
};

// Reveal times of a row of blocks: those of the piece of a ring (of width
// 1 / perRing) that each lies in, timeOf(number of the piece). The same
// piece covers long runs of blocks, which are filled at once.
template <class TimeOf>
void ShredRingsRow(const TPolarRow& row, const TRing* rings, int count, const TimeOf& timeOf, float perRing,
                   uint8_t* out) {
    const float* r = row.R;
    const float* turns = row.Turns;
    const float last = float(count - 1);
    auto ringOf = [&](int i) { return int(std::min(last, r[i] * perRing)); };
    for (int i = 0; i < row.Count;) {
        const int k = ringOf(i);
        const TRing& ring = rings[k];
        // The direction measured from the left, as the rings' turns are.
        const float shift = 0.25f + ring.Turn, pieces = float(ring.Pieces);
        auto pieceOf = [&](int at) {
            float t = turns[at] + shift;
            t -= float(int(t));
            return std::min(ring.Pieces - 1, int(t * pieces));
        };
        const int piece = pieceOf(i);
        int end = i + 1;
        while (end < row.Count && ringOf(end) == k && pieceOf(end) == piece) ++end;
        std::memset(out + i, timeOf(ring.First + piece), size_t(end - i));
        i = end;
    }
}

}  // namespace

void CircularShred(TEffectStep& s) {
    // Rings around the centre cut into pieces of about the ring's width,
    // each ring turned by a random amount; each piece appears at its own
    // random time. The time of every block of 2 x 2 pixels is worked out at
    // the first step.
    if (!s.Cache.Built) {
        const int W = s.W, H = s.H;
        const double width = std::max(2.0, std::min(W, H) / 14.0);
        std::vector<TRing> rings(size_t(std::hypot(double(W), double(H)) / 2.0 / width) + 2);
        int64_t pieces = 0;
        for (size_t k = 0; k < rings.size(); ++k) {
            TRing& r = rings[k];
            r.Pieces = std::max(3, int(2.0 * std::numbers::pi * (double(k) + 0.5) / 1.5 + 0.5));
            r.First = pieces;
            pieces += r.Pieces;
        }
        // Each ring's turn, then its pieces' times (in a table), ring by ring.
        const bool inTable = TimesInTable(pieces, s);
        std::vector<uint8_t> times(inTable ? size_t(pieces) : 0);
        const uint64_t key = inTable ? 0 : DrawKey(s.Cache.Random);
        for (TRing& r : rings) {
            r.Turn = float(s.Cache.Random.RandomFloat());
            if (!inTable) continue;
            for (int j = 0; j < r.Pieces; ++j) times[size_t(r.First + j)] = uint8_t(s.Cache.Random.Random(256));
        }
        auto timeOf = [&](int64_t piece) {
            return inTable ? times[size_t(piece)] : uint8_t(HashedDraw(key, uint64_t(piece)) >> 24);
        };
        const float perRing = float(1.0 / width);
        BuildPolarMap(s, true, [&](const TPolarRow& row, uint8_t* out) {
            ShredRingsRow(row, rings.data(), int(rings.size()), timeOf, perRing, out);
        });
        s.Cache.Built = true;
    }
    RevealByHalfMap(s, s.Cache.HalfMap.get(), ProgressThreshold(s.T));
}

}  // namespace transitions
