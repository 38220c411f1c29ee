/*
 * Turns a parsed frame sheet into ordered JSON, one object per frame, by slicing the frame's flat
 * float array into named points and rects and spelling its crash bytes out as text.
 */
#include "content/dump/FrameSheetJson.h"

#include <string>

namespace content {

OrderedJson CrashRowsToJson(const std::vector<uint8_t>& rows) {
    OrderedJson out = OrderedJson::array();
    for (const uint8_t row : rows) {
        std::string cells(8, '.');
        for (int column = 0; column < 8; ++column) {
            // The mask starts at the top bit, so column 0 is bit 7: a row byte of 0xA0 becomes
            // "#.#.....".
            if (row & (0x80 >> column)) cells[static_cast<size_t>(column)] = '#';
        }
        out.push_back(cells);
    }
    return out;
}

OrderedJson FrameSheetToJson(const FrameSheetDesc& desc) {
    OrderedJson out;
    out["name"] = desc.name;
    out["textureCount"] = desc.textureCount;
    OrderedJson frames = OrderedJson::array();
    for (size_t i = 0; i < desc.frames.size(); ++i) {
        const FrameSheetFrameDesc& f = desc.frames[i];
        // The slices below use all 14 floats once: 2 for the origin, then 4 for each of three
        // rects.
        const std::array<float, 14>& info = f.frameInfo;
        OrderedJson frame;
        frame["index"] = i;
        frame["texture"] = f.textureIndex;
        frame["rect"] = FloatsToJson({f.rectX, f.rectY, f.width, f.height});
        frame["origin"] = FloatsToJson({info[0], info[1]});
        frame["attackRect"] = FloatsToJson({info[2], info[3], info[4], info[5]});
        frame["feetRect"] = FloatsToJson({info[6], info[7], info[8], info[9]});
        frame["crashRect"] = FloatsToJson({info[10], info[11], info[12], info[13]});
        frame["crashCell"] = FloatsToJson({f.crashCellWidth, f.crashCellHeight});
        frame["crashRows"] = CrashRowsToJson(f.crashRows);
        frames.push_back(std::move(frame));
    }
    out["frames"] = std::move(frames);
    return out;
}

}  // namespace content
