#pragma once

#include <string>
#include <vector>

#include "content/art/Canvas.h"
#include "format/ActionFile.h"
#include "format/FrameSheetFile.h"
#include "format/PatternSetFile.h"

namespace content {

// A fighter as the attack sheet reads it from the built assets: its pattern set, the actions of
// the set's action list (by the set's action index), its frame sheet and the sheet's textures.
struct FighterFiles {
    PatternSetDesc set;
    std::vector<ActionFileDesc> actions;
    FrameSheetDesc sheet;
    std::vector<Canvas> textures;
};

// What a hit means, for every attack route of a fighter's pattern 0 (its standing pattern): one
// row per route with the judged attack frames (attack rect red, crash rect blue, crash cells
// cyan), and the frame that reaches farthest drawn where the route puts it beside the target's
// standing frame, which faces it at the farthest distance the blow still touches its body.
class AttackSheet {
public:
    struct Options {
        int scale = 2;
    };

    // The distance from the attacker's start at which a target standing on the side the frame
    // strikes, facing it, is just touched by the frame's attack rect: the attacker stands at
    // `x`, facing right unless `mirrored`; `body` is the target's crash rect.
    static float ReachDistance(const FrameSheetFrameDesc& frame, float x, bool mirrored,
                               const FrameSheetFrameDesc& target);

    static Canvas Draw(const FighterFiles& attacker, const FighterFiles& target,
                       const Options& options);
};

// Reads SET.pts with its actions, sheet and textures from the folder the file is in.
FighterFiles ReadFighterFiles(const std::string& setPath);

// `attacks SET.pts --target TARGET.pts -o FILE.png [--scale N]`, the arguments after the
// command word. Returns 0 on success, 1 when a file cannot be read, parsed or written, 2 for
// bad arguments; messages go to stderr.
int RunAttackSheetCommand(const std::vector<std::string>& args);

}  // namespace content
