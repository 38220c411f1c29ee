#pragma once

#include <string>

namespace engine {

// The audio player: effects preloaded by asset file name and played once or looped at a pitch,
// pan and gain, and one music track. Volumes are 0 to 1 and apply to later playback.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    virtual void PreloadEffect(const std::string& file) = 0;
    virtual void UnloadEffect(const std::string& file) = 0;
    // pitch 1 is the recorded speed; pan −1 left … +1 right; gain 0 … 1. Returns a play id, or
    // −1 when the effect could not be played.
    virtual int PlayEffect(const std::string& file, bool loop, float pitch, float pan,
                           float gain) = 0;
    virtual void StopAllEffects() = 0;
    virtual void PauseAllEffects() = 0;
    virtual void ResumeAllEffects() = 0;

    virtual void PreloadMusic(const std::string& file) = 0;
    virtual void PlayMusic(const std::string& file, bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    // True while music plays (not when paused or finished).
    virtual bool IsMusicPlaying() const = 0;

    virtual void SetEffectsVolume(float volume) = 0;
    virtual float GetEffectsVolume() const = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual float GetMusicVolume() const = 0;

    // Stops everything and frees what was loaded; the player is unusable afterwards.
    virtual void End() = 0;
};

}  // namespace engine
