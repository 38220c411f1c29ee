#pragma once

#include "base/SharedTypes.h"

struct MapAttrDesc;

// One piece of map geometry: a land line, wall, hole or cliff point (kMapAttr* ids), with the
// attributes joined at its two ends. Its working value records, for a ledge, which character
// hangs on it.
class CXMapAttr {
public:
    // Builds the attribute from its parsed record (instead of a pointer into the file). Returns
    // the bytes the record takes in the file: 17 for a cliff point, 25 otherwise.
    int InitData(const MapAttrDesc& record);

    int GetID() const { return m_id; }
    // The point pair; a cliff point sets only x1 and y1.
    const POS_RECT* GetRect() const { return &m_rect; }
    // The attribute joined at end 0 (first, left) or 1 (second, right); negative for none.
    int GetLinkAttrIndex(int end) const { return end == 0 ? m_link0 : m_link1; }
    int GetValue1() const { return m_value1; }
    void SetValue1(int value) { m_value1 = value; }

private:
    POS_RECT m_rect;
    int m_id = 0;
    int m_link0 = -1;
    int m_link1 = -1;
    int m_value1 = -1;
};
