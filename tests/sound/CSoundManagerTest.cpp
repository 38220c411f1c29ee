/*
 * Tests CSoundManager by reading the calls it makes on a RecordingAudioPlayer. Effects asked for
 * with AddEffect wait in a queue until PlayAllEffect sends them; the tests pin how requests merge,
 * which one gives way when the queue is full and what empties it. The fixture loads the play set
 * and clears the recorded calls before a test, while the tests of set changes and destruction use
 * their own player to see whole sequences. Helper functions turn calls and file numbers into
 * strings that can be compared as lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/RecordingAudioPlayer.h"
#include "sound/CSoundManager.h"
#include "support/TestEngine.h"

namespace {

using engine::RecordingAudioPlayer;
using Op = RecordingAudioPlayer::Op;

struct Played {
    std::string file;
    float pitch;
    float gain;
    // Compares the floats exactly, which works because the tests expect gain and pitch to reach
    // the player unchanged.
    friend bool operator==(const Played&, const Played&) = default;
};

std::ostream& operator<<(std::ostream& out, const Played& p) {
    return out << p.file << " pitch " << p.pitch << " gain " << p.gain;
}

// The recorded calls as "Op file" strings, for comparing whole sequences.
std::vector<std::string> Describe(const std::vector<RecordingAudioPlayer::Call>& calls) {
    std::vector<std::string> lines;
    for (const auto& call : calls) {
        std::string line = RecordingAudioPlayer::GetOpName(call.op);
        // Calls without a file, such as StopAllEffects, are the bare name, so expected lists can
        // spell them that way.
        if (!call.file.empty()) line += " " + call.file;
        lines.push_back(line);
    }
    return lines;
}

// Takes positions in the whole file table, not in a loaded set: with UnloadEffect and 18 it gives
// "UnloadEffect Touch1.wav".
std::vector<std::string> Prefixed(const char* op, std::vector<int> effects) {
    std::vector<std::string> lines;
    for (int i : effects)
        lines.push_back(std::string(op) + " " + garrEffectFileName[i]);
    return lines;
}

// Both ends are included: Range(0, 17) has 18 entries. It is empty when last is below first.
std::vector<int> Range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i)
        v.push_back(i);
    return v;
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class CSoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_sound = std::make_unique<CSoundManager>(m_audio);
        m_sound->SetSoundFile();
        m_audio.ClearCalls();
    }

    // What PlayAllEffect sent to the player, in order; also checks it played each only once,
    // centred.
    std::vector<Played> PlayStep() {
        // Drops what was recorded before, so a test that needs earlier calls has to read them
        // first.
        m_audio.ClearCalls();
        m_sound->PlayAllEffect();
        std::vector<Played> played;
        for (const auto& call : m_audio.GetCalls()) {
            // EXPECT and not ASSERT: the fatal checks return without a value and do not compile in
            // a function that returns one.
            EXPECT_EQ(call.op, Op::PlayEffect);
            EXPECT_FALSE(call.loop);
            EXPECT_EQ(call.pan, 0.0f);
            played.push_back({call.file, call.pitch, call.gain});
        }
        return played;
    }

    RecordingAudioPlayer m_audio;  // outlives the manager, which ends it
    std::unique_ptr<CSoundManager> m_sound;
};

TEST(SoundFiles, TablesHoldTheNamedFiles) {
    // Callers choose an effect by its number, so the order of the table matters as much as its
    // names: 13 must stay AttackL.wav.
    const std::vector<std::string> effects(garrEffectFileName,
                                           garrEffectFileName + kEffectFileCount);
    EXPECT_EQ(effects,
              (std::vector<std::string>{
                  "BeatX01.wav", "BeatB01.wav",   "BeatB02.wav", "BeatB03.wav",   "BeatB04.wav",
                  "BeatD01.wav", "BeatD02.wav",   "BeatD03.wav", "RockRollB.wav", "RockRollD.wav",
                  "temp.wav",    "TrainWind.wav", "X_Run.wav",   "AttackL.wav",   "AttackR.wav",
                  "Drop.wav",    "B_Run.wav",     "D_Run.wav",   "Touch1.wav",    "Touch2.wav",
                  "Warning.wav"}));
    EXPECT_STREQ(garrBGMFileName[0], "Applause.mp3");
}

TEST_F(CSoundManagerTest, SameEffectAndPitchPlaysOnceAtTheLouderGain) {
    struct Case {
        float first, second;
    };
    // Both orders are tried, so keeping the first gain or the latest one would fail; the larger,
    // 0.7, is expected either way.
    for (const Case c : {Case{0.4f, 0.7f}, Case{0.7f, 0.4f}}) {
        m_sound->AddEffect(13, c.first);
        m_sound->AddEffect(13, c.second);
        EXPECT_EQ(PlayStep(), (std::vector<Played>{{"AttackL.wav", 1.0f, 0.7f}}))
            << c.first << " then " << c.second;
    }
}

TEST_F(CSoundManagerTest, DifferentPitchesPlaySeparately) {
    m_sound->AddEffect(13, 0.4f, 1.0f);
    // A queued entry is matched by effect and pitch together. The later request plays first, hence
    // 0.76 before 1.0.
    m_sound->AddEffect(13, 0.7f, 0.76f);
    EXPECT_EQ(PlayStep(),
              (std::vector<Played>{{"AttackL.wav", 0.76f, 0.7f}, {"AttackL.wav", 1.0f, 0.4f}}));
}

TEST_F(CSoundManagerTest, PlaysFromLastToFirstAndEmptiesTheQueue) {
    m_sound->AddEffect(0, 0.1f);
    m_sound->AddEffect(15, 0.2f);
    m_sound->AddEffect(8, 0.3f);
    EXPECT_EQ(PlayStep(),
              (std::vector<Played>{
                  {"RockRollB.wav", 1, 0.3f}, {"Drop.wav", 1, 0.2f}, {"BeatX01.wav", 1, 0.1f}}));
    EXPECT_TRUE(PlayStep().empty());
}

// Ten queued entries; the two quietest (0.3) are at positions 1 and 3.
TEST_F(CSoundManagerTest, FullQueueGivesWayOnlyToALouderRequest) {
    // Effects 0 to 9 are all different and nothing merges, so they fill the queue exactly; effect
    // 11 is then a new entry.
    const float kGains[kEffectQueueSize] = {0.6f, 0.3f, 0.8f, 0.3f,  0.9f,
                                            0.4f, 0.5f, 0.7f, 0.35f, 1.0f};
    struct Case {
        float gain;
        int replaced;  // queue position taken over, or −1 when dropped
    };
    // A request must be louder than the quietest entry: 0.31 takes position 1, the first of the
    // two at 0.3, while 0.3 itself is dropped.
    const Case kCases[] = {{0.5f, 1}, {0.31f, 1}, {0.3f, -1}, {0.2f, -1}};
    for (const Case& c : kCases) {
        for (int k = 0; k < kEffectQueueSize; ++k)
            m_sound->AddEffect(k, kGains[k]);
        m_sound->AddEffect(11, c.gain);
        std::vector<Played> expected;
        // Counts down because the queue plays from last to first. The newcomer takes the position
        // of the entry it replaces, so it plays between effects 2 and 0.
        for (int k = kEffectQueueSize - 1; k >= 0; --k) {
            if (k == c.replaced) {
                expected.push_back({"TrainWind.wav", 1, c.gain});
            } else {
                expected.push_back({garrEffectFileName[k], 1, kGains[k]});
            }
        }
        EXPECT_EQ(PlayStep(), expected) << "gain " << c.gain;
    }
}

TEST_F(CSoundManagerTest, TurningSoundOffDiscardsTheQueueAndIgnoresRequests) {
    m_sound->AddEffect(13, 0.5f);
    m_sound->AddEffect(14, 0.5f);
    // TurnSoundOn switches between on and off: sound is on after SetUp, so this call turns it off.
    m_sound->TurnSoundOn();
    EXPECT_FALSE(m_sound->IsSoundOn());
    m_sound->AddEffect(15, 0.5f);
    EXPECT_TRUE(PlayStep().empty());

    m_sound->TurnSoundOn();
    EXPECT_TRUE(m_sound->IsSoundOn());
    EXPECT_TRUE(PlayStep().empty());

    // Turning it back on empties the queue as well.
    m_sound->AddEffect(13, 0.5f);
    m_sound->TurnSoundOn();
    m_sound->TurnSoundOn();
    EXPECT_TRUE(PlayStep().empty());
}

TEST_F(CSoundManagerTest, IndexIsRelativeToTheLoadedSet) {
    struct Case {
        bool menu;
        int i;
        const char* file;
    };
    // In the play set the number is the table position. The menu set starts at table position 18,
    // so menu 0 is Touch1.wav and menu 2 is 18 + 2 = 20, Warning.wav.
    const Case kCases[] = {
        {false, 0, "BeatX01.wav"},  {false, 13, "AttackL.wav"}, {false, 17, "D_Run.wav"},
        {false, 20, "Warning.wav"}, {true, 0, "Touch1.wav"},    {true, 1, "Touch2.wav"},
        {true, 2, "Warning.wav"},
    };
    for (const Case& c : kCases) {
        if (c.menu) {
            m_sound->SetSoundFileForMenu();
        } else {
            m_sound->SetSoundFile();
        }
        m_sound->AddEffect(c.i, 0.5f);
        EXPECT_EQ(PlayStep(), (std::vector<Played>{{c.file, 1, 0.5f}}))
            << (c.menu ? "menu " : "play ") << c.i;
    }
}

TEST(CSoundManagerSets, EachChangeUnloadsThePreviousSetBeforePreloading) {
    RecordingAudioPlayer audio;
    CSoundManager sound(audio);
    // Warning.wav, 20, is in both sets. It is still unloaded and preloaded again at a change, as
    // the lists below show.
    std::vector<int> kPlay = Range(0, 17);
    kPlay.push_back(20);
    const std::vector<int> kMenu = {18, 19, 20};

    sound.SetSoundFileForMenu();
    EXPECT_EQ(sound.GetSetKind(), kSoundSetMenu);
    EXPECT_EQ(Describe(audio.GetCalls()),
              Concat({{"StopAllEffects"}, Prefixed("PreloadEffect", kMenu)}));

    audio.ClearCalls();
    sound.SetSoundFile();
    EXPECT_EQ(sound.GetSetKind(), kSoundSetPlay);
    // Effects are stopped before their files are unloaded, and the old set goes before the new one
    // comes in.
    EXPECT_EQ(Describe(audio.GetCalls()), Concat({{"StopAllEffects"},
                                                  Prefixed("UnloadEffect", kMenu),
                                                  Prefixed("PreloadEffect", kPlay),
                                                  {"PreloadMusic Applause.mp3"}}));

    audio.ClearCalls();
    sound.SetSoundFileForMenu();
    EXPECT_EQ(Describe(audio.GetCalls()), Concat({{"StopAllEffects"},
                                                  Prefixed("UnloadEffect", kPlay),
                                                  Prefixed("PreloadEffect", kMenu)}));
    EXPECT_EQ(audio.GetPreloadedEffects(),
              (std::set<std::string>{"Touch1.wav", "Touch2.wav", "Warning.wav"}));

    // The music stays loaded: a second play set does not load it again.
    audio.ClearCalls();
    sound.SetSoundFile();
    EXPECT_TRUE(audio.GetCallsOf(Op::PreloadMusic).empty());
    EXPECT_EQ(audio.GetPreloadedMusic(), (std::set<std::string>{"Applause.mp3"}));
}

TEST_F(CSoundManagerTest, ReleaseEmptiesTheQueueAndLaterRequestsHaveNoSet) {
    m_sound->AddEffect(13, 0.5f);
    m_sound->ReleaseEffect();
    EXPECT_TRUE(m_audio.GetPreloadedEffects().empty());
    EXPECT_TRUE(PlayStep().empty());
    // With no set loaded, a number has no file to stand for, so the request is dropped.
    m_sound->AddEffect(1, 0.5f);
    EXPECT_TRUE(PlayStep().empty());
}

TEST_F(CSoundManagerTest, VolumeOutsideZeroToOneIsIgnored) {
    struct Case {
        float effects, music;
        float effectsAfter, musicAfter;
    };
    // Each volume is judged by itself: with 1.5 and 0.2 the effects stay at 0.4 while the music
    // goes to 0.2. The ends 0 and 1 are allowed.
    const Case kCases[] = {
        {0.3f, 0.6f, 0.3f, 0.6f}, {0, 1, 0, 1},           {-0.1f, 1.1f, 0.4f, 0.4f},
        {1.5f, 0.2f, 0.4f, 0.2f}, {NAN, NAN, 0.4f, 0.4f},
    };
    for (const Case& c : kCases) {
        m_sound->SetVolume(0.4f, 0.4f);
        m_audio.ClearCalls();
        m_sound->SetVolume(c.effects, c.music);
        EXPECT_EQ(m_audio.GetEffectsVolume(), c.effectsAfter) << c.effects;
        EXPECT_EQ(m_audio.GetMusicVolume(), c.musicAfter) << c.music;
        // Ordered comparisons with NaN are false, so NaN counts as invalid here, and the player
        // must get no call for it.
        const bool effectsValid = c.effects >= 0 && c.effects <= 1;
        const bool musicValid = c.music >= 0 && c.music <= 1;
        EXPECT_EQ(m_audio.GetCallsOf(Op::SetEffectsVolume).size(), effectsValid ? 1u : 0u);
        EXPECT_EQ(m_audio.GetCallsOf(Op::SetMusicVolume).size(), musicValid ? 1u : 0u);
    }
}

TEST_F(CSoundManagerTest, MusicPlaysOnlyWithSoundOn) {
    m_sound->TurnSoundOn();
    m_sound->PlayBGM(0);
    EXPECT_TRUE(m_audio.GetCallsOf(Op::PlayMusic).empty());
    EXPECT_FALSE(m_sound->IsBGMPlaying());

    m_sound->TurnSoundOn();
    m_sound->PlayBGM(0);
    const auto calls = m_audio.GetCallsOf(Op::PlayMusic);
    // One call, though PlayBGM was called twice: the request made with sound off is not
    // remembered.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].file, "Applause.mp3");
    EXPECT_FALSE(calls[0].loop);
    EXPECT_TRUE(m_sound->IsBGMPlaying());
}

TEST_F(CSoundManagerTest, PauseAndResumeWithMusicPlaying) {
    m_sound->PlayBGM(0);
    m_audio.ClearCalls();
    m_sound->Pause();
    EXPECT_EQ(Describe(m_audio.GetCalls()),
              (std::vector<std::string>{"PauseMusic", "PauseAllEffects"}));
    EXPECT_FALSE(m_sound->IsBGMPlaying());

    m_audio.ClearCalls();
    m_sound->Resume();
    EXPECT_EQ(Describe(m_audio.GetCalls()),
              (std::vector<std::string>{"ResumeMusic", "ResumeAllEffects"}));
    EXPECT_TRUE(m_sound->IsBGMPlaying());

    // The flag is spent: once the track has ended, the next round trip leaves music alone.
    m_audio.FinishMusic();
    // No music is playing at this Pause, so Resume has none to restart. The calls are not cleared
    // in between, and the one ResumeMusic counted is from the first round trip.
    m_sound->Pause();
    m_sound->Resume();
    EXPECT_EQ(m_audio.GetCallsOf(Op::ResumeMusic).size(), 1u);
    EXPECT_EQ(m_audio.GetMusicState(), RecordingAudioPlayer::MusicState::Stopped);
}

TEST_F(CSoundManagerTest, PauseAndResumeWithoutMusicLeaveMusicAlone) {
    m_sound->Pause();
    m_sound->Resume();
    EXPECT_EQ(Describe(m_audio.GetCalls()),
              (std::vector<std::string>{"PauseAllEffects", "ResumeAllEffects"}));
    EXPECT_FALSE(m_sound->IsBGMPlaying());
}

TEST(CSoundManagerEngine, PlaysThroughTheEnginesPlayer) {
    testing_support::TestEngine engine;
    // Built without a player, the manager uses the engine's, so the engine must be made first;
    // being declared later, the manager is also destroyed first.
    CSoundManager sound;
    sound.SetSoundFileForMenu();
    sound.AddEffect(1, 0.5f);
    sound.PlayAllEffect();
    EXPECT_TRUE(engine.Audio().IsEffectPreloaded("Touch1.wav"));
    EXPECT_EQ(engine.Audio().GetCallsOf(Op::PlayEffect).size(), 1u);
}

TEST(CSoundManagerLifetime, DestructionReleasesTheSetThenEndsThePlayerOnce) {
    RecordingAudioPlayer audio;
    {
        CSoundManager sound(audio);
        sound.SetSoundFileForMenu();
        audio.ClearCalls();
    }
    EXPECT_EQ(Describe(audio.GetCalls()),
              Concat({{"StopAllEffects"}, Prefixed("UnloadEffect", {18, 19, 20}), {"End"}}));
    EXPECT_TRUE(audio.IsEnded());
    // The engine ends the player again at shutdown; that second call changes nothing.
    audio.End();
    // The recorder leaves out the second End, so the count stays 1.
    EXPECT_EQ(audio.GetCallsOf(Op::End).size(), 1u);
}

}  // namespace
