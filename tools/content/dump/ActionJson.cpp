/*
 * Turns a parsed action into JSON for reading: the action's names at the top, then its motions,
 * each with its frames. ActionToJson walks the motions and calls MotionFrameToJson for each frame.
 * Positions are written out as "index", so an entry can be matched to a number stored elsewhere
 * without counting.
 */
#include "content/dump/ActionJson.h"

#include "resource/MotionAttr.h"
#include "resource/MotionFrameAttr.h"
#include "resource/MotionFrameOption.h"

namespace content {
namespace {

OrderedJson MotionFrameToJson(const MotionFrameDesc& f, size_t index) {
    OrderedJson out;
    out["index"] = index;
    out["frame"] = f.frameIndex;
    out["move"] = IntsToJson({f.moveX, f.moveY});
    out["offset"] = IntsToJson({f.offsetX, f.offsetY});
    out["seconds"] = FloatToJson(f.seconds);
    out["attr"] = BitsToOrderedJson(f.attr, kMotionFrameAttrNames);
    // Left out when no option is set, which keeps plain frames short.
    if (f.optionFlags != 0)
        out["options"] = BitsToOrderedJson(f.optionFlags, kMotionFrameOptionNames);
    // Each option part below is shown only if its own flag is set. A frame with just the sound
    // flag gets "options", "soundByte" and "sound", but no "optionValues" or "secondary"; whatever
    // those unused fields hold does not appear.
    if (f.optionFlags & kFrameOptionQuietInAir) {
        OrderedJson values = OrderedJson::array();
        for (const uint32_t v : f.optionValues)
            values.push_back(v);
        out["optionValues"] = std::move(values);
    }
    if (f.optionFlags & kFrameOptionSound) {
        out["soundByte"] = f.soundByte;
        out["sound"] = f.soundNumber;
    }
    if (f.optionFlags & kFrameOptionSecondary) {
        OrderedJson secondary;
        secondary["frame"] = f.frameIndex2;
        secondary["offset"] = IntsToJson({f.offsetX2, f.offsetY2});
        out["secondary"] = std::move(secondary);
    }
    return out;
}

}  // namespace

OrderedJson ActionToJson(const ActionFileDesc& desc) {
    OrderedJson out;
    // A header appears only if it has a byte other than zero, so its absence in the output means
    // all zeros.
    if (!AllZero(desc.header)) out["header"] = BytesToJson(desc.header);
    out["sheet"] = desc.sheetName;
    out["name"] = desc.actionName;
    OrderedJson motions = OrderedJson::array();
    for (size_t i = 0; i < desc.motions.size(); ++i) {
        const MotionDesc& m = desc.motions[i];
        OrderedJson motion;
        motion["index"] = i;
        motion["name"] = m.name;
        motion["attr"] = BitsToOrderedJson(m.attr, kMotionAttrNames);
        OrderedJson frames = OrderedJson::array();
        for (size_t k = 0; k < m.frames.size(); ++k)
            frames.push_back(MotionFrameToJson(m.frames[k], k));
        motion["frames"] = std::move(frames);
        motions.push_back(std::move(motion));
    }
    out["motions"] = std::move(motions);
    return out;
}

}  // namespace content
