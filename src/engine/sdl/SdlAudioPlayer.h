#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/AudioPlayer.h"
#include "engine/FileUtils.h"
#include "engine/sdl/PcmResampler.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// The audio player over SDL_mixer. Assets are read whole through the file utility and decoded
// from memory. Without an audio device (none present, or a driver that cannot open) it logs once
// and stays a silent player: nothing plays, PlayEffect returns −1, music never reports playing,
// and the volumes still keep what was set.
//
// The mixer has no pitch control, so an effect played at another pitch is resampled once per
// (effect, pitch) and that copy is replayed; pitches are quantised so that nearby requests share
// a copy, and the copies are freed with their effect.
class SdlAudioPlayer : public AudioPlayer {
public:
    static constexpr int kChannelCount = 32;
    // Pitch steps that share one resampled copy.
    static constexpr int kPitchSteps = 1000;
    // Pitches are clamped to this range so a stray value cannot resample a huge buffer.
    static constexpr float kMinPitch = 0.125f;
    static constexpr float kMaxPitch = 8.0f;

    // Opens the audio subsystem and the mixer's device. files must outlive the player.
    explicit SdlAudioPlayer(const FileUtils& files);
    ~SdlAudioPlayer() override;
    SdlAudioPlayer(const SdlAudioPlayer&) = delete;
    SdlAudioPlayer& operator=(const SdlAudioPlayer&) = delete;

    void PreloadEffect(const std::string& file) override;
    void UnloadEffect(const std::string& file) override;
    int PlayEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void StopAllEffects() override;
    void PauseAllEffects() override;
    void ResumeAllEffects() override;

    void PreloadMusic(const std::string& file) override;
    void PlayMusic(const std::string& file, bool loop) override;
    void StopMusic() override;
    void PauseMusic() override;
    void ResumeMusic() override;
    bool IsMusicPlaying() const override;

    void SetEffectsVolume(float volume) override;
    float GetEffectsVolume() const override { return m_effectsVolume; }
    void SetMusicVolume(float volume) override;
    float GetMusicVolume() const override { return m_musicVolume; }

    // Safe to call more than once; the destructor calls it too.
    void End() override;

    // False for a silent player, and after End.
    bool HasDevice() const { return m_deviceOpen; }
    bool IsEffectLoaded(const std::string& file) const { return m_effects.count(file) != 0; }
    // Resampled copies held for every effect, for pitches other than 1.
    size_t GetPitchedChunkCount() const;

private:
    struct PitchedChunk {
        std::vector<uint8_t> samples;  // the chunk points into these; freed after it
        Mix_Chunk* chunk = nullptr;
    };
    struct Effect {
        Mix_Chunk* chunk = nullptr;
        std::map<int, PitchedChunk> pitched;  // by pitch in kPitchSteps
    };
    struct Music {
        std::vector<uint8_t> bytes;  // the mixer streams from these while the music exists
        Mix_Music* music = nullptr;
    };

    Effect* LoadEffect(const std::string& file);
    Mix_Chunk* ChunkForPitch(Effect& effect, float pitch);
    void FreeEffect(Effect& effect);
    Music* LoadMusic(const std::string& file);
    void HaltChannelsPlaying(const Mix_Chunk* chunk);
    // Logs a failed load once per file, so a missing sound played every frame stays one line.
    void ReportLoadFailure(const std::string& file, const std::string& reason);

    const FileUtils& m_files;
    bool m_audioSubsystem = false;
    bool m_deviceOpen = false;
    bool m_ended = false;
    std::optional<PcmSampleFormat> m_sampleFormat;  // of the device; none when not resamplable
    int m_deviceChannels = 0;
    bool m_pitchWarned = false;

    std::map<std::string, Effect> m_effects;
    std::map<std::string, Music> m_music;
    std::set<std::string> m_failedFiles;
    bool m_musicPaused = false;

    float m_effectsVolume = 1;
    float m_musicVolume = 1;
};

}  // namespace engine
