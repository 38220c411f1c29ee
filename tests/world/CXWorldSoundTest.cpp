/*
 * Checks which effect CXWorld plays, and how loud, for frame sounds, map objects, landings and
 * wall contacts. A test builds a small world with WorldFixture, brings a fighter or map object
 * into the wanted state, calls SetEffect or SetEventSoundEffect, and hands the expected effect and
 * gain to ExpectPlayed. That helper reads the fixture's record of played effects, so it has to run
 * after one sound call and before the next. The event tests pass a null listener, which keeps
 * distance out of their gains.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "character/CharacterEvent.h"
#include "character/CharacterState.h"

namespace world_test {
namespace {

// What one call should have played: an effect of the play set and its gain, or nothing.
struct Expect {
    int effect;  // -1: nothing
    // Compared only when effect is not negative; rows that expect nothing just write 0.
    float gain;
};

// Demands exactly one sound, or none for a negative effect. Tests call this several times on one
// fixture, so they rely on PlayEffects reporting just what was played since the previous call.
void ExpectPlayed(WorldFixture& f, Expect e, const std::string& what) {
    const auto played = f.PlayEffects();
    if (e.effect < 0) {
        EXPECT_TRUE(played.empty()) << what;
        return;
    }
    // A wrong count leaves this helper, not the calling test, and keeps played[0] from being read
    // on an empty list.
    ASSERT_EQ(played.size(), 1u) << what;
    EXPECT_EQ(played[0].file, garrEffectFileName[e.effect]) << what;
    EXPECT_FLOAT_EQ(played[0].gain, e.gain) << what;
}

// The expected volume is 1 - d² / 1024², cut off at 0. At 512 away that is 1 - 262144 / 1048576 =
// 0.75; at (1800, 1800) d² is 1280000, beyond 1048576, so the result is 0 and not negative.
TEST(CXWorldSound, VolumeFallsWithTheSquaredDistance) {
    struct Case {
        POS_POINT listener;
        float volume;
    };
    const POS_POINT at = {1000, 1000};
    const Case cases[] = {
        {{1512, 1000}, 0.75f},  // 512 away
        {{1000, 488}, 0.75f},
        {{2024, 1000}, 0},  // 1024 to the side: silent
        {{2023, 1000}, (1048576.0f - 1046529.0f) / 1048576.0f},
        {{1000, 2024}, 0},  // 1024 below
        {{1700, 1700}, (1048576.0f - 980000.0f) / 1048576.0f},
        {{1800, 1800}, 0},  // each axis within range, the distance not
        {{1000, 1000}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(CXWorld::GetEffectVolume(&at, &c.listener), c.volume)
            << c.listener.x << ", " << c.listener.y;
    }
    // Without a listener there is no distance to apply, so the volume is full.
    EXPECT_EQ(CXWorld::GetEffectVolume(&at, nullptr), 1);
}

TEST(CXWorldSound, FrameSoundAtTheVolumeOfItsDistance) {
    WorldFixture f;
    ASSERT_EQ(f.Build({Place(kTHero, 100, 300, kPSound)}), 1);
    const S_CHARACTER_INFO* info = f.Fighter(0).GetCharacterInfo();
    struct Case {
        const POS_POINT* listener;
        Expect e;
    };
    // The hero stands at x 100, so near is 512 away (0.75) and far is 1024 away, where no effect
    // is started at all, rather than one with gain 0.
    const POS_POINT near = {612, 300};
    const POS_POINT far = {1124, 300};
    const Case cases[] = {
        {nullptr, {kSoundNumber, 1}}, {&near, {kSoundNumber, 0.75f}}, {&far, {-1, 0}}};
    for (const Case& c : cases) {
        f.World().SetEffect(info, c.listener);
        ExpectPlayed(f, c.e, c.listener ? std::to_string(c.listener->x) : "no listener");
    }
}

TEST(CXWorldSound, QuietInTheAirFrameSoundsOnlyOnTheGround) {
    WorldFixture f;
    ASSERT_EQ(f.Build({Place(kTHero, 100, 300, kPSoundQuiet), Place(kTEnemy, 200, 300)}), 1);
    CXFighterCharacter& hero = f.Fighter(0);
    f.World().SetEffect(hero.GetCharacterInfo(), nullptr);
    ExpectPlayed(f, {kQuietSoundNumber, 1}, "on the ground");
    // Either state alone must silence the frame, so each is set, checked and removed before the
    // next.
    for (const uint32_t air : {kCharStateAirborne, kCharStateRising}) {
        hero.SetState(air);
        f.World().SetEffect(hero.GetCharacterInfo(), nullptr);
        ExpectPlayed(f, {-1, 0}, "in the air");
        hero.UnsetState(air);
    }
    // A frame without a sound plays nothing.
    f.World().SetEffect(f.Fighter(1).GetCharacterInfo(), nullptr);
    ExpectPlayed(f, {-1, 0}, "no sound");
}

// The overload for map objects uses the listener stored by SetListener. With none stored it stays
// silent, unlike the fighter overload, where a null listener means full volume.
TEST(CXWorldSound, MapObjectSoundIsHeardAtTheListener) {
    MapFileDesc xmm = WorldFixture::BaseMap();
    // The motion has to be changed in the description before Build, which makes the map object
    // from it.
    xmm.objects[0].motionIndex = kMSound;  // at (900, 300)
    WorldFixture f;
    ASSERT_EQ(f.Build({Place(kTHero, 100, 300)}, {}, xmm), 1);
    const CXMapObj* obj = f.Map().GetMapObj(0);
    f.World().SetEffect(obj);
    ExpectPlayed(f, {-1, 0}, "no listener");
    const POS_POINT listener = {900, 812};
    f.World().SetListener(&listener);
    f.World().SetEffect(obj);
    ExpectPlayed(f, {kSoundNumber, 0.75f}, "512 below");
}

// Gain is drop / 240, at most 1, and halved for the heavy type: a heavy drop of 300 is capped to 1
// first and then gives 0.5. A landing above the start of the fall (drop -10) is silent.
TEST(CXWorldSound, LandingLoudnessGrowsWithTheDrop) {
    struct Case {
        Type type;
        float drop;
        Expect e;
    };
    const Case cases[] = {
        {kTHero, 120, {CXWorld::kEffectBeatHero, 0.5f}},
        {kTHero, 300, {CXWorld::kEffectBeatHero, 1}},
        {kTHero, 240, {CXWorld::kEffectBeatHero, 1}},
        {kTHero, -10, {-1, 0}},
        {kTEnemy, 120, {CXWorld::kEffectBeatLight, 0.5f}},
        {kTHeavy, 120, {CXWorld::kEffectBeatHeavy, 0.25f}},
        {kTHeavy, 300, {CXWorld::kEffectBeatHeavy, 0.5f}},
    };
    for (const Case& c : cases) {
        WorldFixture f;
        ASSERT_EQ(f.Build({Place(c.type, 100, 300)}), 1);
        CXFighterCharacter& who = f.Fighter(0);
        // The event carries the y where the fall began, and y grows downward: a drop of 120 to the
        // ground at 300 starts at 180.
        who.GetEventManager()->AddEvent4(kCharEventFallStart, 300 - c.drop, 1, 0);
        // A drop of exactly 240 still lands softly, yet already has full gain.
        who.GetEventManager()->AddEvent1(c.drop > 240 ? kCharEventHardLanding
                                                      : kCharEventSoftLanding);
        f.World().SetEventSoundEffect(&who, nullptr);
        ExpectPlayed(f, c.e, "type " + std::to_string(c.type) + " drop " + std::to_string(c.drop));
        // The hero's distance is kept uncapped and signed, so 300 and -10 come back as they are;
        // other types leave it at 0.
        EXPECT_EQ(f.World().GetFallingDist(), c.type == kTHero ? c.drop : 0);
    }
}

TEST(CXWorldSound, OnlyTheHerosLandingSetsTheFallingDistance) {
    // Two fighters of the hero's type: the last one placed is the hero.
    WorldFixture f;
    ASSERT_EQ(f.Build({Place(kTHero, 100, 300), Place(kTHero, 200, 300)}), 1);
    ASSERT_EQ(f.World().GetPC(), &f.Fighter(1));
    // The fighter that is not the hero lands first, while the stored distance is still 0, so a
    // wrong write of his 60 would show. The hero then drops from 180 to 300 and stores 120.
    for (const int i : {0, 1}) {
        CXFighterCharacter& who = f.Fighter(i);
        who.GetEventManager()->AddEvent4(kCharEventFallStart, 300 - 60.0f * (i + 1), 1, 0);
        who.GetEventManager()->AddEvent1(kCharEventSoftLanding);
        f.World().SetEventSoundEffect(&who, nullptr);
        EXPECT_EQ(f.World().GetFallingDist(), i == 0 ? 0 : 120) << i;
    }
}

TEST(CXWorldSound, WallContactSoundsByMotionAndPattern) {
    struct Case {
        Type type;
        BodyPattern pattern;
        // Event bits of the wall contact; 0 stands for no contact.
        uint32_t wall;
        Expect e;
    };
    constexpr uint32_t kFront = kCharEventWallFront;
    constexpr uint32_t kBehind = kCharEventWallBehind;
    const Case cases[] = {
        // Attack frames sound only on the wall they strike, by attack value / 300.
        {kTHero, kPAttack, kFront, {CXWorld::kEffectBeatHero, 0.5f}},
        {kTHero, kPAttack, kBehind, {-1, 0}},
        {kTHero, kPAttackBack, kBehind, {CXWorld::kEffectBeatHero, 1}},
        {kTHero, kPAttackBack, kFront, {-1, 0}},
        {kTEnemy, kPAttack, kFront, {CXWorld::kEffectBeatLight, 0.5f}},
        {kTHeavy, kPAttack, kFront, {CXWorld::kEffectBeatHeavy, 0.25f}},
        // Other frames: the motion's wall sides, or the pattern's rebound bit, at half volume.
        {kTHero, kPWallFront, kFront, {CXWorld::kEffectBeatHero, 0.5f}},
        {kTHero, kPWallFront, kBehind, {-1, 0}},
        {kTHero, kPWallBack, kBehind, {CXWorld::kEffectBeatHero, 0.5f}},
        {kTHero, kPWallBack, kFront, {-1, 0}},
        {kTHero, kPRebound, kFront, {CXWorld::kEffectBeatHero, 0.5f}},
        {kTHero, kPRebound, kBehind, {CXWorld::kEffectBeatHero, 0.5f}},
        {kTHeavy, kPRebound, kBehind, {CXWorld::kEffectBeatHeavy, 0.25f}},
        {kTHero, kPStand, kFront, {-1, 0}},
        {kTHero, kPStand, 0, {-1, 0}},
    };
    for (const Case& c : cases) {
        // A new world for each row, so event bits left by one row cannot reach the next.
        WorldFixture f;
        ASSERT_EQ(f.Build({Place(c.type, 100, 300, c.pattern)}), 1);
        CXFighterCharacter& who = f.Fighter(0);
        who.GetEventManager()->AddEvent1(c.wall);
        f.World().SetEventSoundEffect(&who, nullptr);
        ExpectPlayed(f, c.e,
                     "type " + std::to_string(c.type) + " pattern " + std::to_string(c.pattern) +
                         " wall " + std::to_string(c.wall));
    }
}

// The rebound frame would sound on the wall with the same effect and gain as this landing (120 /
// 240 = 0.5). The count of one in ExpectPlayed is therefore what shows that the two do not both
// play.
TEST(CXWorldSound, LandingTakesPrecedenceOverAWall) {
    WorldFixture f;
    ASSERT_EQ(f.Build({Place(kTHero, 100, 300, kPRebound)}), 1);
    CXFighterCharacter& hero = f.Fighter(0);
    hero.GetEventManager()->AddEvent4(kCharEventFallStart, 180, 1, 0);
    hero.GetEventManager()->AddEvent1(kCharEventSoftLanding | kCharEventWallFront);
    f.World().SetEventSoundEffect(&hero, nullptr);
    ExpectPlayed(f, {CXWorld::kEffectBeatHero, 0.5f}, "landing 120 with a wall");
}

}  // namespace
}  // namespace world_test
