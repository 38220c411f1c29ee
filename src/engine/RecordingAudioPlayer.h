#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/AudioPlayer.h"

namespace engine {

// An audio player that plays nothing and remembers every call in order, with the state a real
// player would be in, so tests can check exactly what the game asked to hear. Volumes are kept
// as given (not clamped) so a test sees a bad value instead of a silently corrected one.
class RecordingAudioPlayer : public AudioPlayer {
public:
    enum class Op {
        PreloadEffect,
        UnloadEffect,
        PlayEffect,
        StopAllEffects,
        PauseAllEffects,
        ResumeAllEffects,
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SetEffectsVolume,
        SetMusicVolume,
        End,
    };

    enum class MusicState { Stopped, Playing, Paused };

    // One call. Fields a call does not take keep their defaults; the volume calls carry their
    // volume in gain.
    struct Call {
        Op op = Op::End;
        std::string file;
        bool loop = false;
        float pitch = 1;
        float pan = 0;
        float gain = 1;
    };

    void PreloadEffect(const std::string& file) override;
    void UnloadEffect(const std::string& file) override;
    // Returns 0, 1, 2 … in call order, whether or not the effect was preloaded.
    int PlayEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void StopAllEffects() override;
    void PauseAllEffects() override;
    void ResumeAllEffects() override;

    void PreloadMusic(const std::string& file) override;
    void PlayMusic(const std::string& file, bool loop) override;
    void StopMusic() override;
    void PauseMusic() override;
    void ResumeMusic() override;
    bool IsMusicPlaying() const override { return m_musicState == MusicState::Playing; }

    void SetEffectsVolume(float volume) override;
    float GetEffectsVolume() const override { return m_effectsVolume; }
    void SetMusicVolume(float volume) override;
    float GetMusicVolume() const override { return m_musicVolume; }

    // The first call is recorded and drops everything loaded; later calls do nothing.
    void End() override;

    const std::vector<Call>& GetCalls() const { return m_calls; }
    // The recorded calls of one kind, in order.
    std::vector<Call> GetCallsOf(Op op) const;
    // Forgets the recorded calls but keeps the state (what is loaded, music, volumes).
    void ClearCalls() { m_calls.clear(); }

    const std::set<std::string>& GetPreloadedEffects() const { return m_preloadedEffects; }
    bool IsEffectPreloaded(const std::string& file) const;
    const std::set<std::string>& GetPreloadedMusic() const { return m_preloadedMusic; }
    MusicState GetMusicState() const { return m_musicState; }
    // The track last given to PlayMusic; empty before.
    const std::string& GetMusicFile() const { return m_musicFile; }
    bool IsEnded() const { return m_ended; }

    // Lets a test end the current track as if it had played to its end.
    void FinishMusic() { m_musicState = MusicState::Stopped; }

    static const char* GetOpName(Op op);

private:
    void Record(Op op, const std::string& file = {}, bool loop = false, float pitch = 1,
                float pan = 0, float gain = 1);

    std::vector<Call> m_calls;
    std::set<std::string> m_preloadedEffects;
    std::set<std::string> m_preloadedMusic;
    MusicState m_musicState = MusicState::Stopped;
    std::string m_musicFile;
    float m_effectsVolume = 1;
    float m_musicVolume = 1;
    int m_nextPlayId = 0;
    bool m_ended = false;
};

}  // namespace engine
