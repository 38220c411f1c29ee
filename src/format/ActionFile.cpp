/*
 * Turns the bytes of an action file into an ActionFileDesc and back. Parsing works inward from
 * file to motion to motion frame, all reading through one ByteReader whose position and error
 * state they share, and the first record that fails ends the parse. A frame's option flags decide
 * which parts follow its fixed fields, so the parser, the writer and the size functions must agree
 * on those parts.
 */
#include "format/ActionFile.h"

#include <algorithm>

#include "format/ByteWriter.h"

namespace {

// The option flag bits, repeated here so the file layout needs nothing from the game classes.
constexpr uint8_t kOptionSecondary = 0x01;
constexpr uint8_t kOptionSound = 0x40;
constexpr uint8_t kOptionValues = 0x80;
// The length is stored in one byte, so 255 is the most it can state.
constexpr size_t kMaxMotionNameLength = 255;

bool ParseMotionFrame(ByteReader& r, MotionFrameDesc* f) {
    f->offset = r.Offset();
    f->frameIndex = r.ReadI32();
    f->moveX = r.ReadI32();
    f->moveY = r.ReadI32();
    f->offsetX = r.ReadI32();
    f->offsetY = r.ReadI32();
    f->seconds = r.ReadF32();
    f->attr = r.ReadU32();
    f->optionFlags = r.ReadU8();
    // The parts follow in this order whatever the order of their bits.
    if (f->optionFlags & kOptionValues) {
        for (uint32_t& v : f->optionValues)
            v = r.ReadU32();
    }
    if (f->optionFlags & kOptionSound) {
        f->soundByte = r.ReadU8();
        f->soundNumber = r.ReadI32();
    }
    if (f->optionFlags & kOptionSecondary) {
        f->frameIndex2Offset = r.Offset();
        f->frameIndex2 = r.ReadI32();
        f->offsetX2 = r.ReadI32();
        f->offsetY2 = r.ReadI32();
    }
    return r.Ok();
}

bool ParseMotion(ByteReader& r, MotionDesc* m) {
    m->offset = r.Offset();
    const uint8_t nameLength = r.ReadU8();
    const std::span<const uint8_t> name = r.ReadSpan(nameLength);
    m->name.assign(name.begin(), name.end());
    // Its value is not checked; WriteActionFile puts a 0 here.
    r.Skip(1);  // the name's terminator
    m->attr = r.ReadU32();
    const size_t frameCountAt = r.Offset();
    const int32_t frameCount = r.ReadI32();
    if (!r.Ok()) return false;
    if (frameCount < 1) {
        r.FailAt(frameCountAt, "motion frame count " + std::to_string(frameCount) +
                                   " (a motion needs at least one frame)");
        return false;
    }
    // Checked before the resize, so a corrupt count cannot ask for a huge allocation. A frame
    // takes at least 29 bytes, so 10 frames need 290 or more.
    if (!r.CanHold(frameCount, kMotionFrameRecordMinSize)) {
        r.FailAt(frameCountAt, "motion frame count " + std::to_string(frameCount) +
                                   " does not fit in " + std::to_string(r.Remaining()) + " bytes");
        return false;
    }
    m->frames.resize(static_cast<size_t>(frameCount));
    for (MotionFrameDesc& f : m->frames) {
        if (!ParseMotionFrame(r, &f)) return false;
    }
    return true;
}

}  // namespace

// Adds each flagged part to the 29 fixed bytes: four 4-byte values make 16, a byte and a number 5,
// three numbers 12. Flags 0xC1 give 29 + 16 + 5 + 12 = 62.
size_t MotionFrameRecordSize(uint8_t optionFlags) {
    size_t size = kMotionFrameRecordMinSize;
    if (optionFlags & kOptionValues) size += 16;
    if (optionFlags & kOptionSound) size += 5;
    if (optionFlags & kOptionSecondary) size += 12;
    return size;
}

// Counts the name as WriteActionFile cuts it, so the result matches the bytes written. A 4-byte
// name and one frame without options give 10 + 4 + 29 = 43.
size_t MotionRecordSize(const MotionDesc& motion) {
    size_t size = kMotionRecordMinSize + std::min(motion.name.size(), kMaxMotionNameLength);
    for (const MotionFrameDesc& f : motion.frames)
        size += MotionFrameRecordSize(f.optionFlags);
    return size;
}

// On failure out keeps what was read up to that point, so use it only when this returns true.
bool ParseActionFile(ByteReader& r, ActionFileDesc* out) {
    *out = ActionFileDesc{};
    r.ReadBytes(out->header.data(), out->header.size());
    const size_t motionCountAt = r.Offset();
    const int32_t motionCount = r.ReadI32();
    out->sheetNameOffset = r.Offset();
    out->sheetName = r.ReadName("sheet name");
    out->actionName = r.ReadName("action name");
    if (!r.Ok()) return false;
    // A count below 1 is an action without motions, not an error.
    if (motionCount > 0 &&
        !r.CanHold(motionCount, kMotionRecordMinSize + kMotionFrameRecordMinSize)) {
        r.FailAt(motionCountAt, "motion count " + std::to_string(motionCount) +
                                    " does not fit in " + std::to_string(r.Remaining()) + " bytes");
        return false;
    }
    // A negative count must become 0 before the cast, which would turn it into a huge size.
    out->motions.resize(static_cast<size_t>(std::max(motionCount, 0)));
    for (MotionDesc& m : out->motions) {
        if (!ParseMotion(r, &m)) return false;
    }
    return r.ExpectEnd("the last motion");
}

// The recorded offsets are ignored. A motion without frames gives a file that ParseActionFile
// refuses, and a negative motion count read earlier is written as 0.
std::vector<uint8_t> WriteActionFile(const ActionFileDesc& desc) {
    ByteWriter w;
    w.WriteBytes(desc.header.data(), desc.header.size());
    w.WriteI32(static_cast<int32_t>(desc.motions.size()));
    w.WriteName(desc.sheetName);
    w.WriteName(desc.actionName);
    for (const MotionDesc& m : desc.motions) {
        const size_t nameLength = std::min(m.name.size(), kMaxMotionNameLength);
        w.WriteU8(static_cast<uint8_t>(nameLength));
        w.WriteBytes(m.name.data(), nameLength);
        w.WriteU8(0);
        w.WriteU32(m.attr);
        w.WriteI32(static_cast<int32_t>(m.frames.size()));
        for (const MotionFrameDesc& f : m.frames) {
            w.WriteI32(f.frameIndex);
            w.WriteI32(f.moveX);
            w.WriteI32(f.moveY);
            w.WriteI32(f.offsetX);
            w.WriteI32(f.offsetY);
            w.WriteF32(f.seconds);
            w.WriteU32(f.attr);
            // Written unchanged, so bits that name no part survive a round trip.
            w.WriteU8(f.optionFlags);
            if (f.optionFlags & kOptionValues) {
                for (uint32_t v : f.optionValues)
                    w.WriteU32(v);
            }
            if (f.optionFlags & kOptionSound) {
                w.WriteU8(f.soundByte);
                w.WriteI32(f.soundNumber);
            }
            if (f.optionFlags & kOptionSecondary) {
                w.WriteI32(f.frameIndex2);
                w.WriteI32(f.offsetX2);
                w.WriteI32(f.offsetY2);
            }
        }
    }
    return w.Take();
}
