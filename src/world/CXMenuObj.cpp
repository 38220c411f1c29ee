#include "world/CXMenuObj.h"

#include "resource/CXPattern.h"
#include "resource/PatternAttr.h"
#include "world/MenuEvent.h"

namespace {

// The answers of kMenuEventPress by kind index; kinds from kPressKindCount on answer
// kMenuResultDone like kind 0.
constexpr int kPressKindCount = 4;
constexpr int kPressResult[kPressKindCount] = {kMenuResultDone, kMenuResultKind1, kMenuResultKind2,
                                               kMenuResultKind3};

}  // namespace

int CXMenuObj::SetEventMenu(int menuEvent) {
    CXEventManager* events = GetEventManager();
    switch (menuEvent) {
        case kMenuEventSelect:
            events->AddEvent1(kMenuObjEventSelect);
            return kMenuResultDone;
        case kMenuEventPress: {
            const int kind = GetCharacterStaticInfo()->kindIndex;
            if (kind == 0) {
                // Kind 0 keeps its pattern going from now on: the move-down event for a pattern
                // that moves down (or steps aside), else the move-up event.
                m_reservedEvent = GetPatternAttr(kPatternAttrMenuDownMask) ? kMenuObjEventMoveDown
                                                                           : kMenuObjEventMoveUp;
                events->AddEvent1(kMenuObjEventConfirm);
            } else if (kind >= kPressKindCount) {
                events->AddEvent1(kMenuObjEventConfirm);
            }
            return kind >= 0 && kind < kPressKindCount ? kPressResult[kind] : kMenuResultDone;
        }
        case kMenuEventConfirm:
            events->AddEvent1(kMenuObjEventConfirm);
            return kMenuResultDone;
        case kMenuEventMoveDown:
            events->AddEvent1(kMenuObjEventMoveDown);
            return kMenuResultDone;
        case kMenuEventMoveUp:
            events->AddEvent1(kMenuObjEventMoveUp);
            return kMenuResultDone;
        case kMenuEventStop:
            events->AddEvent1(kMenuObjEventStop);
            return kMenuResultDone;
        case kMenuEventLit:
            events->AddEvent1(kMenuObjEventLit);
            return kMenuResultDone;
        default:
            return kMenuResultDone;
    }
}

void CXMenuObj::CheckEventReserved() {
    if (m_reservedEvent != 0) GetEventManager()->AddEvent1(m_reservedEvent);
}
