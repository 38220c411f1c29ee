// The built-in sound banks: every file the game loads is there, renders to a valid WAV at the
// loudness its recipe sets, ends in silence, is the same bytes on every run and fits its role.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "SoundTestSupport.h"
#include "content/sound/SoundBankReader.h"
#include "content/sound/SoundCommand.h"
#include "content/sound/SoundRenderer.h"
#include "sound/SoundFiles.h"
#include "support/TestEngine.h"

namespace {

using sound_test::DecodeWav;
using sound_test::ReadBytes;
using sound_test::SoundsDir;

std::string EffectsBank() {
    return SoundsDir() + "/effects.json";
}

std::string MusicBank() {
    return SoundsDir() + "/music.json";
}

std::map<std::string, content::SoundRecipe> RecipesByName(const std::string& bankPath) {
    std::map<std::string, content::SoundRecipe> recipes;
    for (content::SoundRecipe& r : content::ReadSoundBank(bankPath).sounds)
        recipes.emplace(r.fileName, std::move(r));
    return recipes;
}

TEST(SoundBank, EffectBankHoldsExactlyTheEffectTable) {
    std::set<std::string> names;
    for (const auto& [name, recipe] : RecipesByName(EffectsBank()))
        names.insert(name);
    const std::set<std::string> table(garrEffectFileName, garrEffectFileName + kEffectFileCount);
    EXPECT_EQ(names, table);
}

TEST(SoundBank, MusicBankHoldsTheApplauseForTheEncoder) {
    const auto recipes = RecipesByName(MusicBank());
    // The build encodes NAME.wav into the music file NAME.mp3.
    const std::string music = garrBGMFileName[0];
    ASSERT_EQ(music.substr(music.size() - 4), ".mp3");
    const std::string wav = music.substr(0, music.size() - 4) + ".wav";
    ASSERT_EQ(recipes.size(), 1u);
    ASSERT_EQ(recipes.begin()->first, wav);
    const double seconds = content::GetSoundSeconds(recipes.begin()->second);
    EXPECT_GT(seconds, 2.7);
    EXPECT_LT(seconds, 3.3);
}

// Every file of both banks, as the command writes it.
TEST(SoundBank, CommandWritesValidWavsAtTheirPeaksEndingInSilence) {
    for (const std::string& bank : {EffectsBank(), MusicBank()}) {
        testing_support::TempDir out;
        ASSERT_EQ(content::RunSoundCommand({"sound", bank, "-o", out.Path()}), 0) << bank;
        for (const auto& [name, recipe] : RecipesByName(bank)) {
            SCOPED_TRACE(name);
            const sound_test::DecodedWav wav = DecodeWav(ReadBytes(out.File(name)));
            ASSERT_TRUE(wav.ok) << wav.error;
            EXPECT_EQ(wav.format, 1);  // integer PCM
            EXPECT_EQ(wav.channels, 1);
            EXPECT_EQ(wav.sampleRate, 44100u);
            EXPECT_EQ(wav.byteRate, 88200u);
            EXPECT_EQ(wav.blockAlign, 2);
            EXPECT_EQ(wav.bitsPerSample, 16);
            ASSERT_EQ(wav.samples.size(), content::GetSoundSampleCount(recipe));

            EXPECT_EQ(sound_test::PeakOf(wav.samples), std::lround(recipe.peak * 32767));
            // The last sample is silent and the last half millisecond is already quiet, so a
            // sound cut off by the mixer or played back to back does not click.
            EXPECT_EQ(wav.samples.back(), 0);
            const size_t tail = wav.samples.size() - 22;
            EXPECT_LT(sound_test::PeakOf(wav.samples, tail), recipe.peak * 32767 * 0.1);
        }
    }
}

TEST(SoundBank, OutputIsTheSameBytesOnEveryRun) {
    for (const std::string& bank : {EffectsBank(), MusicBank()}) {
        testing_support::TempDir first;
        testing_support::TempDir second;
        ASSERT_EQ(content::RunSoundCommand({bank, "-o", first.Path()}), 0);
        ASSERT_EQ(content::RunSoundCommand({bank, "-o", second.Path()}), 0);
        for (const auto& [name, recipe] : RecipesByName(bank)) {
            const std::vector<uint8_t> bytes = ReadBytes(first.File(name));
            EXPECT_FALSE(bytes.empty()) << name;
            EXPECT_EQ(bytes, ReadBytes(second.File(name))) << name;
        }
    }
}

struct RoleCase {
    const char* name;
    double minSeconds;
    double maxSeconds;
    size_t onsets;  // distinct attacks: one for a hit, two for a pair of footfalls or beeps
};

const RoleCase kRoleCases[] = {
    {"BeatX01.wav", 0.08, 0.30, 1}, {"BeatB01.wav", 0.08, 0.30, 1}, {"BeatB02.wav", 0.08, 0.30, 1},
    {"BeatB03.wav", 0.08, 0.30, 1}, {"BeatB04.wav", 0.08, 0.30, 1}, {"BeatD01.wav", 0.08, 0.30, 1},
    {"BeatD02.wav", 0.08, 0.30, 1}, {"BeatD03.wav", 0.08, 0.30, 1}, {"RockRollB.wav", 0.9, 1.1, 0},
    {"RockRollD.wav", 0.9, 1.1, 0}, {"temp.wav", 0.02, 0.10, 1},    {"TrainWind.wav", 1.2, 2.5, 1},
    {"X_Run.wav", 0.12, 0.35, 2},   {"B_Run.wav", 0.12, 0.35, 2},   {"D_Run.wav", 0.12, 0.35, 2},
    {"AttackL.wav", 0.15, 0.40, 1}, {"AttackR.wav", 0.15, 0.40, 1}, {"Drop.wav", 0.08, 0.25, 1},
    {"Touch1.wav", 0.015, 0.08, 1}, {"Touch2.wav", 0.015, 0.08, 1}, {"Warning.wav", 0.25, 0.60, 2},
};

TEST(SoundBank, EffectsFitTheirRoles) {
    const auto recipes = RecipesByName(EffectsBank());
    for (const RoleCase& c : kRoleCases) {
        SCOPED_TRACE(c.name);
        const content::SoundRecipe& recipe = recipes.at(c.name);
        const double seconds = content::GetSoundSeconds(recipe);
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        // A rumble has no attacks to count: it only has to be there from start to end.
        if (c.onsets == 0) continue;
        const std::vector<int16_t> pcm = content::RenderSound(recipe, EffectsBank()).ToPcm16();
        EXPECT_EQ(sound_test::Onsets(pcm, content::kSoundSampleRate).size(), c.onsets);
    }
}

// A stronger blow is at least as loud and rings longer than a weaker one of the same kind.
TEST(SoundBank, StrongerHitsAreLouderAndLonger) {
    const auto recipes = RecipesByName(EffectsBank());
    const std::vector<std::vector<std::string>> kinds = {
        {"BeatB01.wav", "BeatB02.wav", "BeatB03.wav", "BeatB04.wav"},
        {"BeatD01.wav", "BeatD02.wav", "BeatD03.wav"}};
    for (const auto& kind : kinds) {
        for (size_t i = 1; i < kind.size(); ++i) {
            SCOPED_TRACE(kind[i]);
            const content::SoundRecipe& weaker = recipes.at(kind[i - 1]);
            const content::SoundRecipe& stronger = recipes.at(kind[i]);
            EXPECT_GT(stronger.peak, weaker.peak);
            EXPECT_GT(content::GetSoundSeconds(stronger), content::GetSoundSeconds(weaker));
        }
    }
}

size_t ZeroCrossings(const std::vector<int16_t>& pcm) {
    size_t count = 0;
    for (size_t i = 1; i < pcm.size(); ++i)
        count += (pcm[i - 1] < 0) != (pcm[i] < 0);
    return count;
}

// The two select-screen touches are heard as two different clicks: an octave or more apart.
TEST(SoundBank, TouchClicksAreToldApart) {
    const auto recipes = RecipesByName(EffectsBank());
    auto crossingsPerSecond = [&](const char* name) {
        const std::vector<int16_t> pcm =
            content::RenderSound(recipes.at(name), EffectsBank()).ToPcm16();
        return ZeroCrossings(pcm) * content::kSoundSampleRate / static_cast<double>(pcm.size());
    };
    EXPECT_GT(crossingsPerSecond("Touch1.wav"), 2 * crossingsPerSecond("Touch2.wav"));
}

}  // namespace
