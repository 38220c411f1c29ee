/*
 * Turns audio commands into a log plus a small model of player state. The commands go through
 * Record, which appends a Call; those that change what the getters report then update the preload
 * sets, music state or volumes. Log and state are separate, so a command that changes no state
 * still shows up in the log.
 */
#include "engine/RecordingAudioPlayer.h"

namespace engine {

void RecordingAudioPlayer::Record(Op op, const std::string& file, bool loop, float pitch, float pan,
                                  float gain) {
    // Aggregate initialisation follows the member order of Call; pitch, pan and gain are all
    // floats, so reordering them there would still compile but mix up the values.
    m_calls.push_back(Call{op, file, loop, pitch, pan, gain});
}

void RecordingAudioPlayer::PreloadEffect(const std::string& file) {
    Record(Op::PreloadEffect, file);
    // A set holds a file once however often it is preloaded, so a single UnloadEffect removes it.
    m_preloadedEffects.insert(file);
}

void RecordingAudioPlayer::UnloadEffect(const std::string& file) {
    Record(Op::UnloadEffect, file);
    m_preloadedEffects.erase(file);
}

int RecordingAudioPlayer::PlayEffect(const std::string& file, bool loop, float pitch, float pan,
                                     float gain) {
    Record(Op::PlayEffect, file, loop, pitch, pan, gain);
    // The counter is shared by all files and is not reset by ClearCalls or End, so ids stay
    // distinct across a cleared log.
    return m_nextPlayId++;
}

void RecordingAudioPlayer::StopAllEffects() {
    Record(Op::StopAllEffects);
}

void RecordingAudioPlayer::PauseAllEffects() {
    Record(Op::PauseAllEffects);
}

void RecordingAudioPlayer::ResumeAllEffects() {
    Record(Op::ResumeAllEffects);
}

void RecordingAudioPlayer::PreloadMusic(const std::string& file) {
    Record(Op::PreloadMusic, file);
    m_preloadedMusic.insert(file);
}

void RecordingAudioPlayer::PlayMusic(const std::string& file, bool loop) {
    Record(Op::PlayMusic, file, loop);
    m_musicFile = file;
    m_musicState = MusicState::Playing;
}

void RecordingAudioPlayer::StopMusic() {
    Record(Op::StopMusic);
    m_musicState = MusicState::Stopped;
}

void RecordingAudioPlayer::PauseMusic() {
    Record(Op::PauseMusic);
    // Only playing music can become paused. Pausing while stopped leaves it stopped, so a later
    // ResumeMusic does not start anything.
    if (m_musicState == MusicState::Playing) m_musicState = MusicState::Paused;
}

void RecordingAudioPlayer::ResumeMusic() {
    Record(Op::ResumeMusic);
    if (m_musicState == MusicState::Paused) m_musicState = MusicState::Playing;
}

void RecordingAudioPlayer::SetEffectsVolume(float volume) {
    // Pitch 1 and pan 0 are the defaults, spelled out only to reach gain: a volume of 0.5 is
    // logged with an empty file and gain 0.5.
    Record(Op::SetEffectsVolume, {}, false, 1, 0, volume);
    m_effectsVolume = volume;
}

void RecordingAudioPlayer::SetMusicVolume(float volume) {
    Record(Op::SetMusicVolume, {}, false, 1, 0, volume);
    m_musicVolume = volume;
}

void RecordingAudioPlayer::End() {
    // Tested before Record so that a repeated End leaves no second entry in the log.
    if (m_ended) return;
    Record(Op::End);
    m_ended = true;
    m_preloadedEffects.clear();
    m_preloadedMusic.clear();
    m_musicState = MusicState::Stopped;
}

// Returns copies, so the result stays valid after ClearCalls or further recording, unlike the
// reference from GetCalls.
std::vector<RecordingAudioPlayer::Call> RecordingAudioPlayer::GetCallsOf(Op op) const {
    std::vector<Call> calls;
    for (const Call& call : m_calls) {
        if (call.op == op) calls.push_back(call);
    }
    return calls;
}

bool RecordingAudioPlayer::IsEffectPreloaded(const std::string& file) const {
    return m_preloadedEffects.count(file) != 0;
}

const char* RecordingAudioPlayer::GetOpName(Op op) {
    switch (op) {
        case Op::PreloadEffect:
            return "PreloadEffect";
        case Op::UnloadEffect:
            return "UnloadEffect";
        case Op::PlayEffect:
            return "PlayEffect";
        case Op::StopAllEffects:
            return "StopAllEffects";
        case Op::PauseAllEffects:
            return "PauseAllEffects";
        case Op::ResumeAllEffects:
            return "ResumeAllEffects";
        case Op::PreloadMusic:
            return "PreloadMusic";
        case Op::PlayMusic:
            return "PlayMusic";
        case Op::StopMusic:
            return "StopMusic";
        case Op::PauseMusic:
            return "PauseMusic";
        case Op::ResumeMusic:
            return "ResumeMusic";
        case Op::SetEffectsVolume:
            return "SetEffectsVolume";
        case Op::SetMusicVolume:
            return "SetMusicVolume";
        case Op::End:
            return "End";
    }
    // Reached only by a value that is not one of the enumerators, as each of them returns above.
    return "?";
}

}  // namespace engine
