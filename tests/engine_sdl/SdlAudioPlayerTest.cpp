/*
 * Runs the player against SDL_mixer on SDL's dummy driver, checking its own getters and also what
 * the mixer reports for channels, chunks and volumes. The fixture writes small sound files to a
 * temporary directory, points a FileUtils at them and captures log lines so that tests can count
 * reports. The player is created by the first Player() call, which lets a test change the
 * environment before the device is opened. Mixer, environment and log capture are process-wide, so
 * set-up and teardown order matters.
 */
#include "engine/sdl/SdlAudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A RIFF/WAVE file of 16-bit PCM: a quiet ramp, enough for the mixer to decode and play.
std::vector<uint8_t> MakeWav(int frequency, int channels, double seconds) {
    // Rounded rather than truncated, so a product landing just under a whole number keeps its last
    // frame: 22050 × 0.1 gives 2205.
    const uint32_t frames = static_cast<uint32_t>(std::lround(frequency * seconds));
    const uint32_t dataBytes = frames * static_cast<uint32_t>(channels) * 2;
    std::vector<uint8_t> out;
    // WAVE fields are little-endian; pushing the low byte first gives the same file on any host.
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    };
    auto u16 = [&out](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the whole fmt chunk
    // and 8 for the data chunk's header make 36, plus the samples.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(frequency));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    u32(static_cast<uint32_t>(frequency * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    tag("data");
    u32(dataBytes);
    for (uint32_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            // The ramp climbs from 0 to 63 × 64 = 4032 and restarts every 64 frames, well below
            // the 16-bit peak of 32767.
            u16(static_cast<uint16_t>((f % 64) * 64));
        }
    }
    return out;
}

// Sets an environment variable for its lifetime and restores the previous value.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive this object, as a string
    // literal does. The old value is copied because setenv may invalidate what getenv returned.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            // An unset variable differs from an empty one, so it is removed instead of being set
            // to an empty string.
            unsetenv(m_name);
        }
    }
    // A copy would restore the variable a second time, possibly over a later change.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Assets in a fresh directory, a player over them on the dummy device (never a real one, so the
// tests are silent and need no sound card), and the log lines it writes.
class SdlAudioPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        m_dir = fs::temp_directory_path() / ("sidestrike_sdl_audio_" + std::to_string(getpid()));
        fs::create_directories(m_dir / "assets");
        Write("beep.wav", MakeWav(22050, 1, 0.1));
        Write("song.wav", MakeWav(44100, 2, 0.1));
        // Starts like a RIFF file but stops after seven bytes: it can be found and read, yet not
        // decoded, unlike a missing file.
        Write("broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
        m_files.emplace((m_dir / "assets").string(), (m_dir / "data").string());
        Log::SetStderrEnabled(false);
        // The lambda holds this fixture's address, so TearDown must clear the capture before the
        // fixture is destroyed.
        Log::SetCapture([this](const std::string& line) { m_log.push_back(line); });
    }
    void TearDown() override {
        // The player goes while the capture is still installed, so lines logged during its
        // shutdown land in m_log.
        m_player.reset();
        Log::SetCapture({});
        Log::SetStderrEnabled(true);
        // With an error_code, a failed clean-up does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(m_dir / "assets" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    SdlAudioPlayer& Player() {
        if (!m_player) m_player = std::make_unique<SdlAudioPlayer>(*m_files);
        return *m_player;
    }

    // Waits up to a few seconds of real time for the dummy device to play something out.
    template <class Pred>
    static bool EventuallyTrue(Pred pred) {
        // 300 waits of 10 ms are about 3 seconds; the check after the loop covers the last wait.
        for (int i = 0; i < 300; ++i) {
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return pred();
    }

    // A member initialiser runs before SetUp and thus before a player can open the device. As the
    // first member it is also destroyed last.
    ScopedEnv m_driver{"SDL_AUDIODRIVER", "dummy"};
    fs::path m_dir;
    std::optional<FileUtils> m_files;
    std::unique_ptr<SdlAudioPlayer> m_player;
    std::vector<std::string> m_log;
};

TEST_F(SdlAudioPlayerTest, PlayLoadsOnDemandAndAppliesGainTimesEffectsVolume) {
    SdlAudioPlayer& player = Player();
    ASSERT_TRUE(player.HasDevice()) << (m_log.empty() ? "" : m_log.front());
    player.SetEffectsVolume(0.5f);
    EXPECT_FALSE(player.IsEffectLoaded("beep.wav"));
    // Looped, because the 0.1-second sound could otherwise end before the checks below.
    const int channel = player.PlayEffect("beep.wav", true, 1.0f, 0.0f, 0.5f);
    ASSERT_GE(channel, 0);
    ASSERT_LT(channel, SdlAudioPlayer::kChannelCount);
    EXPECT_TRUE(player.IsEffectLoaded("beep.wav"));
    EXPECT_TRUE(Mix_Playing(channel));
    // Passing -1 queries the channel's volume without changing it.
    EXPECT_EQ(Mix_Volume(channel, -1), 32);  // 0.5 × 0.5 of 128

    // The next play takes another channel; the volume set now applies to it only.
    player.SetEffectsVolume(1.0f);
    const int second = player.PlayEffect("beep.wav", false, 1.0f, -1.0f, 1.0f);
    ASSERT_GE(second, 0);
    EXPECT_NE(second, channel);
    EXPECT_EQ(Mix_Volume(second, -1), MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_Volume(channel, -1), 32);
    EXPECT_EQ(Mix_GetChunk(second), Mix_GetChunk(channel));  // pitch 1 plays the loaded chunk
    EXPECT_EQ(player.GetPitchedChunkCount(), 0u);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(SdlAudioPlayerTest, PitchedCopiesAreMadeOncePerQuantisedPitch) {
    SdlAudioPlayer& player = Player();
    ASSERT_TRUE(player.HasDevice());
    player.PreloadEffect("beep.wav");
    const int normal = player.PlayEffect("beep.wav", true, 1.0f, 0, 1);
    ASSERT_GE(normal, 0);
    // Chunk pointers tell which samples a channel plays, so equal pointers below mean a shared
    // copy and different ones a separate copy.
    const Mix_Chunk* original = Mix_GetChunk(normal);

    const int low = player.PlayEffect("beep.wav", true, 0.76f, 0, 1);
    ASSERT_GE(low, 0);
    const Mix_Chunk* slowed = Mix_GetChunk(low);
    ASSERT_NE(slowed, original);
    // Pitch 0.76 lengthens the sound 1 / 0.76 ≈ 1.316 times; the tolerance absorbs rounding to
    // whole frames.
    EXPECT_NEAR(static_cast<double>(slowed->alen) / original->alen, 1 / 0.76, 0.01);
    EXPECT_EQ(player.GetPitchedChunkCount(), 1u);

    const int again = player.PlayEffect("beep.wav", true, 0.7602f, 0, 1);  // same 1/1000 step
    ASSERT_GE(again, 0);
    EXPECT_EQ(Mix_GetChunk(again), slowed);
    EXPECT_EQ(player.GetPitchedChunkCount(), 1u);

    const int high = player.PlayEffect("beep.wav", true, 1.5f, 0, 1);
    ASSERT_GE(high, 0);
    EXPECT_NEAR(static_cast<double>(Mix_GetChunk(high)->alen) / original->alen, 1 / 1.5, 0.01);
    EXPECT_EQ(player.GetPitchedChunkCount(), 2u);

    // Unloading while all of them play halts them first, then frees every copy.
    player.UnloadEffect("beep.wav");
    // A channel left running on a freed chunk would make the mixer read released memory, hence the
    // halt before the free.
    for (int channel : {normal, low, again, high}) {
        EXPECT_FALSE(Mix_Playing(channel));
    }
    EXPECT_EQ(player.GetPitchedChunkCount(), 0u);
    EXPECT_FALSE(player.IsEffectLoaded("beep.wav"));
    // Playing after an unload loads the file afresh and makes a new pitched copy, so the count
    // starts again from 0.
    EXPECT_GE(player.PlayEffect("beep.wav", false, 0.76f, 0, 1), 0);
    EXPECT_EQ(player.GetPitchedChunkCount(), 1u);
}

TEST_F(SdlAudioPlayerTest, StopPauseAndResumeApplyToEveryEffect) {
    SdlAudioPlayer& player = Player();
    ASSERT_TRUE(player.HasDevice());
    const int a = player.PlayEffect("beep.wav", true, 1.0f, 0.5f, 1);
    // Pitch 2 plays a resampled copy, so the calls below have to reach channels on both kinds of
    // chunk.
    const int b = player.PlayEffect("beep.wav", true, 2.0f, -0.5f, 1);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    player.PauseAllEffects();
    EXPECT_TRUE(Mix_Paused(a) && Mix_Paused(b));
    player.ResumeAllEffects();
    EXPECT_FALSE(Mix_Paused(a) || Mix_Paused(b));
    player.StopAllEffects();
    EXPECT_FALSE(Mix_Playing(a) || Mix_Playing(b));
    EXPECT_TRUE(player.IsEffectLoaded("beep.wav"));
}

TEST_F(SdlAudioPlayerTest, AnEffectThatCannotLoadIsReportedOnce) {
    SdlAudioPlayer& player = Player();
    ASSERT_TRUE(player.HasDevice());
    for (const char* file : {"missing.wav", "broken.wav"}) {
        SCOPED_TRACE(file);
        // The log gathers lines over the whole test, so it is emptied for each file to count that
        // file's report alone.
        m_log.clear();
        player.PreloadEffect(file);
        EXPECT_EQ(player.PlayEffect(file, false, 1, 0, 1), -1);
        EXPECT_EQ(player.PlayEffect(file, false, 0.5f, 0, 1), -1);
        // A preload, a normal play and a pitched play all fail, yet leave one line between them:
        // the failure has to be remembered per file.
        ASSERT_EQ(m_log.size(), 1u);
        EXPECT_NE(m_log[0].find(file), std::string::npos) << m_log[0];
        EXPECT_FALSE(player.IsEffectLoaded(file));
    }
    player.PlayMusic("missing.mp3", false);
    EXPECT_FALSE(player.IsMusicPlaying());
}

TEST_F(SdlAudioPlayerTest, MusicPausesResumesAndStops) {
    SdlAudioPlayer& player = Player();
    ASSERT_TRUE(player.HasDevice());
    player.PreloadMusic("song.wav");
    EXPECT_FALSE(player.IsMusicPlaying());
    player.PlayMusic("song.wav", true);
    EXPECT_TRUE(player.IsMusicPlaying());
    player.PauseMusic();
    // Paused music counts as not playing here, whereas Mix_PlayingMusic alone still reports paused
    // music as playing.
    EXPECT_FALSE(player.IsMusicPlaying());
    player.ResumeMusic();
    EXPECT_TRUE(player.IsMusicPlaying());
    // A looped track is still playing well after its length.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // The 400 ms wait is four times the track's 0.1 seconds, so only a loop can still be running.
    EXPECT_TRUE(player.IsMusicPlaying());
    player.StopMusic();
    EXPECT_FALSE(player.IsMusicPlaying());
    player.ResumeMusic();  // nothing was paused
    EXPECT_FALSE(player.IsMusicPlaying());
}

TEST_F(SdlAudioPlayerTest, MusicPlayedOnceEndsByItself) {
    SdlAudioPlayer& player = Player();
    ASSERT_TRUE(player.HasDevice());
    player.PlayMusic("song.wav", false);
    EXPECT_TRUE(player.IsMusicPlaying());
    // Playback advances in real time on another thread, so the end is polled for instead of
    // expected at an exact moment.
    EXPECT_TRUE(EventuallyTrue([&] { return !player.IsMusicPlaying(); }));
    // Pausing finished music must not leave a paused state that a resume would "restart".
    player.PauseMusic();
    player.ResumeMusic();
    EXPECT_FALSE(player.IsMusicPlaying());
}

TEST_F(SdlAudioPlayerTest, VolumesAreKeptInRangeAndMusicVolumeAppliesAtOnce) {
    SdlAudioPlayer& player = Player();
    ASSERT_TRUE(player.HasDevice());
    player.PlayMusic("song.wav", true);
    player.SetMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(player.GetMusicVolume(), 0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    player.SetEffectsVolume(0.25f);
    EXPECT_FLOAT_EQ(player.GetEffectsVolume(), 0.25f);
    player.SetEffectsVolume(3.0f);
    EXPECT_FLOAT_EQ(player.GetEffectsVolume(), 1.0f);
    // NaN compares false with both bounds, so an ordinary range clamp may let it through; the
    // earlier 0.5 has to stay.
    player.SetMusicVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(player.GetMusicVolume(), 0.5f);
}

TEST_F(SdlAudioPlayerTest, EndReleasesEverythingAndMayBeCalledTwice) {
    SdlAudioPlayer& player = Player();
    ASSERT_TRUE(player.HasDevice());
    // A looping pitched copy and looping music are left active so that End has to release them
    // while they are in use.
    ASSERT_GE(player.PlayEffect("beep.wav", true, 0.5f, 0, 1), 0);
    player.PlayMusic("song.wav", true);
    player.End();
    EXPECT_FALSE(player.HasDevice());
    EXPECT_FALSE(player.IsMusicPlaying());
    EXPECT_FALSE(player.IsEffectLoaded("beep.wav"));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 0);  // device closed
    player.End();
    EXPECT_EQ(player.PlayEffect("beep.wav", false, 1, 0, 1), -1);

    // The device can be opened again by the next player.
    m_player.reset();
    EXPECT_TRUE(Player().HasDevice());
    EXPECT_GE(Player().PlayEffect("beep.wav", false, 1, 0, 1), 0);
}

TEST_F(SdlAudioPlayerTest, WithoutADeviceItStaysASilentPlayer) {
    SdlAudioPlayer* made = nullptr;
    {
        // The bad driver name matters only while Player() opens the device. The closing brace
        // restores the dummy driver, and the pointer stays valid because the fixture owns the
        // player.
        ScopedEnv noDriver("SDL_AUDIODRIVER", "sidestrike-no-such-driver");
        made = &Player();
    }
    SdlAudioPlayer& player = *made;
    EXPECT_FALSE(player.HasDevice());
    EXPECT_EQ(m_log.size(), 1u);

    player.PreloadEffect("beep.wav");
    EXPECT_EQ(player.PlayEffect("beep.wav", false, 0.8f, 0, 1), -1);
    player.PauseAllEffects();
    player.ResumeAllEffects();
    player.StopAllEffects();
    player.PlayMusic("song.wav", false);
    EXPECT_FALSE(player.IsMusicPlaying());
    player.PauseMusic();
    player.ResumeMusic();
    EXPECT_FALSE(player.IsMusicPlaying());
    player.SetEffectsVolume(0.3f);
    player.SetMusicVolume(0.6f);
    // Volumes are stored and returned even though there is no mixer to apply them to.
    EXPECT_FLOAT_EQ(player.GetEffectsVolume(), 0.3f);
    EXPECT_FLOAT_EQ(player.GetMusicVolume(), 0.6f);
    player.End();
    player.End();
    // Still the single line from the failed opening: none of the calls above may add another.
    EXPECT_EQ(m_log.size(), 1u);
}

}  // namespace
}  // namespace engine
