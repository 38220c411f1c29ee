/*
 * Builds a small world for tests by writing asset files into a temporary directory and reading
 * them back through the game's own loaders. The constructor goes from frame sheet to action,
 * pattern sets and object types, because each step refers to the ones before it by name, index or
 * code. Build then adds a map with its placements, routes and triggers, creates as many characters
 * as the loaded map asks for and starts the world with them. The free helpers fill descriptions
 * with defaults so that a test states just what matters to it. Effects end up in a recording audio
 * player, which PlayEffects drains.
 */
#include "WorldFixture.h"

#include <gtest/gtest.h>

#include "character/CharacterEvent.h"
#include "format/ActionFile.h"
#include "format/FrameSheetFile.h"
#include "format/ObjectTypeListFile.h"
#include "format/PatternSetFile.h"
#include "map/MapAttrId.h"
#include "map/ObjInMapAttr.h"
#include "map/ObjTypeAttr.h"
#include "map/ObjTypeKind.h"
#include "resource/MotionAttr.h"
#include "resource/MotionFrameAttr.h"
#include "resource/MotionFrameOption.h"
#include "resource/PatternAttr.h"
#include "support/PatternRecords.h"
#include "support/PngBytes.h"
#include "world/MenuEvent.h"
#include "world/WorldPatternCode.h"

namespace world_test {

namespace {

using testing_support::Entry;
using testing_support::FrameForSteps;
using testing_support::Link;
using testing_support::MotionOf;

constexpr uint32_t kGround = kFrameAttrGroundFollow | kFrameAttrFeetPoint1 | kFrameAttrFeetPoint2;
// An entry that switches as soon as the frame index is in its range.
constexpr int32_t kAtOnce = 99;

// The frame's y stays at its default, so the sheet's images must stand side by side in one row. In
// info, slots 0-1 are the origin, 6-9 the feet rect and 10-13 the crash rect, relative to that
// origin.
FrameSheetFrameDesc SheetFrame(float x, float w, float h, std::array<float, 14> info) {
    FrameSheetFrameDesc f;
    f.rectX = x;
    f.width = w;
    f.height = h;
    f.frameInfo = info;
    return f;
}

// The sound flag and the sound number are set together; extraFlags adds conditions such as staying
// quiet in the air.
MotionFrameDesc SoundFrame(int32_t number, uint8_t extraFlags) {
    MotionFrameDesc f = FrameForSteps(0, 1);
    f.optionFlags = static_cast<uint8_t>(kFrameOptionSound | extraFlags);
    f.soundNumber = number;
    return f;
}

// A pattern that plays its one-frame motion over and over, with further links.
PatternSetPatternDesc Pattern(int32_t self, int32_t motion, uint32_t attr = 0,
                              uint32_t eventMask = 0, std::vector<PatternSetLinkDesc> more = {},
                              PatternSetLinkEntryDesc loop = Entry(0, 0, 0)) {
    // The self link goes in front of the links in more. It must name the pattern's own index in
    // its set, which the caller passes as self, or the motion would lead on to another pattern
    // instead of repeating.
    more.insert(more.begin(), Link(self, motion, {loop}));
    return testing_support::Pattern(attr, motion, eventMask, std::move(more));
}

// The sets share sheet "W" and the single action "W_Act", so a motion number in a pattern is
// directly a Motion enum value.
PatternSetDesc Set(uint32_t code, std::vector<PatternSetPatternDesc> patterns) {
    return testing_support::PatternSetOf(code, "W", {"W_Act"}, std::move(patterns));
}

ObjectTypeDesc TypeOf(int32_t kind, uint32_t code, int32_t hitPoint = 100, uint32_t attr = 0) {
    ObjectTypeDesc t;
    t.type = kind;
    t.patternCode = code;
    t.hitPoint = hitPoint;
    t.attr = attr;
    return t;
}

}  // namespace

// Coordinates lose their fraction toward zero, so 10.9 becomes 10 and -10.9 becomes -10. A route
// of 0 or more also sets the start spot to 1, while the default of -1 leaves it at 0.
MapPlacementDesc Place(Type type, float x, float y, int32_t pattern, bool faceLeft, int32_t route) {
    MapPlacementDesc p;
    p.objTypeIndex = type;
    p.attr = faceLeft ? kObjInMapAttrFaceLeft : 0;
    p.x = static_cast<int32_t>(x);
    p.y = static_cast<int32_t>(y);
    p.linkedRoute = route;
    p.startSpot = route >= 0 ? 1 : 0;
    p.startPatternIndex = pattern;
    return p;
}

MapTriggerDesc Trigger(uint32_t attr, int32_t subject, float x, float y, float width, float height,
                       int32_t objectIndex, int32_t value1) {
    MapTriggerDesc t;
    t.attr = attr;
    t.subjectIndex = subject;
    t.centerX = static_cast<int32_t>(x);
    t.centerY = static_cast<int32_t>(y);
    t.width = static_cast<int32_t>(width);
    t.height = static_cast<int32_t>(height);
    t.objectIndex = objectIndex;
    t.value1 = value1;
    return t;
}

// m_dir is declared before m_engine in the class, so the directory exists when its path is passed
// here. Keep that order.
WorldFixture::WorldFixture() : m_engine({1280, 720}, m_dir.Path()) {
    // The images share one 128 x 64 texture: the body covers x 0 to 20 and the button x 20 to 80,
    // both 40 high. A further frame would start at x 80.
    FrameSheetDesc sheet;
    sheet.name = "W";
    sheet.textureCount = 1;
    sheet.frames = {
        SheetFrame(0, kBodyWidth, kBodyHeight,
                   {kBodyOriginX, kBodyOriginY, 0, -30, 12, -20, -4, 0, 6, 2, kCrashX1, kCrashY1,
                    kCrashX2, kCrashY2}),
        SheetFrame(20, 60, 40, {30, 20, 0, 0, 0, 0, 0, 0, 0, 0, kButtonCrashX1, -20, 30, 20}),
    };
    m_engine.WriteAsset("W.anf", WriteFrameSheetFile(sheet));
    m_engine.WriteAsset("W00.png", testing_support::PngHeaderBytes(128, 64));

    ActionFileDesc action;
    action.sheetName = "W";
    action.actionName = "W_Act";
    // Motions are stored by enum value, so a new Motion entry also needs an assignment below;
    // otherwise it stays a default description.
    action.motions.resize(kMotionCount);
    action.motions[kMStand] = MotionOf(0, {FrameForSteps(0, 1, 0, 0, kGround)});
    action.motions[kMFlat] = MotionOf(0, {FrameForSteps(0, 1)});
    action.motions[kMSound] = MotionOf(0, {SoundFrame(kSoundNumber, 0)});
    action.motions[kMSoundQuiet] =
        MotionOf(0, {SoundFrame(kQuietSoundNumber, kFrameOptionQuietInAir)});
    action.motions[kMAttack] = MotionOf(0, {FrameForSteps(0, 1, 0, 0, kFrameAttrAttackActive)});
    action.motions[kMAttackBack] =
        MotionOf(0, {FrameForSteps(0, 1, 0, 0, kFrameAttrAttackActive | kFrameAttrBackward)});
    action.motions[kMWallFront] =
        MotionOf(kMotionAttrWallSound | kMotionAttrWallFront, {FrameForSteps(0, 1)});
    action.motions[kMWallBack] =
        MotionOf(kMotionAttrWallSound | kMotionAttrAttackBackward, {FrameForSteps(0, 1)});
    action.motions[kMFade] = MotionOf(
        0, {FrameForSteps(0, 1), FrameForSteps(0, 1), FrameForSteps(0, 1), FrameForSteps(0, 1)});
    action.motions[kMButton] = MotionOf(0, {FrameForSteps(1, 1)});
    // The offset sits on the second frame and positive y is down, so kMDown has 20 and kMUp has
    // -20.
    action.motions[kMDown] = MotionOf(0, {FrameForSteps(0, 1), FrameForSteps(0, 1, 0, 20)});
    action.motions[kMUp] = MotionOf(0, {FrameForSteps(0, 1), FrameForSteps(0, 1, 0, -20)});
    m_engine.WriteAsset("W_Act.act", WriteActionFile(action));

    // The checks use EXPECT, since gtest's ASSERT macros return from the function and cannot be
    // used in a constructor. After a failed load the constructor therefore goes on, and later
    // failures may just follow from the first one.
    EXPECT_EQ(m_sheet.InitData("W"), 1);
    CXFrame* sheets[] = {&m_sheet};
    EXPECT_EQ(m_action.InitData("W_Act", sheets, 1), 1);
    CXAction* actions[] = {&m_action};

    // The attack value goes with kPatternAttrAttackValue, so both are set on the pattern. The two
    // attacks have different values, 150 and 600, which tells them apart in a result.
    PatternSetPatternDesc attack = Pattern(kPAttack, kMAttack, kPatternAttrAttackValue);
    attack.attackValue = 150;
    PatternSetPatternDesc attackBack = Pattern(kPAttackBack, kMAttackBack, kPatternAttrAttackValue);
    attackBack.attackValue = 600;
    const uint32_t landing = kCharEventSoftLanding | kCharEventHardLanding;
    // The patterns must stand in the order of BodyPattern, because links and placements name them
    // by position. The event masks of kPStand and kPFall repeat the events of their outgoing
    // links: guard leads from standing to falling, and either landing leads back. kPFade repeats
    // on Entry(3, 3, 0), the last of its four frames.
    const PatternSetDesc body = Set(
        kCodeBody, {Pattern(kPStand, kMStand, 0, kCharEventGuard,
                            {Link(kPFall, kMStand, {Entry(0, kAtOnce, 0)}, kCharEventGuard)}),
                    Pattern(kPSound, kMSound), Pattern(kPSoundQuiet, kMSoundQuiet), attack,
                    attackBack, Pattern(kPWallFront, kMWallFront), Pattern(kPWallBack, kMWallBack),
                    Pattern(kPRebound, kMStand, kPatternAttrWallRebound),
                    Pattern(kPFade, kMFade, kPatternAttrNotInPlay, 0, {}, Entry(3, 3, 0)),
                    Pattern(kPFall, kMStand, kPatternAttrAirborneExempt, landing,
                            {Link(kPStand, kMStand, {Entry(0, kAtOnce, 0)}, landing)})});
    const uint32_t moves = kMenuObjEventMoveDown | kMenuObjEventMoveUp | kMenuObjEventStop;
    // Moving patterns return to idle through Entry(1, kAtOnce, 0). Its range 1 to 99 leaves out
    // frame 0, so a stop event that comes on the first frame does not match until frame 1, the one
    // that carries the offset. The self links are limited to frame 1 as well and hold the same 20
    // or -20 as that frame.
    const PatternSetDesc bottom =
        Set(kPatternCodeBottomMenu,
            {Pattern(kPIdle, kMFlat, 0, moves,
                     {Link(kPDown, kMDown, {Entry(0, kAtOnce, 0)}, kMenuObjEventMoveDown),
                      Link(kPUp, kMUp, {Entry(0, kAtOnce, 0)}, kMenuObjEventMoveUp)}),
             Pattern(kPDown, kMDown, kPatternAttrMenuMoveDown, kMenuObjEventStop,
                     {Link(kPIdle, kMFlat, {Entry(1, kAtOnce, 0)}, kMenuObjEventStop)},
                     Entry(1, 1, 0, 0, 20)),
             Pattern(kPUp, kMUp, kPatternAttrMenuMoveUp, kMenuObjEventStop,
                     {Link(kPIdle, kMFlat, {Entry(1, kAtOnce, 0)}, kMenuObjEventStop)},
                     Entry(1, 1, 0, 0, -20))});
    const uint32_t attackEvent = kCharEventAttack;
    // Ties a pattern set member to its file name and contents, so that one loop can write and load
    // them all.
    struct Named {
        CXPatternMgr* set;
        const char* file;
        PatternSetDesc desc;
    };
    const Named sets[] = {
        {&m_body, "WBody", body},
        {&m_marker, "WMarker",
         Set(kPatternCodeMoveToMarker, {Pattern(0, kMFlat, 0, kCharEventShortStep)})},
        {&m_button, "WButton",
         Set(kPatternCodeAttackButton, {Pattern(0, kMButton, 0, attackEvent)})},
        {&m_pinLeft, "WPinL", Set(kPatternCodePinLeft, {Pattern(0, kMFlat)})},
        {&m_pinRight, "WPinR", Set(kPatternCodePinRight, {Pattern(0, kMFlat)})},
        {&m_bottom, "WBottom", bottom},
        {&m_menu, "WMenu",
         Set(kCodeMenu, {Pattern(kPMenuPlain, kMButton),
                         Pattern(kPMenuDown, kMButton, kPatternAttrMayStepAside)})},
        {&m_objEvents, "WObj",
         Set(kCodeObjEvents, {Pattern(0, kMFade, 0, 0, {}, Entry(3, 3, 0)),
                              Pattern(1, kMFade, 0, 0, {}, Entry(3, 3, 0))})},
    };
    // A set's file has to be written before InitData reads it. The file name is added to the
    // failure message to show which set did not load.
    for (const Named& n : sets) {
        m_engine.WriteAsset(std::string(n.file) + ".pts", WritePatternSetFile(n.desc));
        EXPECT_EQ(n.set->InitData(n.file, sheets, 1, actions, 1), 1) << n.file;
    }
    // The menu set is kept out of the first list on purpose of lookup: kCodeMenu can be found just
    // through the second one, which is what kTMenuSet relies on.
    m_sets1 = {&m_body, &m_marker, &m_button, &m_pinLeft, &m_pinRight, &m_bottom, &m_objEvents};
    m_sets2 = {&m_menu};

    ObjectTypeListDesc types;
    // Entries are placed by the Type enum, whose values Place stores as object type indexes.
    // kTMissing and kTMenuSet differ from normal enemies in their pattern code alone.
    types.types.resize(kTypeCount);
    types.types[kTHero] = TypeOf(kObjTypeHero, kCodeBody, 3000);
    types.types[kTEnemy] = TypeOf(kObjTypeEnemy, kCodeBody, 2000);
    types.types[kTHeavy] = TypeOf(kObjTypeEnemy, kCodeBody, 3000);
    types.types[kTSteady] = TypeOf(kObjTypeEnemy, kCodeBody, 2000, kObjTypeAttrNoScatter);
    types.types[kTMarker] = TypeOf(kObjTypeInterface, kPatternCodeMoveToMarker);
    types.types[kTButton] =
        TypeOf(kObjTypeInterface, kPatternCodeAttackButton, 100, CXCharacter::kAttrScreenFixed);
    types.types[kTPinLeft] = TypeOf(kObjTypeInterface, kPatternCodePinLeft);
    types.types[kTPinRight] = TypeOf(kObjTypeInterface, kPatternCodePinRight);
    types.types[kTMenu] = TypeOf(kObjTypeMenu, kCodeMenu);
    types.types[kTBottom] = TypeOf(kObjTypeMenu, kPatternCodeBottomMenu);
    types.types[kTMissing] = TypeOf(kObjTypeEnemy, kCodeMissing);
    types.types[kTMenuSet] = TypeOf(kObjTypeEnemy, kCodeMenu);
    m_engine.WriteAsset("W.xoi", WriteObjectTypeListFile(types));
    EXPECT_EQ(CXObjTypeInMap::LoadList("W.xoi", &m_types), 1);

    m_sound = std::make_unique<CSoundManager>(m_audio);
    m_sound->SetSoundFile();
    // Drops calls recorded during setup, so the first PlayEffects reports nothing but the test's
    // own sounds.
    m_audio.ClearCalls();
}

// Returned by value, so a test can change its copy and pass it to Build without affecting other
// tests.
MapFileDesc WorldFixture::BaseMap() {
    MapFileDesc d;
    d.sheetNames = {"W"};
    d.actionNames = {{"W_Act", 0, 0}};
    d.width = 1000;
    d.height = 600;
    d.attrs = {{kMapAttrLand, 0, 400, 1000, 400, -1, -1, 0}};
    MapAreaDesc area;
    area.x1 = 0;
    area.y1 = 100;
    area.x2 = 1000;
    area.y2 = 600;
    d.areas = {area};
    MapObjDesc obj;
    obj.actionIndex = 0;
    obj.motionIndex = kMFlat;
    obj.x = 900;
    obj.y = 300;
    // These name patterns 0 and 1, the two that the kCodeObjEvents set holds.
    obj.eventPatterns = {{kCodeObjEvents, 0, 0, 0, 0}, {kCodeObjEvents, 1, 0, 0, 0}};
    d.objects = {obj};
    return d;
}

// Call this once per fixture. The character vectors are appended to and not cleared, while the
// world is given their first elements, so a second call would hand over characters of the first.
int WorldFixture::Build(const std::vector<MapPlacementDesc>& placements,
                        const std::vector<MapTriggerDesc>& triggers, const MapFileDesc& xmm,
                        const MapRouteFileDesc& routes, SIZE_WH screen) {
    // The four files share the base name "W", the name InitData is given below, and must exist
    // before that call.
    m_engine.WriteAsset("W.xmm", WriteMapFile(xmm));
    m_engine.WriteAsset("W.xor", WriteMapRouteFile(routes));
    m_engine.WriteAsset("W.xom", WriteMapPlacementFile({placements}));
    m_engine.WriteAsset("W.xtg", WriteMapTriggerFile({triggers}));
    m_map = std::make_unique<CXMap>();
    CXFrame* sheets[] = {&m_sheet};
    CXAction* actions[] = {&m_action};
    // The map gets both lists joined into one, whereas the world receives them separately further
    // down.
    std::vector<CXPatternMgr*> all = m_sets1;
    all.insert(all.end(), m_sets2.begin(), m_sets2.end());
    EXPECT_EQ(m_map->InitData("W", sheets, 1, actions, 1, all.data(), static_cast<int>(all.size()),
                              &m_types, kScreen),
              1);

    // The counts come from the loaded map and not from the placements argument. What is neither
    // interface nor menu object becomes a fighter: with 5 objects, 1 interface and 2 menu objects,
    // 2 fighters are created.
    const int plains = m_map->GetCountInterfaceObj();
    const int menus = m_map->GetCountMenuObj();
    const int fighters = m_map->GetCountObjInMap() - plains - menus;
    for (int i = 0; i < fighters; ++i) {
        // The unique_ptr owns the character and the parallel vector holds the plain pointer for
        // InitCharacter's array. The character keeps its address when the vectors grow.
        m_fighters.push_back(std::make_unique<CXFighterCharacter>());
        m_fighterPtrs.push_back(m_fighters.back().get());
    }
    for (int i = 0; i < plains; ++i) {
        m_plains.push_back(std::make_unique<CXCharacter>());
        m_plainPtrs.push_back(m_plains.back().get());
    }
    for (int i = 0; i < menus; ++i) {
        m_menus.push_back(std::make_unique<CXMenuObj>());
        m_menuPtrs.push_back(m_menus.back().get());
    }
    // The map and the sound manager are passed before the characters are set up. m_world is the
    // last member of the class, so it is destroyed before the map, characters and sounds it was
    // given.
    m_world.InitMap(m_map.get(), &screen);
    m_world.InitSound(m_sound.get());
    // The result is returned unchecked, which lets a test build a world that is expected to fail.
    return m_world.InitCharacter(m_fighterPtrs.data(), fighters, m_plainPtrs.data(), plains,
                                 m_menuPtrs.data(), menus, m_sets1.data(),
                                 static_cast<int>(m_sets1.size()), m_sets2.data(),
                                 static_cast<int>(m_sets2.size()), false);
}

std::vector<WorldFixture::Played> WorldFixture::PlayEffects() {
    m_sound->PlayAllEffect();
    std::vector<Played> played;
    // File and gain are copied out before the recording is cleared, so the returned list stays
    // valid and the next call starts empty.
    for (const auto& call : m_audio.GetCallsOf(engine::RecordingAudioPlayer::Op::PlayEffect))
        played.push_back({call.file, call.gain});
    m_audio.ClearCalls();
    return played;
}

}  // namespace world_test
