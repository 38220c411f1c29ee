#include "engine/View.h"

#include <gtest/gtest.h>

namespace {

// The window resized after launch: the game's space keeps its size and is scaled and
// letter-boxed into the new window, and window points map back into it.
struct ResizeCase {
    const char* what;
    bool designed;  // a design resolution was set at launch (else the window's own size)
    engine::Size resized;
    float scale, offsetX, offsetY;
};
const ResizeCase kResizeCases[] = {
    {"kept size, taller window", false, {1000, 900}, 1000.0f / 1280, 0, (900 - 562.5f) / 2},
    {"kept size, maximised", false, {1920, 1080}, 1.5f, 0, 0},
    {"designed, wider window", true, {2000, 720}, 1, (2000 - 1280) / 2.0f, 0},
};

TEST(View, AResizedWindowReFitsTheGameSpaceItDoesNotChangeIt) {
    for (const ResizeCase& c : kResizeCases) {
        SCOPED_TRACE(c.what);
        engine::View view({1280, 720});
        if (c.designed) {
            view.SetDesignResolution({1280, 720}, engine::ResolutionPolicy::ShowAll);
        }
        const engine::Size win = view.GetWinSize();
        view.FixWinSize();
        view.SetFrameSize(c.resized);
        EXPECT_EQ(view.GetWinSize(), win);
        const engine::Viewport v = view.GetViewport();
        EXPECT_FLOAT_EQ(v.scale, c.scale);
        EXPECT_FLOAT_EQ(v.offsetX, c.offsetX);
        EXPECT_FLOAT_EQ(v.offsetY, c.offsetY);
        // A click at the middle of the window lands at the middle of the game's space.
        const engine::Vec2 centre = view.FrameToView({c.resized.width / 2, c.resized.height / 2});
        EXPECT_FLOAT_EQ(centre.x, win.width / 2);
        EXPECT_FLOAT_EQ(centre.y, win.height / 2);
    }
}

TEST(View, BeforeLaunchTheGameSpaceFollowsTheWindow) {
    engine::View view({1280, 720});
    view.SetFrameSize({800, 600});
    EXPECT_EQ(view.GetWinSize(), (engine::Size{800, 600}));
}

}  // namespace
