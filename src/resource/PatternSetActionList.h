#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ByteReader;
class CXAction;
class CXMotion;

// A pattern set's own list of actions: the loaded actions its file names, in file order, without
// the names that matched nothing. Patterns, links and routes name motions by an index into this
// list and a motion index into that action.
class PatternSetActionList {
public:
    void Add(const CXAction* action) { m_actions.push_back(action); }
    int GetCount() const { return static_cast<int>(m_actions.size()); }
    const CXAction* Get(int index) const { return m_actions[static_cast<size_t>(index)]; }

    // The motion named by an action index stored at actionAt and the motion index stored right
    // after it. Out of range: fails the reader at the index's offset (one line saying what) and
    // yields null.
    const CXMotion* ResolveMotion(ByteReader& report, int32_t actionIndex, int32_t motionIndex,
                                  size_t actionAt, const std::string& what,
                                  const CXAction** action = nullptr) const;

private:
    std::vector<const CXAction*> m_actions;
};
