#pragma once

#include <cstdint>

#include "character/CXCharacter.h"

// A button or menu item made of a character: menu events (world/MenuEvent.h) raise event bits
// that its pattern links turn into press, release and movement looks. A menu event can also
// reserve an event that is raised again on every later CheckEventReserved.
class CXMenuObj : public CXCharacter {
public:
    CXMenuObj() = default;

    // Raises the event bits of menuEvent (kMenuEvent*); returns kMenuResultDone, or for
    // kMenuEventPress the answer of the object's kind index.
    int SetEventMenu(int menuEvent);
    // Raises the reserved event, once one has been set.
    void CheckEventReserved();
    uint32_t GetReservedEvent() const { return m_reservedEvent; }

private:
    uint32_t m_reservedEvent = 0;
};
