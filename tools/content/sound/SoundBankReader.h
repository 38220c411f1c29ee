#pragma once

#include <string>

#include "content/sound/SoundRecipe.h"

namespace content {

// Reads a sound bank from its JSON source. Every fault throws ContentError naming the file,
// the JSON path of the offending value (e.g. "sounds.BeatB02.wav.layers[1].filters[0].cutoff")
// and why; nothing is left to a default that could hide a typing mistake: unknown and repeated
// keys are faults too.
SoundBank ReadSoundBank(const std::string& path);
// The same from text already read; fileName is only used in messages.
SoundBank ParseSoundBank(const std::string& text, const std::string& fileName);

}  // namespace content
