// The worksheet's zoom steps.
#include "uZoomSteps.h"

#include <gtest/gtest.h>

TEST(ZoomSteps, InAndOut) {
    struct TCase {
        int From, In, Out;
    };
    // The ends hold still: zooming out from 25 gives 25, and zooming in from 400 gives 400.
    const TCase cases[] = {{25, 50, 25},    {50, 75, 25},    {75, 100, 50},  {100, 200, 75},
                           {200, 300, 100}, {300, 400, 200}, {400, 400, 300}};
    for (const auto& c : cases) {
        EXPECT_EQ(ZoomInStep(c.From), c.In) << c.From;
        EXPECT_EQ(ZoomOutStep(c.From), c.Out) << c.From;
    }
    // The whole way up and down.
    int z = 25;
    // z carries over from the way up, so the way down starts at 400. Both loops stop only on
    // reaching the end step exactly.
    std::vector<int> up{z};
    while (z != 400) up.push_back(z = ZoomInStep(z));
    EXPECT_EQ(up, (std::vector<int>{25, 50, 75, 100, 200, 300, 400}));
    std::vector<int> down{z};
    while (z != 25) down.push_back(z = ZoomOutStep(z));
    EXPECT_EQ(down, (std::vector<int>{400, 300, 200, 100, 75, 50, 25}));
}
