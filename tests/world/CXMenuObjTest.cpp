/*
 * Checks how menu objects answer menu events: the result code, the event bits raised at once and
 * the event reserved for later. Events are sent through the world by index or to an object
 * directly, and the effects are read back from the object. The cascade test steps the world cycle
 * by cycle and follows the positions of the bottom items.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "world/MenuEvent.h"

namespace world_test {
namespace {

// The answer to a press depends on the kind: kinds 0 and 4 raise 0x80, while kinds 1, 2 and 3
// raise nothing and return 0, 2 and 3. Kind 0 also reserves an event chosen by its pattern,
// 0x20000 when plain and 0x10000 in kPMenuDown. Codes 100 and 108 return 1 without raising
// anything.
TEST(CXMenuObj, MenuEventsRaiseTheirEventsByKind) {
    struct Case {
        int event;
        int kind;  // the menu object's kind index
        MenuPattern pattern;
        int result;
        uint32_t raised;
        uint32_t reserved;
    };
    const Case cases[] = {
        {kMenuEventSelect, 0, kPMenuPlain, 1, 0x100, 0},
        {kMenuEventPress, 0, kPMenuPlain, 1, 0x80, 0x20000},
        {kMenuEventPress, 0, kPMenuDown, 1, 0x80, 0x10000},
        {kMenuEventPress, 1, kPMenuPlain, 0, 0, 0},
        {kMenuEventPress, 2, kPMenuPlain, 2, 0, 0},
        {kMenuEventPress, 3, kPMenuPlain, 3, 0, 0},
        {kMenuEventPress, 4, kPMenuPlain, 1, 0x80, 0},
        {kMenuEventPress, 4, kPMenuDown, 1, 0x80, 0},
        {kMenuEventConfirm, 2, kPMenuPlain, 1, 0x80, 0},
        {kMenuEventMoveDown, 1, kPMenuPlain, 1, 0x10000, 0},
        {kMenuEventMoveUp, 1, kPMenuPlain, 1, 0x20000, 0},
        {kMenuEventStop, 3, kPMenuPlain, 1, 0x800000, 0},
        {kMenuEventLit, 3, kPMenuPlain, 1, 0x400000, 0},
        {100, 0, kPMenuPlain, 1, 0, 0},
        {108, 0, kPMenuPlain, 1, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<MapPlacementDesc> menus;
        // Five objects are placed so that kind indices 0 to 4 exist; only the one under test takes
        // the case's pattern.
        for (int k = 0; k < 5; ++k)
            menus.push_back(Place(kTMenu, 50, 50, k == c.kind ? c.pattern : kPMenuPlain));
        WorldFixture f;
        ASSERT_EQ(f.Build(menus), 1);
        EXPECT_EQ(f.World().SetEventMenu(c.event, c.kind), c.result)
            << c.event << " kind " << c.kind;
        CXMenuObj& obj = f.Menu(c.kind);
        EXPECT_EQ(obj.GetEventBit(), c.raised) << c.event << " kind " << c.kind;
        EXPECT_EQ(obj.GetReservedEvent(), c.reserved) << c.event << " kind " << c.kind;
    }
}

TEST(CXMenuObj, ReservedEventIsRaisedOnEveryLaterCheck) {
    WorldFixture f;
    ASSERT_EQ(f.Build({Place(kTMenu, 50, 50)}), 1);
    CXMenuObj& obj = f.Menu(0);
    // Nothing is reserved before the press, so this check must raise nothing.
    obj.CheckEventReserved();
    EXPECT_EQ(obj.GetEventBit(), 0u);
    obj.SetEventMenu(kMenuEventPress);
    for (int i = 0; i < 3; ++i) {
        // Clearing the bits first makes each round prove a new raise, and so that the reservation
        // is not used up.
        obj.GetEventManager()->ClearEventBit();
        obj.CheckEventReserved();
        EXPECT_EQ(obj.GetEventBit(), kMenuObjEventMoveUp);
    }
}

TEST(CXMenuObj, WorldFormsAnswerNoneForAMissingIndex) {
    WorldFixture f;
    ASSERT_EQ(f.Build({Place(kTMenu, 50, 50), Place(kTBottom, 0, 0)}), 1);
    // Only menu object 0 is a kTMenu and object 1 is the single bottom item, so bottom index 0
    // reaches Menu(1) and bottom index 1 is out of range.
    EXPECT_EQ(f.World().SetEventMenu(kMenuEventSelect, 2), kMenuResultNone);
    EXPECT_EQ(f.World().SetEventMenu(kMenuEventSelect, -1), kMenuResultNone);
    EXPECT_EQ(f.World().SetEventBottomMenu(kMenuEventStop, 1), kMenuResultNone);
    EXPECT_EQ(f.World().SetEventBottomMenu(kMenuEventStop, 0), kMenuResultDone);
    EXPECT_EQ(f.Menu(1).GetEventBit(), kMenuObjEventStop);
}

// Three bottom menu items on a screen 100 high start at y 32, 100 and 168 and move 20 a step.
TEST(CXMenuObj, CascadeRestsAndTopsOutItemByItem) {
    WorldFixture f;
    ASSERT_EQ(f.Build({Place(kTBottom, 0, 0), Place(kTBottom, 0, 0), Place(kTBottom, 0, 0)}, {},
                      WorldFixture::BaseMap(), {}, {400, 100}),
              1);
    CXWorld& w = f.World();
    auto y = [&](int i) { return w.GetBottomMenu(i)->GetCharacterInfo()->pos.y; };
    ASSERT_EQ(y(0), 32);

    int cycle = 1;
    // Only item 0 gets the event; the others must be set moving by the cascade.
    w.SetEventBottomMenu(kMenuEventMoveDown, 0);
    float lowest = 0;
    for (; cycle <= 40; ++cycle) {
        w.SetObjectMenu(cycle);
        // y grows downwards, so the maximum shows an overshoot even if a later step corrects it.
        // From 32, ten steps of 20 reach 232 and an eleventh would reach 252, past the rest at
        // 244.
        lowest = std::max(lowest, y(0));
    }
    // Item i rests at (n - 1 - i) * 122, and never goes past it.
    EXPECT_EQ(y(0), 244);
    EXPECT_EQ(lowest, 244);
    EXPECT_EQ(y(1), 122);
    EXPECT_EQ(y(2), 0);

    w.SetEventBottomMenu(kMenuEventMoveUp, 0);
    // The cycle count runs on from the first loop. Item 2 has the furthest to go, 310 in steps of
    // 20, so 60 cycles leave room to spare.
    for (; cycle <= 100; ++cycle)
        w.SetObjectMenu(cycle);
    // Item i tops out at -150 * i - 10.
    EXPECT_EQ(y(0), -10);
    EXPECT_EQ(y(1), -160);
    EXPECT_EQ(y(2), -310);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(w.GetBottomMenu(i)->GetPatternAttr(kPatternAttrMenuMoveUp)) << i;
}

TEST(CXMenuObj, SelectScreensStepEveryMenuObject) {
    WorldFixture f;
    ASSERT_EQ(f.Build({Place(kTMenu, 50, 50), Place(kTMenu, 150, 50)}), 1);
    f.World().SetMenuSelStageTV(5);
    EXPECT_EQ(f.Menu(0).GetCycle(), 5);
    EXPECT_EQ(f.Menu(1).GetCycle(), 5);
}

}  // namespace
}  // namespace world_test
