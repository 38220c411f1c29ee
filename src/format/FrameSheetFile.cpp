/*
 * Converts between a sheet description and its bytes. Parsing checks both header counts before it
 * sizes the frame list, fills the frames in file order and then requires the end of the file; on
 * failure *out may be partly filled. Writing emits the same fields in the same order and takes its
 * counts from the vectors, so a change to one function needs the same change in the other.
 */
#include "format/FrameSheetFile.h"

#include "format/ByteWriter.h"

bool ParseFrameSheetFile(ByteReader& r, FrameSheetDesc* out) {
    *out = FrameSheetDesc{};
    out->name = r.ReadName("sheet name");
    const size_t frameCountAt = r.Offset();
    const int32_t frameCount = r.ReadI32();
    const size_t textureCountAt = r.Offset();
    out->textureCount = r.ReadI32();
    if (!r.Ok()) return false;
    if (out->textureCount < 1) {
        r.FailAt(textureCountAt, "texture count " + std::to_string(out->textureCount) +
                                     " (a sheet needs at least one texture)");
        return false;
    }
    // Keeps a damaged count from causing a huge allocation: with 880 bytes left, at most 880 / 88
    // = 10 frames pass. Crash rows are not included, so each frame checks its own row count below.
    if (!r.CanHold(frameCount, kFrameSheetEntryMinSize)) {
        r.FailAt(frameCountAt, "frame count " + std::to_string(frameCount) + " does not fit in " +
                                   std::to_string(r.Remaining()) + " bytes");
        return false;
    }
    out->frames.resize(static_cast<size_t>(frameCount));
    for (FrameSheetFrameDesc& f : out->frames) {
        f.offset = r.Offset();
        f.textureIndex = r.ReadI32();
        // No return is needed here: once the reader has failed, the reads below yield zeros and
        // the Ok test after the row count ends the parse.
        if (r.Ok() && (f.textureIndex < 0 || f.textureIndex >= out->textureCount)) {
            r.FailAt(f.offset, "texture index " + std::to_string(f.textureIndex) +
                                   " outside the sheet's " + std::to_string(out->textureCount) +
                                   " textures");
        }
        // From here to the row count lie the 84 fixed bytes: 4 rectangle floats, 14 frame-info
        // floats, 2 cell floats and the count, 16 + 56 + 8 + 4.
        f.rectX = r.ReadF32();
        f.rectY = r.ReadF32();
        f.width = r.ReadF32();
        f.height = r.ReadF32();
        for (float& v : f.frameInfo)
            v = r.ReadF32();
        f.crashCellWidth = r.ReadF32();
        f.crashCellHeight = r.ReadF32();
        const size_t rowCountAt = r.Offset();
        const int32_t rowCount = r.ReadI32();
        if (!r.Ok()) return false;
        if (!r.CanHold(rowCount, 1)) {
            r.FailAt(rowCountAt, "crash row count " + std::to_string(rowCount) +
                                     " does not fit in " + std::to_string(r.Remaining()) +
                                     " bytes");
            return false;
        }
        const std::span<const uint8_t> rows = r.ReadSpan(static_cast<size_t>(rowCount));
        f.crashRows.assign(rows.begin(), rows.end());
    }
    return r.ExpectEnd("the last frame");
}

std::vector<uint8_t> WriteFrameSheetFile(const FrameSheetDesc& desc) {
    ByteWriter w;
    w.WriteName(desc.name);
    w.WriteI32(static_cast<int32_t>(desc.frames.size()));
    w.WriteI32(desc.textureCount);
    for (const FrameSheetFrameDesc& f : desc.frames) {
        w.WriteI32(f.textureIndex);
        w.WriteF32(f.rectX);
        w.WriteF32(f.rectY);
        w.WriteF32(f.width);
        w.WriteF32(f.height);
        for (float v : f.frameInfo)
            w.WriteF32(v);
        w.WriteF32(f.crashCellWidth);
        w.WriteF32(f.crashCellHeight);
        w.WriteI32(static_cast<int32_t>(f.crashRows.size()));
        w.WriteBytes(f.crashRows);
    }
    return w.Take();
}
