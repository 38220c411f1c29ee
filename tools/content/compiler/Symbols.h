#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace content {

class JsonCursor;

// What one stage of the compiler tells the later ones: every name a later file may use for
// something an earlier file defined, and the index the binary formats store for it.

struct SheetSymbols {
    std::string name;                   // the sheet name stored in the .anf
    std::map<std::string, int> frames;  // frame name → index
    int frameCount = 0;
    // The texture page each frame is packed on, by frame index; empty when unknown (symbols a
    // test registers by hand), in which case every frame counts as on texture 0.
    std::vector<int> frameTextures;
    int TextureOf(int frame) const;
};

// What the route geometry is derived from: how one motion frame plays.
struct MotionFrameSymbols {
    int steps = 0;  // the delay the game makes of the frame's duration
    int32_t moveX = 0;
    int32_t moveY = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    uint32_t attr = 0;  // the motion-frame attribute word
};

struct MotionSymbols {
    std::string name;
    int frameCount = 0;
    // One per frame, as the actions stage read them; empty for symbols a test registers by hand
    // without timing, and then no route geometry is derived from the motion.
    std::vector<MotionFrameSymbols> frameData;
    std::map<std::string, int> frames;  // optional frame labels → index in the motion
    uint32_t attr = 0;                  // the motion attribute word
    // The sheet frames it shows: each motion frame's primary frame, then any secondary ones.
    std::vector<int> sheetFrames;
};

struct ActionSymbols {
    std::string name;
    std::string sheet;
    std::vector<MotionSymbols> motions;  // in file order
    // The motion's index, or −1.
    int FindMotion(const std::string& motion) const;
};

struct PatternSymbols {
    std::string name;
    std::string action;
    int motion = 0;
    int motionFrameCount = 0;
    std::map<std::string, int> links;  // link name → index in the pattern
    // Entered from outside the link graph (pattern 0, or marked by its author): the patterns
    // that map placements and map objects are expected to start in.
    bool start = false;
};

struct PatternSetSymbols {
    std::string name;
    uint32_t code = 0;
    std::vector<PatternSymbols> patterns;  // pattern index = position
    int FindPattern(const std::string& pattern) const;
};

struct ObjectTypeSymbols {
    std::string name;
    int32_t kind = 0;        // the type field (kObjType* value)
    std::string patternSet;  // the pattern set that drives it, by name
};

struct ObjectTypeListSymbols {
    std::string name;                  // "Menu" or "Stage"
    std::map<std::string, int> types;  // type name → index
    // By index; placements take their start pattern from the type's pattern set.
    std::vector<ObjectTypeSymbols> entries;
};

class Symbols {
public:
    // Registering a name twice fails at the cursor given (the second definition).
    void AddSheet(SheetSymbols sheet, const JsonCursor& at);
    void AddAction(ActionSymbols action, const JsonCursor& at);
    void AddPatternSet(PatternSetSymbols set, const JsonCursor& at);
    void AddObjectTypeList(ObjectTypeListSymbols list, const JsonCursor& at);

    // Lookups that fail at the cursor when the name is unknown ("no sheet named …").
    const SheetSymbols& Sheet(const std::string& name, const JsonCursor& at) const;
    const ActionSymbols& Action(const std::string& name, const JsonCursor& at) const;
    const PatternSetSymbols& PatternSet(const std::string& name, const JsonCursor& at) const;
    const PatternSetSymbols& PatternSetWithCode(uint32_t code, const JsonCursor& at) const;
    const ObjectTypeListSymbols& ObjectTypeList(const std::string& name,
                                                const JsonCursor& at) const;
    // Index lookups inside them, failing the same way.
    int Frame(const std::string& sheet, const std::string& frame, const JsonCursor& at) const;
    int Motion(const std::string& action, const std::string& motion, const JsonCursor& at) const;
    int Pattern(const std::string& set, const std::string& pattern, const JsonCursor& at) const;

    const std::map<std::string, SheetSymbols>& Sheets() const { return m_sheets; }
    const std::map<std::string, ActionSymbols>& Actions() const { return m_actions; }
    const std::map<std::string, PatternSetSymbols>& PatternSets() const { return m_patternSets; }

private:
    std::map<std::string, SheetSymbols> m_sheets;
    std::map<std::string, ActionSymbols> m_actions;
    std::map<std::string, PatternSetSymbols> m_patternSets;
    std::map<std::string, ObjectTypeListSymbols> m_objectTypeLists;
};

}  // namespace content
