#pragma once

#include <cstddef>
#include <string>

#include "content/sound/SoundBuffer.h"
#include "content/sound/SoundRecipe.h"

namespace content {

// How many samples a recipe renders to. Each layer covers its latest possible start plus its
// envelope and one sample more, so the last sample lies at or after the envelope's end and is
// exactly silent; a sound envelope cuts the whole the same way. Known before rendering, so the
// length of every sound follows from its recipe alone.
size_t GetSoundSampleCount(const SoundRecipe& recipe);
double GetSoundSeconds(const SoundRecipe& recipe);

// Renders every layer, sums them, applies the sound's envelope and scales the result to the
// recipe's peak. Throws ContentError (sourceFile, "sounds.NAME") when the result is silent.
SoundBuffer RenderSound(const SoundRecipe& recipe, const std::string& sourceFile);

}  // namespace content
