#include "app/ScreenFitting.h"

#include <gtest/gtest.h>

namespace {

using engine::ResolutionPolicy;

struct FitCase {
    float w, h;
    bool fitted;  // false: the window keeps the screen's own size
    float dw, dh;
    ResolutionPolicy policy;
};

constexpr ResolutionPolicy kShowAll = ResolutionPolicy::ShowAll;
constexpr ResolutionPolicy kFixedWidth = ResolutionPolicy::FixedWidth;
constexpr ResolutionPolicy kFixedHeight = ResolutionPolicy::FixedHeight;

const FitCase kFitCases[] = {
    // Exactly 4:3 is not "taller than 4:3": it falls to the lower rows.
    {1024, 768, false, 0, 0, kShowAll},
    {2048, 1536, true, 1280, 960, kFixedWidth},
    {2048, 1600, true, 1280, 960, kShowAll},
    // Taller than 4:3 and narrower than 960: square design when portrait, else 960 wide with
    // the screen's aspect (700 * 960 / 800 = 840; 790 * 960 / 800 = 948).
    {800, 1280, true, 960, 960, kShowAll},
    {800, 800, true, 960, 960, kShowAll},  // r = 1 counts as portrait
    {800, 790, true, 960, 948, kShowAll},
    {800, 700, true, 960, 840, kShowAll},
    // Taller than 4:3 and 960 to 1280 wide: the screen's width, the height capped at 960.
    {960, 800, true, 960, 800, kShowAll},
    {960, 1280, true, 960, 960, kShowAll},
    {1280, 1024, true, 1280, 960, kShowAll},
    {1000, 1500, true, 1000, 960, kShowAll},
    {1281, 1000, true, 1280, 960, kShowAll},
    {1536, 2048, true, 1280, 960, kShowAll},
    // 2:1 or wider: fixed height, whatever the width.
    {1280, 640, true, 1280, 640, kFixedHeight},
    {2560, 1280, true, 1280, 640, kFixedHeight},
    {640, 320, true, 1280, 640, kFixedHeight},
    // Between 4:3 and 2:1.
    {1920, 1080, true, 1280, 960, kFixedWidth},
    {2000, 1001, true, 1280, 960, kFixedWidth},
    {1281, 900, true, 1280, 960, kFixedWidth},
    {959, 640, true, 960, 640, kFixedWidth},
    {960, 600, false, 0, 0, kShowAll},
    {1280, 800, false, 0, 0, kShowAll},
    {1280, 900, false, 0, 0, kShowAll},
};

TEST(ScreenFitting, Table) {
    for (const FitCase& c : kFitCases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const std::optional<ScreenFitting::Fit> fit = ScreenFitting::Compute(c.w, c.h);
        ASSERT_EQ(fit.has_value(), c.fitted);
        if (!fit) continue;
        EXPECT_EQ(fit->design.width, c.dw);
        EXPECT_EQ(fit->design.height, c.dh);
        EXPECT_EQ(fit->policy, c.policy);
    }
}

}  // namespace
