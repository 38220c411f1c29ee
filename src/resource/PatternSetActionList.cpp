/*
 * Turns a stored pair of action and motion indices into a motion, reporting a bad index at its own
 * place in the file. The action index is tested first, because the range of the motion index
 * depends on the action it selects.
 */
#include "resource/PatternSetActionList.h"

#include "format/ByteReader.h"
#include "resource/CXAction.h"

const CXMotion* PatternSetActionList::ResolveMotion(ByteReader& report, int32_t actionIndex,
                                                    int32_t motionIndex, size_t actionAt,
                                                    const std::string& what,
                                                    const CXAction** action) const {
    if (actionIndex < 0 || actionIndex >= GetCount()) {
        report.FailAt(actionAt, what + ": action index " + std::to_string(actionIndex) +
                                    " is outside the set's " + std::to_string(GetCount()) +
                                    " actions");
        return nullptr;
    }
    const CXAction* a = Get(actionIndex);
    if (motionIndex < 0 || motionIndex >= a->GetCountMotion()) {
        // The motion index follows the 4-byte action index, hence the offset of 4.
        report.FailAt(actionAt + 4, what + ": motion index " + std::to_string(motionIndex) +
                                        " is outside action " + a->GetName() + "'s " +
                                        std::to_string(a->GetCountMotion()) + " motions");
        return nullptr;
    }
    // Written only once both indices have passed, so on failure the caller's variable keeps its
    // old value.
    if (action) *action = a;
    return a->GetMotion(motionIndex);
}
