#pragma once

#include <cstdint>
#include <vector>

// The crash bitmap of one frame: rows of 8 cells laid over the crash rect from its top edge.
// Column 0 is the row byte's bit 7 and lies at the crash rect's left edge for a thing facing
// right, at its right edge for a thing facing left.
struct S_CRASH_INFO {
    float cellWidth = 0;   // map units per column
    float cellHeight = 0;  // map units per row
    int rowCount = 0;
    std::vector<uint8_t> rows;  // rowCount bytes, top row first

    static constexpr int kColumnCount = 8;

    // Whether the cell (row, column) is solid; cells outside the bitmap are not.
    bool IsCellSolid(int row, int column) const {
        if (row < 0 || row >= rowCount || column < 0 || column >= kColumnCount) return false;
        return (rows[static_cast<size_t>(row)] & (0x80u >> column)) != 0;
    }
};
