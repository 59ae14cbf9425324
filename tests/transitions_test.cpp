// The 169 transitions: the table, the rules every effect keeps (old picture
// at 0, new picture at 100, uncovering effects never cover again, patterns
// stable within a transition, any size, nothing outside the bitmaps), and
// the step arithmetic the playing windows share.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "EffectContext.h"
#include "Rounding.h"
#include "RowBands.h"
#include "Transitions.h"
#include "TransitionRun.h"

// The largest single request to operator new since it was last reset, to see
// how much memory an effect asks for.
namespace {
std::atomic<size_t> gLargestAllocation{0};
void* Allocate(size_t n) {
    size_t largest = gLargestAllocation.load(std::memory_order_relaxed);
    while (n > largest && !gLargestAllocation.compare_exchange_weak(largest, n, std::memory_order_relaxed)) {
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace
void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

// Every pixel value different from every other (a scrambled pixel number,
// up to 2^23 pixels); the two pictures differ in the top colour bit, so no
// value of one appears in the other.
TBitmap32 Picture(int w, int h, bool second) {
    TBitmap32 b(w, h);
    constexpr uint32_t mask = (1u << 23) - 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t v = uint32_t(y) * uint32_t(w) + uint32_t(x);
            v = (v * 0x2C1B3Du) & mask;  // odd multipliers and a shift-xor: one to one
            v ^= v >> 11;
            v = (v * 0x6B3A5u) & mask;
            b.SetPixel(x, y, 0xFF000000u | v | (second ? 0x800000u : 0u));
        }
    return b;
}

bool Same(const TBitmap32& a, const TBitmap32& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && std::memcmp(a.Bits(), b.Bits(), a.ByteCount()) == 0;
}

// One step the way the playing windows call it (with the old picture
// apart, when given, as their transition run does).
void Step(const TTransitionEffect& e, TBitmap32& work, const TBitmap32& to, int progress, TTransitionState& state,
          const TBitmap32* old = nullptr) {
    const TProgressSize size = TransitionProgressSize(work.Width(), work.Height(), progress);
    e.Proc(work, to, work.Width(), work.Height(), size.Width, size.Height, progress, state, old);
}

// The first step of effect number at progress over a copy of from, as a
// transition that starts there.
TBitmap32 FirstStep(int number, const TBitmap32& from, const TBitmap32& to, int progress) {
    TTransitionState state(1);
    TBitmap32 work;
    work.Assign(from);
    Step(GetTransition(number), work, to, progress, state);
    return work;
}

// Effects that uncover the new picture in place: every pixel shows either
// picture, and a pixel once uncovered stays uncovered.
std::set<int> Uncovering() {
    std::set<int> s = {3, 8, 9, 14, 15, 25, 26, 31, 46, 47, 48, 49, 56, 57, 58};
    for (int n = 61; n <= 120; ++n) s.insert(n);
    for (int n = 125; n <= 129; ++n) s.insert(n);
    for (int n = 138; n <= 152; ++n) s.insert(n);
    for (int n = 153; n <= 169; ++n) s.insert(n);
    return s;
}

TEST(Transitions, TableListsEveryEffectInOrderUnderTheSharedNames) {
    const auto effects = TransitionEffects();
    ASSERT_EQ(effects.size(), size_t(kTransitionCount));
    for (int i = 0; i < kTransitionCount; ++i) {
        EXPECT_EQ(effects[size_t(i)].Number, i + 1);
        EXPECT_EQ(effects[size_t(i)].Name, TransitionNames[size_t(i)]);
        EXPECT_NE(effects[size_t(i)].Proc, nullptr);
    }
    EXPECT_STREQ(GetTransition(1).Name, "Fade");
    EXPECT_STREQ(GetTransition(136).Name, "Push and sqeeze down");
    EXPECT_STREQ(GetTransition(169).Name, "Random Bars Vertical");
}

TEST(Transitions, NumbersOutsideTheTableGiveFade) {
    for (int n : {0, -1, 170, 100000}) {
        EXPECT_FALSE(IsTransitionNumber(n));
        EXPECT_EQ(GetTransition(n).Number, 1);
    }
    EXPECT_TRUE(IsTransitionNumber(1));
    EXPECT_TRUE(IsTransitionNumber(169));
    EXPECT_EQ(GetTransition(77).Number, 77);
}

TEST(Transitions, EveryEffectStartsWithTheOldAndEndsWithExactlyTheNewPictureAtAnySize) {
    // Includes sizes past 32767, where fixed-point positions need 64 bits.
    const int sizes[][2] = {{1, 1},   {2, 1},   {1, 2},   {2, 2},     {3, 5},    {7, 3},
                            {17, 11}, {31, 64}, {64, 31}, {97, 55},   {33000, 3}, {3, 33000}};
    for (const TTransitionEffect& e : TransitionEffects()) {
        for (const auto& size : sizes) {
            const int w = size[0], h = size[1];
            SCOPED_TRACE(std::to_string(e.Number) + " " + e.Name + " at " + std::to_string(w) + "x" + std::to_string(h));
            const TBitmap32 from = Picture(w, h, false), to = Picture(w, h, true);
            TTransitionState state(7);
            TBitmap32 work;
            for (int p : {0, 1, 13, 37, 50, 73, 99, 100}) {
                work.Assign(from);
                Step(e, work, to, p, state);
                if (p == 0) {
                    EXPECT_TRUE(Same(work, from));
                }
                if (p == 100) {
                    EXPECT_TRUE(Same(work, to));
                }
            }
            // Out-of-range progress counts as 0 or 100.
            work.Assign(from);
            e.Proc(work, to, w, h, -5, -5, -20, state, nullptr);
            EXPECT_TRUE(Same(work, from));
            work.Assign(from);
            e.Proc(work, to, w, h, w * 3, h * 3, 250, state, nullptr);
            EXPECT_TRUE(Same(work, to));
        }
    }
}

TEST(Transitions, OddArgumentsStayInsideTheBitmaps) {
    // Run under AddressSanitizer or valgrind to see stray reads and writes.
    for (const TTransitionEffect& e : TransitionEffects()) {
        SCOPED_TRACE(std::to_string(e.Number) + " " + e.Name);
        const TBitmap32 from = Picture(23, 17, false), to = Picture(23, 17, true);
        TTransitionState state(3);
        TBitmap32 work;
        // A smaller area than the bitmaps: only the area changes.
        for (int p : {1, 50, 99, 100}) {
            work.Assign(from);
            e.Proc(work, to, 15, 9, MulDiv(15, p, 100), MulDiv(9, p, 100), p, state, nullptr);
            for (int y = 0; y < 17; ++y) {
                for (int x = 0; x < 23; ++x) {
                    if (x >= 15 || y >= 9) {
                        ASSERT_EQ(work.Pixel(x, y), from.Pixel(x, y)) << x << "," << y << " p " << p;
                    } else if (p == 100) {
                        ASSERT_EQ(work.Pixel(x, y), to.Pixel(x, y)) << x << "," << y;
                    }
                }
            }
        }
        // Sizes and progress sizes larger than the bitmaps, progress sizes of 0,
        // and a new picture smaller than the target.
        for (int p : {0, 30, 60, 100}) {
            work.Assign(from);
            e.Proc(work, to, 400, 300, 400, 300, p, state, nullptr);
            work.Assign(from);
            e.Proc(work, to, 23, 17, 0, 0, p, state, nullptr);
            const TBitmap32 small = Picture(9, 4, true);
            work.Assign(from);
            e.Proc(work, small, 23, 17, MulDiv(23, p, 100), MulDiv(17, p, 100), p, state, nullptr);
        }
        TBitmap32 empty;
        e.Proc(empty, to, 23, 17, 10, 10, 50, state, nullptr);
        work.Assign(from);
        e.Proc(work, empty, 23, 17, 10, 10, 50, state, nullptr);
        EXPECT_TRUE(Same(work, from));
    }
}

TEST(Transitions, UncoveringEffectsShowOnlyTheTwoPicturesAndNeverCoverAgain) {
    const std::set<int> uncovering = Uncovering();
    for (const TTransitionEffect& e : TransitionEffects()) {
        if (!uncovering.count(e.Number)) continue;
        for (const auto& size : {std::pair{64, 48}, std::pair{61, 83}}) {
            const int w = size.first, h = size.second;
            SCOPED_TRACE(std::to_string(e.Number) + " " + e.Name + " at " + std::to_string(w) + "x" + std::to_string(h));
            const TBitmap32 from = Picture(w, h, false), to = Picture(w, h, true);
            TTransitionState state(11);
            std::vector<bool> shown(size_t(w * h), false);
            int shownAtHalf = 0;
            TBitmap32 work;
            for (int p = 0; p <= 100; ++p) {
                work.Assign(from);
                Step(e, work, to, p, state);
                int count = 0;
                for (int i = 0; i < w * h; ++i) {
                    const TColor32 c = work.Bits()[i];
                    const bool isNew = c == to.Bits()[i];
                    ASSERT_TRUE(isNew || c == from.Bits()[i]) << "pixel " << i << " at " << p;
                    ASSERT_TRUE(isNew || !shown[size_t(i)]) << "pixel " << i << " covered again at " << p;
                    shown[size_t(i)] = isNew;
                    count += isNew;
                }
                if (p == 50) shownAtHalf = count;
            }
            EXPECT_GT(shownAtHalf, 0);
            EXPECT_LT(shownAtHalf, w * h);
        }
    }
}

TEST(Transitions, ShredsOfVeryThinPicturesAskForMemoryInProportionToThePicture) {
    // The diamond and circular shreds cut the plane around the whole picture
    // into cells, whose number grows with the square of the longer side over
    // the shorter. A very thin picture must still be shredded into cells at
    // random times, asking for no more memory than a few copies of itself.
    for (int n : {152, 164}) {
        for (const auto& size : {std::pair{33000, 3}, std::pair{3, 33000}}) {
            const int w = size.first, h = size.second, pixels = w * h;
            SCOPED_TRACE(std::to_string(n) + " at " + std::to_string(w) + "x" + std::to_string(h));
            const TBitmap32 from = Picture(w, h, false), to = Picture(w, h, true);
            TBitmap32 work(w, h);
            std::vector<bool> shown(size_t(pixels), false);
            int shownAtHalf = 0;
            TTransitionState state(9);
            gLargestAllocation = 0;
            for (int p = 0; p <= 100; ++p) {
                work.Assign(from);
                Step(GetTransition(n), work, to, p, state);
                int count = 0;
                for (int i = 0; i < pixels; ++i) {
                    const bool isNew = work.Bits()[i] == to.Bits()[i];
                    ASSERT_TRUE(isNew || !shown[size_t(i)]) << "pixel " << i << " covered again at " << p;
                    shown[size_t(i)] = isNew;
                    count += isNew;
                }
                if (p == 50) shownAtHalf = count;
            }
            EXPECT_LE(gLargestAllocation.load(), size_t(pixels) * 16);
            EXPECT_GT(shownAtHalf, pixels / 4);
            EXPECT_LT(shownAtHalf, pixels * 3 / 4);
        }
    }
}

TEST(Transitions, RandomPatternsStayPutWithinATransitionAndChangeWithTheSeed) {
    const int w = 80, h = 60;
    const TBitmap32 from = Picture(w, h, false), to = Picture(w, h, true);
    for (int n : {3, 68, 79, 103, 120, 125, 129, 140, 144, 152, 164, 168, 169}) {
        const TTransitionEffect& e = GetTransition(n);
        SCOPED_TRACE(std::to_string(n) + " " + e.Name);
        TTransitionState running(99), fresh(99), other(100);
        TBitmap32 a, b, c;
        for (int p : {10, 20, 30, 40}) {
            a.Assign(from);
            Step(e, a, to, p, running);
        }
        b.Assign(from);
        Step(e, b, to, 40, fresh);
        c.Assign(from);
        Step(e, c, to, 40, other);
        EXPECT_TRUE(Same(a, b));
        EXPECT_FALSE(Same(a, c));
        // A state reused for another size makes its pattern anew.
        TBitmap32 big(w + 5, h), bigTo = Picture(w + 5, h, true);
        Step(e, big, bigTo, 40, running);
        a.Assign(from);
        Step(e, a, to, 40, running);
        EXPECT_TRUE(Same(a, b));
    }
}

TEST(Transitions, PushedAndSqueezedPicturesKeepTheirPixelsInOrder) {
    // The old picture is moved or squashed inside the bitmap it is read
    // from: every pixel of its part must still come from the old picture,
    // from its own row (or column), in order; a plain push moves it exactly.
    struct Case {
        int Number;
        bool Horizontal;
        bool NewAtStart;  // the new picture's part is at the left (top)
        bool Squeezed;
    };
    const Case cases[] = {{10, true, false, true},  {11, true, true, true},   {27, false, false, true},
                          {28, false, true, true},  {130, true, true, false}, {131, true, false, false},
                          {132, true, true, true},  {133, true, false, true}, {134, false, true, false},
                          {135, false, false, false}, {136, false, true, true}, {137, false, false, true}};
    for (const auto& size : {std::pair{64, 48}, std::pair{61, 83}}) {
        const int w = size.first, h = size.second;
        const TBitmap32 from = Picture(w, h, false), to = Picture(w, h, true);
        std::map<TColor32, std::pair<int, int>> oldAt;
        std::set<TColor32> newValues;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                oldAt[from.Pixel(x, y)] = {x, y};
                newValues.insert(to.Pixel(x, y));
            }
        for (const Case& c : cases) {
            for (int p : {7, 37, 50, 73, 96}) {
                SCOPED_TRACE(std::to_string(c.Number) + " at " + std::to_string(p) + ", " + std::to_string(w) + "x" + std::to_string(h));
                const TBitmap32 work = FirstStep(c.Number, from, to, p);
                const TProgressSize ps = TransitionProgressSize(w, h, p);
                const int length = c.Horizontal ? w : h, across = c.Horizontal ? h : w;
                const int grown = c.Horizontal ? ps.Width : ps.Height;
                const int oldStart = c.NewAtStart ? grown : 0, oldEnd = c.NewAtStart ? length : length - grown;
                for (int j = 0; j < across; ++j) {
                    int previous = -1;
                    for (int i = 0; i < length; ++i) {
                        const int x = c.Horizontal ? i : j, y = c.Horizontal ? j : i;
                        const TColor32 v = work.Pixel(x, y);
                        if (i < oldStart || i >= oldEnd) {
                            ASSERT_TRUE(newValues.count(v)) << x << "," << y;
                            continue;
                        }
                        const auto it = oldAt.find(v);
                        ASSERT_TRUE(it != oldAt.end()) << x << "," << y;
                        const int along = c.Horizontal ? it->second.first : it->second.second;
                        ASSERT_EQ(c.Horizontal ? it->second.second : it->second.first, j) << x << "," << y;
                        ASSERT_GE(along, previous) << x << "," << y;
                        if (!c.Squeezed) {
                            ASSERT_EQ(along, c.NewAtStart ? i - grown : i + grown) << x << "," << y;
                        }
                        previous = along;
                    }
                }
            }
        }
    }
}

TEST(Transitions, ContractedPicturesKeepTheirPixelsInOrder) {
    // The whole old picture shrinks into a corner (or the middle) over the
    // new one: inside its box every pixel comes from the old picture, no row
    // or column twice and all in order, from near its top left to near its
    // bottom right corner; outside the box the new picture shows. The
    // largest size is drawn side by side on worker threads.
    struct Case {
        int Number;
        bool Left, Top, Middle;
    };
    const Case cases[] = {{50, true, true, false},   {51, true, false, false}, {52, false, false, false},
                          {53, false, true, false},  {54, false, false, true}};
    for (const auto& size : {std::pair{64, 48}, std::pair{61, 83}, std::pair{1024, 600}}) {
        const int w = size.first, h = size.second;
        const TBitmap32 from = Picture(w, h, false), to = Picture(w, h, true);
        std::unordered_map<TColor32, std::pair<int, int>> oldAt(size_t(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) oldAt[from.Pixel(x, y)] = {x, y};
        for (const Case& c : cases) {
            for (int p : {7, 37, 73}) {
                SCOPED_TRACE(std::to_string(c.Number) + " at " + std::to_string(p) + ", " + std::to_string(w) + "x" + std::to_string(h));
                const TBitmap32 work = FirstStep(c.Number, from, to, p);
                const TProgressSize ps = TransitionProgressSize(w, h, p);
                const int bw = w - ps.Width, bh = h - ps.Height;
                const int x0 = c.Middle ? ps.Width / 2 : c.Left ? 0 : w - bw;
                const int y0 = c.Middle ? ps.Height / 2 : c.Top ? 0 : h - bh;
                std::vector<int> above(size_t(w), -1);  // source row of the pixel above
                for (int y = 0; y < h; ++y) {
                    int left = -1;  // source column of the pixel to the left
                    for (int x = 0; x < w; ++x) {
                        const TColor32 v = work.Pixel(x, y);
                        if (x < x0 || x >= x0 + bw || y < y0 || y >= y0 + bh) {
                            ASSERT_EQ(v, to.Pixel(x, y)) << x << "," << y;
                            continue;
                        }
                        const auto it = oldAt.find(v);
                        ASSERT_TRUE(it != oldAt.end()) << x << "," << y;
                        const auto [sx, sy] = it->second;
                        ASSERT_GT(sx, left) << x << "," << y;
                        ASSERT_GT(sy, above[size_t(x)]) << x << "," << y;
                        left = sx;
                        above[size_t(x)] = sy;
                    }
                }
                if (bw <= 0 || bh <= 0) continue;
                const auto first = oldAt.at(work.Pixel(x0, y0)), last = oldAt.at(work.Pixel(x0 + bw - 1, y0 + bh - 1));
                EXPECT_LE(first.first, w / bw);
                EXPECT_LE(first.second, h / bh);
                EXPECT_GE(last.first, w - 1 - w / bw);
                EXPECT_GE(last.second, h - 1 - h / bh);
            }
        }
    }
}

TEST(TransitionRowBands, EveryRowFallsInExactlyOneBandAtAnySize) {
    transitions::TEffectCache cache;
    for (const int64_t pixels : {int64_t(100), int64_t(1) << 24}) {
        for (const int height : {0, 1, 2, 3, 7, 33, 1080, 100000}) {
            SCOPED_TRACE(std::to_string(pixels) + " pixels, " + std::to_string(height) + " rows");
            std::vector<std::atomic<int>> seen(static_cast<size_t>(height));
            std::atomic<bool> outside{false};
            transitions::ForEachRowBand(cache, pixels, height, [&](int y0, int y1) {
                if (y0 < 0 || y1 > height || y0 >= y1) outside = true;
                for (int y = std::max(y0, 0); y < std::min(y1, height); ++y) seen[size_t(y)]++;
            });
            EXPECT_FALSE(outside);
            for (int y = 0; y < height; ++y) ASSERT_EQ(seen[size_t(y)].load(), 1) << "row " << y;
        }
    }
}

TEST(TransitionRowBands, EachStateHasItsOwnThreadsAndABandSharesNothingOut) {
    // Two transitions drawn side by side, each on its own threads, and a
    // band that asks for bands of its own, which it then runs alone.
    const int64_t large = int64_t(1) << 24;
    std::vector<std::thread> drawers;
    std::atomic<int> rows{0}, nestedCalls{0};
    for (int k = 0; k < 2; ++k)
        drawers.emplace_back([&, k] {
            TTransitionState state{uint64_t(k)};
            for (int round = 0; round < 50; ++round)
                transitions::ForEachRowBand(state.Cache(), large, 64, [&](int y0, int y1) {
                    rows += y1 - y0;
                    transitions::ForEachRowBand(state.Cache(), large, 8, [&](int a, int b) {
                        ++nestedCalls;
                        EXPECT_EQ(a, 0);
                        EXPECT_EQ(b, 8);
                    });
                });
        });
    for (std::thread& t : drawers) t.join();
    EXPECT_EQ(rows.load(), 2 * 50 * 64);
    EXPECT_GE(nestedCalls.load(), 2 * 50);
}

// Runs f inside a band of rows shared out over worker threads, so that every
// step f draws is drawn on f's thread alone.
template <class F>
void AloneInABand(F f) {
    transitions::TEffectCache holder;
    transitions::ForEachRowBand(holder, int64_t(1) << 24, 2, [&](int y0, int) {
        if (y0 == 0) f();
    });
}

TEST(Transitions, LargeFramesSharedOutOverThreadsEqualFramesDrawnByOneThread) {
    // A frame this large is shared out over worker threads: it must come
    // out as when drawn by one thread, and uncovering effects still never
    // cover again.
    const int w = 1024, h = 576;
    const TBitmap32 from = Picture(w, h, false), to = Picture(w, h, true);
    const std::set<int> uncovering = Uncovering();
    TBitmap32 first, later, firstAlone, laterAlone;
    auto draw = [&](const TTransitionEffect& e, TBitmap32& at37, TBitmap32& at73) {
        TTransitionState state(5);
        at37.Assign(from);
        Step(e, at37, to, 37, state);
        at73.Assign(from);
        Step(e, at73, to, 73, state);
    };
    for (const TTransitionEffect& e : TransitionEffects()) {
        SCOPED_TRACE(std::to_string(e.Number) + " " + e.Name);
        draw(e, first, later);
        AloneInABand([&] { draw(e, firstAlone, laterAlone); });
        EXPECT_TRUE(Same(first, firstAlone));
        EXPECT_TRUE(Same(later, laterAlone));
        if (!uncovering.count(e.Number)) continue;
        for (int i = 0; i < w * h; ++i) {
            const TColor32 a = first.Bits()[i], b = later.Bits()[i];
            ASSERT_TRUE(a == to.Bits()[i] || a == from.Bits()[i]) << "pixel " << i << " at 37";
            ASSERT_TRUE(b == to.Bits()[i] || b == from.Bits()[i]) << "pixel " << i << " at 73";
            ASSERT_TRUE(a != to.Bits()[i] || b == to.Bits()[i]) << "pixel " << i << " covered again";
        }
    }
}

TEST(Transitions, EveryEffectDrawsTheSamePixelsWithTheOldPictureApart) {
    // The playing windows' transition run hands the old picture over apart
    // from the target; effects that move it then read it there, side by side
    // on threads. The pixels must be those drawn from the target alone: for
    // a frame large enough for threads, small and thin ones, and an area
    // smaller than the bitmaps.
    const struct {
        int W, H, AreaW, AreaH;
    } sizes[] = {{1024, 576, 1024, 576}, {97, 55, 97, 55}, {3, 40, 3, 40}, {23, 17, 15, 9}};
    for (const auto& z : sizes) {
        const TBitmap32 from = Picture(z.W, z.H, false), to = Picture(z.W, z.H, true);
        TBitmap32 alone, apart;
        for (const TTransitionEffect& e : TransitionEffects()) {
            SCOPED_TRACE(std::to_string(e.Number) + " " + e.Name + " " + std::to_string(z.W) + "x" + std::to_string(z.H));
            TTransitionState aloneState(5), apartState(5);
            for (int p : {5, 37, 73, 99}) {
                const TProgressSize size = TransitionProgressSize(z.AreaW, z.AreaH, p);
                alone.Assign(from);
                e.Proc(alone, to, z.AreaW, z.AreaH, size.Width, size.Height, p, aloneState, nullptr);
                apart.Assign(from);
                e.Proc(apart, to, z.AreaW, z.AreaH, size.Width, size.Height, p, apartState, &from);
                ASSERT_TRUE(Same(alone, apart)) << "at " << p;
            }
        }
    }
}

TEST(TransitionTiming, StepsFitTheTransitionTimeAtTheSpeedOfTheFirstStep) {
    EXPECT_EQ(TransitionStepCount(2000, 99 + 1), 20);
    EXPECT_EQ(TransitionStepCount(2000, 49 + 1), 40);
    EXPECT_EQ(TransitionStepCount(2000, 2001), 0);  // a first step slower than the time: only that step
    EXPECT_EQ(TransitionStepCount(0, 30), 0);
    EXPECT_EQ(TransitionStepCount(-100, 30), 0);
    EXPECT_EQ(TransitionStepCount(2000, 0), 0);
    EXPECT_EQ(TransitionStepCount(2000, -5), 0);
    EXPECT_EQ(TransitionStepCount(6000, 1), 6000);
}

TEST(TransitionTiming, ProgressRoundsHalvesToEvenAndEndsAt100) {
    std::vector<int> twenty;
    for (int k = 1; k <= 20; ++k) twenty.push_back(TransitionProgress(k, 20));
    std::vector<int> fives;
    for (int p = 5; p <= 100; p += 5) fives.push_back(p);
    EXPECT_EQ(twenty, fives);

    std::vector<int> eight;
    for (int k = 1; k <= 8; ++k) eight.push_back(TransitionProgress(k, 8));
    EXPECT_EQ(eight, (std::vector<int>{12, 25, 38, 50, 62, 75, 88, 100}));

    EXPECT_EQ(TransitionProgress(1, 40), 2);
    EXPECT_EQ(TransitionProgress(3, 40), 8);
    EXPECT_EQ(TransitionProgress(0, 8), 0);
    EXPECT_EQ(TransitionProgress(3, 3), 100);
}

TEST(TransitionTiming, ProgressSizeKeepsTheAspectFromTheLongerSide) {
    struct Case {
        int W, H, P, PW, PH;
    };
    const Case cases[] = {
        {1920, 1080, 37, 710, 399}, {1920, 1080, 100, 1920, 1080}, {1920, 1080, 0, 0, 0},
        {3, 7, 50, 2, 4},    // portrait: height first (width first would give 2 x 5)
        {7, 3, 50, 4, 2},    // landscape: width first
        {5, 5, 50, 3, 3},    // square counts as landscape; MulDiv rounds 2.5 up
        {0, 0, 50, 0, 0},    {0, 10, 50, 0, 0},
    };
    for (const Case& c : cases) {
        const TProgressSize s = TransitionProgressSize(c.W, c.H, c.P);
        EXPECT_EQ(s.Width, c.PW) << c.W << "x" << c.H << " at " << c.P;
        EXPECT_EQ(s.Height, c.PH) << c.W << "x" << c.H << " at " << c.P;
    }
}

}  // namespace

TEST(TransitionRun, AnOldPictureTakenOverAndABorrowedNewPictureDrawTheSameSteps) {
    const int w = 37, h = 23;
    TBitmap32 oldPicture(w, h), moving(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) oldPicture.SetPixel(x, y, Color32(uint8_t(x * 7), uint8_t(y * 9), 40));
    int frame = 0;
    // The new picture changes before every step.
    const auto advance = [&] {
        ++frame;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) moving.SetPixel(x, y, Color32(200, uint8_t(x + frame * 3), uint8_t(y * frame)));
    };
    for (const int effect : {1, 40, 120, 169}) {
        SCOPED_TRACE(effect);
        std::vector<TBitmap32> own, borrowed;
        frame = 0;
        TTransitionRun a(
            effect, 9, w, h,
            [&](TBitmap32& fresh) {
                advance();
                moving.DrawTo(fresh, 0, 0);
            },
            [&](const TBitmap32& work, int32_t, int32_t) { own.push_back(work); });
        oldPicture.DrawTo(a.Old(), 0, 0);
        int64_t now = 0;
        const TTickSource clock = [&now] { return now += 100; };
        for (bool more = a.Begin(1000, clock, 0); more;) more = a.Next();
        frame = 0;
        TBitmap32 taken;
        taken.Assign(oldPicture);
        TTransitionRun b(
            effect, 9, std::move(taken), [&](TBitmap32&) { advance(); },
            [&](const TBitmap32& work, int32_t, int32_t) { borrowed.push_back(work); }, &moving);
        EXPECT_TRUE(taken.Empty());
        EXPECT_TRUE(b.New().Empty());  // no picture of its own
        now = 0;
        for (bool more = b.Begin(1000, clock, 0); more;) more = b.Next();
        ASSERT_EQ(own.size(), borrowed.size());
        for (size_t i = 0; i < own.size(); ++i)
            EXPECT_EQ(std::memcmp(own[i].Bits(), borrowed[i].Bits(), own[i].ByteCount()), 0) << "step " << i;
    }
}
