#pragma once

#include <string>
#include <vector>

#include "placeholder-assets/Sound.h"

namespace placeholder {

struct NamedSound {
    std::string fileName;
    Sound sound;
};

// One synthesised sound for every effect file the sound manager loads, in the order of its
// effect table.
std::vector<NamedSound> MakeEffects();

// About three seconds of a crowd clapping, for the end-of-stage music slot.
Sound MakeApplause();

}  // namespace placeholder
