#include "engine/sdl/SdlAudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr int kChunkSize = 1024;  // device buffer in frames: ~23 ms at 44.1 kHz

std::optional<PcmSampleFormat> ToPcmFormat(Uint16 format) {
    switch (format) {
        case AUDIO_U8:
            return PcmSampleFormat::U8;
        case AUDIO_S8:
            return PcmSampleFormat::S8;
        case AUDIO_S16SYS:
            return PcmSampleFormat::S16;
        case AUDIO_U16SYS:
            return PcmSampleFormat::U16;
        case AUDIO_S32SYS:
            return PcmSampleFormat::S32;
        case AUDIO_F32SYS:
            return PcmSampleFormat::F32;
        default:
            return std::nullopt;
    }
}

// 0 … 1 to the mixer's 0 … MIX_MAX_VOLUME.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A non-finite volume is ignored rather than stored.
std::optional<float> ValidVolume(float volume) {
    if (!std::isfinite(volume)) return std::nullopt;
    return std::clamp(volume, 0.0f, 1.0f);
}

SDL_RWops* ReadOnlyStream(const std::vector<uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        SDL_SetError("empty or oversized file");
        return nullptr;
    }
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

// ALSA's library prints its own complaints (a missing card, an unknown PCM) straight to stderr
// while SDL probes it, many lines before SDL reports the one failure the game logs itself.
// Its error handler is set to a silent one; the library is opened here only if it exists and
// stays loaded so SDL's own later load shares the handler.
extern "C" void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsaMessages() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        return set && set(&SilentAlsaError) == 0;
    }();
    (void)done;
}

}  // namespace

SdlAudioPlayer::SdlAudioPlayer(const FileUtils& files) : m_files(files) {
    SilenceAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Write("Audio: no audio device (%s); sound is silent", SDL_GetError());
        return;
    }
    m_audioSubsystem = true;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        Log::Write("Audio: cannot open the audio device (%s); sound is silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_audioSubsystem = false;
        return;
    }
    m_deviceOpen = true;
    Mix_AllocateChannels(kChannelCount);
    int frequency = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &m_deviceChannels) != 0) {
        m_sampleFormat = ToPcmFormat(format);
    }
    Mix_VolumeMusic(MixerVolume(m_musicVolume));
}

SdlAudioPlayer::~SdlAudioPlayer() {
    End();
}

void SdlAudioPlayer::ReportLoadFailure(const std::string& file, const std::string& reason) {
    if (m_failedFiles.insert(file).second) {
        Log::Write("Audio: cannot load %s (%s)", file.c_str(), reason.c_str());
    }
}

SdlAudioPlayer::Effect* SdlAudioPlayer::LoadEffect(const std::string& file) {
    if (!m_deviceOpen) return nullptr;
    if (auto it = m_effects.find(file); it != m_effects.end()) return &it->second;
    if (m_failedFiles.count(file)) return nullptr;
    const std::optional<std::vector<uint8_t>> bytes = m_files.ReadAsset(file);
    if (!bytes) {
        ReportLoadFailure(file, "file not readable");
        return nullptr;
    }
    // The mixer decodes and converts into its own buffer, so the file bytes can go at once.
    SDL_RWops* stream = ReadOnlyStream(*bytes);
    Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (!chunk) {
        ReportLoadFailure(file, Mix_GetError());
        return nullptr;
    }
    Effect& effect = m_effects[file];
    effect.chunk = chunk;
    return &effect;
}

Mix_Chunk* SdlAudioPlayer::ChunkForPitch(Effect& effect, float pitch) {
    if (!std::isfinite(pitch) || pitch <= 0) return effect.chunk;
    const float clamped = std::clamp(pitch, kMinPitch, kMaxPitch);
    const int key = static_cast<int>(std::lround(clamped * kPitchSteps));
    if (key == kPitchSteps) return effect.chunk;
    if (auto it = effect.pitched.find(key); it != effect.pitched.end()) return it->second.chunk;
    if (!m_sampleFormat || m_deviceChannels < 1) {
        if (!m_pitchWarned) {
            Log::WriteLine("Audio: the device's sample format cannot be resampled; pitch ignored");
            m_pitchWarned = true;
        }
        return effect.chunk;
    }
    PitchedChunk pitched;
    pitched.samples =
        PcmResampler::Resample(effect.chunk->abuf, effect.chunk->alen, *m_sampleFormat,
                               m_deviceChannels, static_cast<double>(key) / kPitchSteps);
    if (pitched.samples.empty() || pitched.samples.size() > std::numeric_limits<Uint32>::max()) {
        return effect.chunk;
    }
    // A quick-loaded chunk does not own its samples; they live beside it in the cache.
    pitched.chunk =
        Mix_QuickLoad_RAW(pitched.samples.data(), static_cast<Uint32>(pitched.samples.size()));
    if (!pitched.chunk) return effect.chunk;
    Mix_Chunk* chunk = pitched.chunk;
    effect.pitched.emplace(key, std::move(pitched));
    return chunk;
}

void SdlAudioPlayer::HaltChannelsPlaying(const Mix_Chunk* chunk) {
    const int channels = Mix_AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel) {
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) Mix_HaltChannel(channel);
    }
}

void SdlAudioPlayer::FreeEffect(Effect& effect) {
    for (auto& [key, pitched] : effect.pitched) {
        HaltChannelsPlaying(pitched.chunk);
        Mix_FreeChunk(pitched.chunk);
        pitched.chunk = nullptr;
    }
    effect.pitched.clear();
    if (effect.chunk) {
        HaltChannelsPlaying(effect.chunk);
        Mix_FreeChunk(effect.chunk);
        effect.chunk = nullptr;
    }
}

void SdlAudioPlayer::PreloadEffect(const std::string& file) {
    LoadEffect(file);
}

void SdlAudioPlayer::UnloadEffect(const std::string& file) {
    m_failedFiles.erase(file);
    auto it = m_effects.find(file);
    if (it == m_effects.end()) return;
    FreeEffect(it->second);
    m_effects.erase(it);
}

int SdlAudioPlayer::PlayEffect(const std::string& file, bool loop, float pitch, float pan,
                               float gain) {
    Effect* effect = LoadEffect(file);
    if (!effect) return -1;
    Mix_Chunk* chunk = ChunkForPitch(*effect, pitch);
    // Volume and panning are set on the idle channel before it starts, so no part of the sound
    // is mixed with the previous play's settings. The mixer drops a channel's panning when
    // that channel finishes, so it is set on every play.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0) return -1;
    const float safeGain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
    Mix_Volume(channel, MixerVolume(safeGain * m_effectsVolume));
    const float safePan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - safePan)));
    const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + safePan)));
    Mix_SetPanning(channel, left, right);
    return Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void SdlAudioPlayer::StopAllEffects() {
    if (m_deviceOpen) Mix_HaltChannel(-1);
}

void SdlAudioPlayer::PauseAllEffects() {
    if (!m_deviceOpen) return;
    // The mixer marks a paused channel with the current tick count, so a pause within the first
    // millisecond after SDL started would not take.
    while (SDL_GetTicks64() == 0)
        SDL_Delay(1);
    Mix_Pause(-1);
}

void SdlAudioPlayer::ResumeAllEffects() {
    if (m_deviceOpen) Mix_Resume(-1);
}

SdlAudioPlayer::Music* SdlAudioPlayer::LoadMusic(const std::string& file) {
    if (!m_deviceOpen) return nullptr;
    if (auto it = m_music.find(file); it != m_music.end()) return &it->second;
    if (m_failedFiles.count(file)) return nullptr;
    std::optional<std::vector<uint8_t>> bytes = m_files.ReadAsset(file);
    if (!bytes) {
        ReportLoadFailure(file, "file not readable");
        return nullptr;
    }
    Music entry;
    entry.bytes = std::move(*bytes);
    SDL_RWops* stream = ReadOnlyStream(entry.bytes);
    entry.music = stream ? Mix_LoadMUS_RW(stream, 1) : nullptr;
    if (!entry.music) {
        ReportLoadFailure(file, Mix_GetError());
        return nullptr;
    }
    // Moving the vector keeps its buffer, which the stream reads from.
    return &m_music.emplace(file, std::move(entry)).first->second;
}

void SdlAudioPlayer::PreloadMusic(const std::string& file) {
    LoadMusic(file);
}

void SdlAudioPlayer::PlayMusic(const std::string& file, bool loop) {
    Music* music = LoadMusic(file);
    if (!music) return;
    m_musicPaused = false;
    Mix_VolumeMusic(MixerVolume(m_musicVolume));
    if (Mix_PlayMusic(music->music, loop ? -1 : 0) != 0) {
        Log::Write("Audio: cannot play %s (%s)", file.c_str(), Mix_GetError());
    }
}

void SdlAudioPlayer::StopMusic() {
    if (!m_deviceOpen) return;
    Mix_HaltMusic();
    m_musicPaused = false;
}

void SdlAudioPlayer::PauseMusic() {
    if (!m_deviceOpen || !Mix_PlayingMusic() || m_musicPaused) return;
    Mix_PauseMusic();
    m_musicPaused = true;
}

void SdlAudioPlayer::ResumeMusic() {
    if (!m_deviceOpen || !m_musicPaused) return;
    Mix_ResumeMusic();
    m_musicPaused = false;
}

bool SdlAudioPlayer::IsMusicPlaying() const {
    return m_deviceOpen && !m_musicPaused && Mix_PlayingMusic() != 0;
}

void SdlAudioPlayer::SetEffectsVolume(float volume) {
    if (const auto valid = ValidVolume(volume)) m_effectsVolume = *valid;
}

void SdlAudioPlayer::SetMusicVolume(float volume) {
    const auto valid = ValidVolume(volume);
    if (!valid) return;
    m_musicVolume = *valid;
    if (m_deviceOpen) Mix_VolumeMusic(MixerVolume(m_musicVolume));
}

size_t SdlAudioPlayer::GetPitchedChunkCount() const {
    size_t count = 0;
    for (const auto& [file, effect] : m_effects)
        count += effect.pitched.size();
    return count;
}

void SdlAudioPlayer::End() {
    if (m_ended) return;
    m_ended = true;
    if (m_deviceOpen) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [file, effect] : m_effects)
            FreeEffect(effect);
        for (auto& [file, music] : m_music)
            Mix_FreeMusic(music.music);
        Mix_CloseAudio();
        // Releases the decoders the mixer loaded on demand for music.
        Mix_Quit();
        m_deviceOpen = false;
    }
    m_effects.clear();
    m_music.clear();
    m_failedFiles.clear();
    m_musicPaused = false;
    if (m_audioSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_audioSubsystem = false;
    }
}

}  // namespace engine
