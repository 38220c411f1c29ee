#pragma once

#include <array>

#include "engine/AudioPlayer.h"
#include "sound/SoundFiles.h"

// Set kinds.
constexpr int kSoundSetMenu = 0;
constexpr int kSoundSetPlay = 1;

constexpr int kEffectQueueSize = 10;

// One effect requested during a step.
struct S_EFFECT_INFO {
    int effectIndex = 0;  // absolute index into garrEffectFileName
    float gain = 0;       // 0 … 1
    float pitch = 1;      // 1 is the recorded speed
};

// Plays the game's effects and its music through the engine's audio player. Effects are loaded
// by set; the world requests them during a step into a small queue that merges repeats of the
// same effect and pitch, and the queue is played once at the end of the step.
class CSoundManager {
public:
    // Plays through the engine's audio player.
    CSoundManager();
    explicit CSoundManager(engine::AudioPlayer& audio);
    // Releases the loaded set and shuts the audio player down.
    ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // The play set (effects 0 … 17 and the warning); the music is preloaded the first time.
    void SetSoundFile();
    // The menu set (effects 18, 19 and the warning).
    void SetSoundFileForMenu();
    void ReleaseEffect();
    // kSoundSetPlay or kSoundSetMenu: the kind of the set loaded last.
    int GetSetKind() const { return m_setKind; }

    // Each volume is applied only when it lies in 0 … 1.
    void SetVolume(float effects, float music);

    // Toggles the master switch; whatever was queued is dropped.
    void TurnSoundOn();
    bool IsSoundOn() const { return m_soundOn; }

    // i is relative to the loaded set's first effect.
    void AddEffect(int i, float gain, float pitch);
    void AddEffect(int i, float gain) { AddEffect(i, gain, 1.0f); }
    void PlayAllEffect();
    void PlayEffect(S_EFFECT_INFO* e);

    void PlayBGM(int i);
    bool IsBGMPlaying() const;

    // Going to the background and back: music resumes only if it was playing when paused.
    void Pause();
    void Resume();

private:
    engine::AudioPlayer& m_audio;
    bool m_soundOn = true;
    bool m_musicPreloaded = false;
    int m_firstEffect = -1;
    int m_lastEffect = -1;
    int m_setKind = kSoundSetMenu;
    int m_queuedCount = 0;
    std::array<S_EFFECT_INFO, kEffectQueueSize> m_queue{};
    bool m_musicPausedByApp = false;
};
