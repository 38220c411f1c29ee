/*
 * Loads one set of effect files at a time, gathers effect requests in a fixed queue and passes
 * music, volume and pausing to the audio player. Loading a set fixes m_firstEffect, which
 * AddEffect adds to each relative number, so requests are ignored until a set is loaded. They
 * sound only when PlayAllEffect runs, and releasing the set or toggling the sound drops those
 * still waiting.
 */
#include "sound/CSoundManager.h"

#include "engine/Engine.h"

CSoundManager::CSoundManager() : CSoundManager(engine::Engine::Get()->GetAudio()) {}

// Only a reference is kept, and the destructor still uses it, so the player must outlive this
// object.
CSoundManager::CSoundManager(engine::AudioPlayer& audio) : m_audio(audio) {}

CSoundManager::~CSoundManager() {
    ReleaseEffect();
    m_audio.End();
}

void CSoundManager::SetSoundFile() {
    // Must run before the range changes, because ReleaseEffect unloads whatever range the fields
    // name at that moment.
    ReleaseEffect();
    m_firstEffect = kEffectPlayFirst;
    m_lastEffect = kEffectPlayLast;
    m_setKind = kSoundSetPlay;
    for (int i = m_firstEffect; i <= m_lastEffect; ++i)
        m_audio.PreloadEffect(garrEffectFileName[i]);
    m_audio.PreloadEffect(garrEffectFileName[kEffectWarning]);
    // ReleaseEffect leaves the music alone, so one preload lasts through later set changes.
    if (!m_musicPreloaded) {
        m_audio.PreloadMusic(garrBGMFileName[0]);
        m_musicPreloaded = true;
    }
}

void CSoundManager::SetSoundFileForMenu() {
    ReleaseEffect();
    m_firstEffect = kEffectMenuFirst;
    m_lastEffect = kEffectMenuLast;
    m_setKind = kSoundSetMenu;
    for (int i = m_firstEffect; i <= m_lastEffect; ++i)
        m_audio.PreloadEffect(garrEffectFileName[i]);
    m_audio.PreloadEffect(garrEffectFileName[kEffectWarning]);
}

void CSoundManager::ReleaseEffect() {
    // Playback stops before the files behind it are unloaded.
    m_audio.StopAllEffects();
    // With no set loaded there is nothing to unload, the warning included.
    if (m_firstEffect >= 0) {
        for (int i = m_firstEffect; i <= m_lastEffect; ++i) {
            m_audio.UnloadEffect(garrEffectFileName[i]);
        }
        m_audio.UnloadEffect(garrEffectFileName[kEffectWarning]);
    }
    // -1 marks that no set is loaded: AddEffect then refuses requests and a second release unloads
    // nothing.
    m_firstEffect = -1;
    m_lastEffect = -1;
    // Waiting requests name files of the set just unloaded.
    m_queuedCount = 0;
}

void CSoundManager::SetVolume(float effects, float music) {
    // Written so that NaN fails the test too.
    if (effects >= 0 && effects <= 1) m_audio.SetEffectsVolume(effects);
    if (music >= 0 && music <= 1) m_audio.SetMusicVolume(music);
}

void CSoundManager::TurnSoundOn() {
    // Flips the switch in either direction. Effects and music already playing are not stopped.
    m_soundOn = !m_soundOn;
    m_queuedCount = 0;
}

void CSoundManager::AddEffect(int i, float gain, float pitch) {
    if (!m_soundOn) return;
    // A request without a loaded set, or one that falls outside the file table, has no file to
    // play.
    if (m_firstEffect < 0) return;
    // With the menu set, which starts at 18, request 1 becomes file 19.
    const int index = i + m_firstEffect;
    if (index < 0 || index >= kEffectFileCount) return;

    if (m_queuedCount == kEffectQueueSize) {
        // A full queue keeps the loudest requests: the quietest entry gives way, but only to a
        // louder one, and among equal quietest entries the earliest.
        int quietest = -1;
        // If the quietest entry has gain 0.2, a request at 0.3 replaces it and one at 0.2 is
        // dropped.
        for (int k = 0; k < m_queuedCount; ++k) {
            if (m_queue[k].gain < gain &&
                (quietest < 0 || m_queue[k].gain < m_queue[quietest].gain)) {
                quietest = k;
            }
        }
        if (quietest >= 0) m_queue[quietest] = S_EFFECT_INFO{index, gain, pitch};
        return;
    }

    for (int k = 0; k < m_queuedCount; ++k) {
        S_EFFECT_INFO& queued = m_queue[k];
        // The same effect at 0.4 and then 0.7 stays one entry at 0.7; a different pitch gets its
        // own entry.
        if (queued.effectIndex == index && queued.pitch == pitch) {
            if (gain > queued.gain) queued.gain = gain;
            return;
        }
    }
    m_queue[m_queuedCount++] = S_EFFECT_INFO{index, gain, pitch};
}

void CSoundManager::PlayAllEffect() {
    if (!m_soundOn) return;
    // Plays from the newest request to the oldest.
    for (int k = m_queuedCount - 1; k >= 0; --k)
        PlayEffect(&m_queue[k]);
    m_queuedCount = 0;
}

// Plays at once, without looking at the sound switch or the queue; the index here is absolute.
void CSoundManager::PlayEffect(S_EFFECT_INFO* e) {
    if (!e || e->effectIndex < 0 || e->effectIndex >= kEffectFileCount) return;
    m_audio.PlayEffect(garrEffectFileName[e->effectIndex], false, e->pitch, 0.0f, e->gain);
}

void CSoundManager::PlayBGM(int i) {
    if (!m_soundOn || i < 0 || i >= kBGMFileCount) return;
    m_audio.PlayMusic(garrBGMFileName[i], false);
}

bool CSoundManager::IsBGMPlaying() const {
    return m_audio.IsMusicPlaying();
}

void CSoundManager::Pause() {
    if (m_audio.IsMusicPlaying()) {
        m_audio.PauseMusic();
        // Pause never clears this flag, so a second Pause before Resume does not lose the pending
        // resume.
        m_musicPausedByApp = true;
    }
    m_audio.PauseAllEffects();
}

void CSoundManager::Resume() {
    if (m_musicPausedByApp) {
        m_audio.ResumeMusic();
        m_musicPausedByApp = false;
    }
    m_audio.ResumeAllEffects();
}
