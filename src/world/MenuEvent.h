#pragma once

#include <cstdint>

#include "character/CharacterEvent.h"
#include "resource/PatternAttr.h"

// Menu events: what the scenes' button logic and the bottom-menu cascade send to a menu object
// (CXMenuObj::SetEventMenu), each turned into an ordinary event bit of the object.
constexpr int kMenuEventSelect = 101;  // raises kMenuObjEventSelect
// The button was pressed; what happens depends on the object's kind index, and the result tells
// the scene which kind of button it was.
constexpr int kMenuEventPress = 102;
constexpr int kMenuEventConfirm = 103;   // raises kMenuObjEventConfirm
constexpr int kMenuEventMoveDown = 104;  // raises kMenuObjEventMoveDown
constexpr int kMenuEventMoveUp = 105;    // raises kMenuObjEventMoveUp
constexpr int kMenuEventStop = 106;      // raises kMenuObjEventStop; also the released look
constexpr int kMenuEventLit = 107;       // raises kMenuObjEventLit: the pressed look

// The event bits menu events raise (the character event table's own bits).
constexpr uint32_t kMenuObjEventSelect = kCharEventMenuSelect;
constexpr uint32_t kMenuObjEventConfirm = kCharEventAvoidRepeat;
constexpr uint32_t kMenuObjEventMoveDown = kCharEventHangMoveOn;
constexpr uint32_t kMenuObjEventMoveUp = kCharEventHangPullUp;
constexpr uint32_t kMenuObjEventStop = kCharEventStop;
constexpr uint32_t kMenuObjEventLit = kCharEventRun;
static_assert(kMenuObjEventSelect == 0x100 && kMenuObjEventConfirm == 0x80);
static_assert(kMenuObjEventMoveDown == 0x10000 && kMenuObjEventMoveUp == 0x20000);
static_assert(kMenuObjEventStop == 0x800000 && kMenuObjEventLit == 0x400000);

// Results of SetEventMenu: kMenuResultDone for every event but kMenuEventPress, which answers
// with the kind of button pressed.
constexpr int kMenuResultNone = -1;  // no menu object with that index (the world's forms)
constexpr int kMenuResultDone = 1;
constexpr int kMenuResultKind1 = 0;
constexpr int kMenuResultKind2 = 2;
constexpr int kMenuResultKind3 = 3;

// Pattern attributes of menu objects. Bottom menu items moving down or up the screen.
constexpr uint32_t kPatternAttrMenuMoveDown = kPatternAttrAirborneExempt;
constexpr uint32_t kPatternAttrMenuMoveUp = kPatternAttrJump;
static_assert(kPatternAttrMenuMoveDown == 0x20000000 && kPatternAttrMenuMoveUp == 0x40000000);
