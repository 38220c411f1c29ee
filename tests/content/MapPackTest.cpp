#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "character/CharacterEvent.h"
#include "data/CXFileManager.h"
#include "data/ResourceSetNames.h"
#include "map/CXMap.h"
#include "map/MapAreaAttr.h"
#include "map/MapAttrId.h"
#include "map/MapObjGroupFlag.h"
#include "map/ObjInMapAttr.h"
#include "map/ObjTypeAttr.h"
#include "map/ObjTypeKind.h"
#include "resource/AttackRouteAttr.h"
#include "resource/CXAttackRoute.h"
#include "resource/CXFrameInfo.h"
#include "resource/CXMotion.h"
#include "resource/CXMotionFrame.h"
#include "resource/CXPattern.h"
#include "resource/CXPatternLink.h"
#include "resource/CXPatternMgr.h"
#include "resource/MotionFrameAttr.h"
#include "resource/PatternAttr.h"
#include "resource/S_PATTERN_LINK_INFO.h"
#include "support/LogCapture.h"
#include "support/TestEngine.h"

// The maps of the built-in pack, loaded from the built assets with the game's own resource sets.
namespace {

using testing_support::LogCapture;
using testing_support::TestEngine;

constexpr SIZE_WH kWinSize = {1280, 720};

// How far the movement jumps a gap from a walk, and with a run-up.
constexpr float kWalkJumpGap = 140;
constexpr float kRunJumpGap = 232;

class MapPackTest : public ::testing::Test {
protected:
    MapPackTest() : m_fm(kWinSize, m_engine.DataDir()) {}

    void SetUp() override { ASSERT_EQ(m_fm.LoadObject(), 1); }

    // The played map of a game list entry (map index) in stage mode (0) or map mode (1).
    CXMap* LoadGame(int mapIndex, int mapMode) {
        m_fm.SetMapIndexToLoad(mapIndex);
        if (m_fm.LoadObjOnlyGame(false, mapMode) != 1) return nullptr;
        return m_fm.GetCurMap();
    }

    TestEngine m_engine;
    LogCapture m_log;
    CXFileManager m_fm;
};

// The land line or hole of the chain that holds x, walking from attr along its links.
const CXMapAttr* ChainAt(const CXMap& map, int attr, float x) {
    while (attr >= 0) {
        const CXMapAttr* a = map.GetMapAttr(attr);
        if (x < a->GetRect()->x1) {
            attr = a->GetLinkAttrIndex(0);
        } else if (x > a->GetRect()->x2) {
            attr = a->GetLinkAttrIndex(1);
        } else {
            return a;
        }
    }
    return nullptr;
}

int AreaAt(const CXMap& map, float x, float y) {
    return map.SearchAreaIndex(POS_POINT{x, y});
}

// The areas a route word leads through from the start area to the goal.
std::vector<int> RouteAreas(const CXMap& map, int word, int from, int goal) {
    std::vector<int> areas;
    int area = from;
    for (int step = 0; step < 16 && area >= 0 && area != goal; ++step) {
        area = map.GetArea(area)->GetLinkArea((static_cast<uint32_t>(word) >> 30) & 3);
        word = static_cast<int>(static_cast<uint32_t>(word) << 2);
        areas.push_back(area);
    }
    return areas;
}

// The codes the game looks interface objects up by.
constexpr uint32_t kMoveMarkerCode = 10010;
constexpr uint32_t kAttackButtonCode = 10001;
constexpr uint32_t kBackButtonCode = 12;

// Where a game map list entry (from 2 on) plays in the stage or the map mode.
struct GameMap {
    std::string name;
    int mapIndex;
    int mapMode;
};

std::vector<GameMap> GameMaps() {
    std::vector<GameMap> maps;
    for (size_t i = 2; i < std::size(kStageModeMapNames); ++i)
        maps.push_back({kStageModeMapNames[i], static_cast<int>(i) - 2, 0});
    for (size_t i = 2; i < std::size(kMapModeMapNames); ++i)
        maps.push_back({kMapModeMapNames[i], static_cast<int>(i) - 2, 1});
    return maps;
}

const engine::Texture* TextureOf(const CXMapObj* obj) {
    return obj->GetFrameInfo()->GetTexture().get();
}

// The textures of the objects of a level range, in object order, without repeats.
std::vector<const engine::Texture*> Textures(const CXMap& map, int minLevel, int maxLevel) {
    std::vector<const engine::Texture*> textures;
    for (int i = 0; i < map.GetCountMapObj(); ++i) {
        const CXMapObj* obj = map.GetMapObj(i);
        if (obj->GetLevel() < minLevel || obj->GetLevel() > maxLevel) continue;
        std::vector<const CXFrameInfo*> frames = {obj->GetFrameInfo(), obj->GetSecondFrameInfo()};
        for (const CXFrameInfo* f : frames) {
            if (f && std::find(textures.begin(), textures.end(), f->GetTexture().get()) ==
                         textures.end()) {
                textures.push_back(f->GetTexture().get());
            }
        }
    }
    return textures;
}

std::vector<const CXObjInMap*> PlacementsWithCode(const CXMap& map, uint32_t code) {
    std::vector<const CXObjInMap*> found;
    for (int i = 0; i < map.GetCountObjInMap(); ++i) {
        if (map.GetObjInMap(i)->GetObjTypeInMap()->GetPatternCode() == code)
            found.push_back(map.GetObjInMap(i));
    }
    return found;
}

TEST_F(MapPackTest, EveryMenuMapLoadsWithTheMenuSet) {
    for (int i = 0; i < static_cast<int>(std::size(kMenuMapNames)); ++i) {
        SCOPED_TRACE(kMenuMapNames[i]);
        m_fm.SetMapIndexToLoad(i);
        ASSERT_EQ(m_fm.LoadObjOnlyMenu(), 1);
        ASSERT_NE(m_fm.GetCurMapMenu(), nullptr);
    }
}

TEST_F(MapPackTest, EveryGameMapLoadsWithItsBackgroundAndResultMap) {
    struct Mode {
        int mapMode;
        std::span<const char* const> names;
    };
    for (const Mode& mode : {Mode{0, kStageModeMapNames}, Mode{1, kMapModeMapNames}}) {
        for (size_t entry = 2; entry < mode.names.size(); ++entry) {
            SCOPED_TRACE(mode.names[entry]);
            ASSERT_NE(LoadGame(static_cast<int>(entry) - 2, mode.mapMode), nullptr);
            EXPECT_NE(m_fm.GetBGMap(), nullptr);
            EXPECT_NE(m_fm.GetResultMap(), nullptr);
        }
    }
}

TEST_F(MapPackTest, EveryScoreMapLoadsAsAPreview) {
    for (int i = 0; i < static_cast<int>(std::size(kPreviewMapNames)); ++i) {
        SCOPED_TRACE(kPreviewMapNames[i]);
        ASSERT_EQ(m_fm.LoadObjOnlyPreviewMap(i), 1);
        ASSERT_NE(m_fm.GetCurMapPreview(), nullptr);
    }
}

// Play types 3 (score against the clock), 4 (race) and 5 (survival) each have a score map, and
// the preview shows the same type as the played map.
TEST_F(MapPackTest, ScoreMapsHaveTheirPlayTypes) {
    const uint32_t kPlayTypes[] = {3, 4, 5, 3, 4};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(kPreviewMapNames[i]);
        const CXMap* map = LoadGame(i, 1);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetPlayType(), kPlayTypes[i]);
        ASSERT_EQ(m_fm.LoadObjOnlyPreviewMap(i), 1);
        EXPECT_EQ(m_fm.GetCurMapPreview()->GetPlayType(), kPlayTypes[i]);
    }
}

// What the movement relies on in the first stage: from the start, a gap jumped from a walk, a
// step with a ledge, a gap that needs a run-up, all on one chain of land between two walls.
TEST_F(MapPackTest, Stage01HasAGapAStepAndAWideGapBetweenTwoWalls) {
    CXMap* map = LoadGame(0, 0);
    ASSERT_NE(map, nullptr);
    const int startLand = map->GetLandAttr(POS_POINT{160, 800});
    ASSERT_GE(startLand, 0);
    const CXMapAttr* start = map->GetMapAttr(startLand);
    ASSERT_EQ(start->GetRect()->y1, 800);
    EXPECT_NE(map->GetWallWithPoint(start->GetRect()->x1, start->GetRect()->y1), nullptr);

    const CXMapAttr* gap = ChainAt(*map, startLand, start->GetRect()->x2 + 1);
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->GetID(), static_cast<int>(kMapAttrHole));
    EXPECT_EQ(gap->GetRect()->x2 - gap->GetRect()->x1, 120);
    EXPECT_LE(gap->GetRect()->x2 - gap->GetRect()->x1, kWalkJumpGap);

    const CXMapAttr* field = ChainAt(*map, startLand, gap->GetRect()->x2 + 1);
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->GetID(), static_cast<int>(kMapAttrLand));
    // The field ends at the step's face; the step is 120 high with its ledge at the top.
    const POS_RECT& f = *field->GetRect();
    EXPECT_NE(map->GetWallWithPoint(f.x2, f.y2), nullptr);
    const int terraceLand = map->GetLandAttr(POS_POINT{f.x2 + 100, f.y2 - 130});
    ASSERT_GE(terraceLand, 0);
    const POS_RECT& t = *map->GetMapAttr(terraceLand)->GetRect();
    EXPECT_EQ(t.x1, f.x2);
    EXPECT_EQ(f.y2 - t.y1, 120);
    const int fieldArea = AreaAt(*map, f.x2 - 50, f.y2);
    const int terraceArea = AreaAt(*map, t.x1 + 100, t.y1);
    ASSERT_GE(fieldArea, 0);
    ASSERT_GE(terraceArea, 0);
    const POS_POINT atFoot = {f.x2 - 50, f.y2};
    const CXMapAttr* ledge = map->GetCliffToJump(&atFoot, terraceArea);
    ASSERT_NE(ledge, nullptr);
    EXPECT_EQ(ledge->GetRect()->x1, t.x1);
    EXPECT_EQ(ledge->GetRect()->y1, t.y1);
    EXPECT_LT(ledge->GetLinkAttrIndex(0), 0) << "climbed facing right";

    const CXMapAttr* wideGap = ChainAt(*map, terraceLand, t.x2 + 1);
    ASSERT_NE(wideGap, nullptr);
    EXPECT_EQ(wideGap->GetID(), static_cast<int>(kMapAttrHole));
    const float wide = wideGap->GetRect()->x2 - wideGap->GetRect()->x1;
    EXPECT_EQ(wide, 200);
    EXPECT_GT(wide, kWalkJumpGap);
    EXPECT_LE(wide, kRunJumpGap);
    const CXMapAttr* summit = ChainAt(*map, terraceLand, wideGap->GetRect()->x2 + 1);
    ASSERT_NE(summit, nullptr);
    ASSERT_EQ(summit->GetID(), static_cast<int>(kMapAttrLand));
    EXPECT_EQ(summit->GetRect()->y1, t.y1);
    EXPECT_NE(map->GetWallWithPoint(summit->GetRect()->x2, summit->GetRect()->y2), nullptr);

    // Levels: the ground 0, the step and beyond 1.
    const int startArea = AreaAt(*map, 160, 800);
    const int summitArea = AreaAt(*map, summit->GetRect()->x1 + 100, summit->GetRect()->y1);
    ASSERT_GE(startArea, 0);
    ASSERT_GE(summitArea, 0);
    EXPECT_EQ(map->GetArea(startArea)->GetLevel(), 0);
    EXPECT_EQ(map->GetArea(fieldArea)->GetLevel(), 0);
    EXPECT_EQ(map->GetArea(terraceArea)->GetLevel(), 1);
    EXPECT_EQ(map->GetArea(summitArea)->GetLevel(), 1);

    // A tap on the summit plans the way over the gap, up the step and over the wide gap.
    const POS_POINT from = {160, 800};
    const POS_POINT to = {summit->GetRect()->x1 + 100, summit->GetRect()->y1};
    int goal = -1;
    int routes = 0;
    float dist = 0;
    const int word = map->MakeRoute(&from, &to, startArea, &goal, &routes, &dist, true);
    ASSERT_NE(word, -1);
    EXPECT_EQ(goal, summitArea);
    EXPECT_EQ(RouteAreas(*map, word, startArea, goal),
              (std::vector<int>{fieldArea, terraceArea, summitArea}));

    // The attack formation finds the start's ground between the west wall and the gap.
    float leftEdge = 0, rightEdge = 0, leftWall = 0, rightWall = 0;
    ASSERT_TRUE(map->GetLandEdge(&from, map->GetArea(startArea), &leftEdge, &rightEdge, &leftWall,
                                 &rightWall));
    EXPECT_EQ(leftEdge, start->GetRect()->x1);
    EXPECT_EQ(leftWall, start->GetRect()->x1);
    EXPECT_EQ(rightEdge, gap->GetRect()->x1);
}

// Every area of every game map holds its own land strictly inside it (the formation and the
// movement look there), and a route leads from the first area to every area but the pits.
TEST_F(MapPackTest, EveryAreaOfTheGameMapsHasLandAndIsReached) {
    struct Mode {
        int mapMode;
        std::span<const char* const> names;
    };
    for (const Mode& mode : {Mode{0, kStageModeMapNames}, Mode{1, kMapModeMapNames}}) {
        for (size_t entry = 2; entry < mode.names.size(); ++entry) {
            SCOPED_TRACE(mode.names[entry]);
            CXMap* map = LoadGame(static_cast<int>(entry) - 2, mode.mapMode);
            ASSERT_NE(map, nullptr);
            ASSERT_GE(map->GetCountArea(), 2);
            POS_POINT from{};
            for (int a = 0; a < map->GetCountArea(); ++a) {
                SCOPED_TRACE("area " + std::to_string(a));
                const CXMapArea* area = map->GetArea(a);
                const CXMapAttr* land = map->GetLandAttrInArea(area);
                ASSERT_NE(land, nullptr);
                const POS_RECT& r = *area->GetRect();
                const POS_POINT mid = {(land->GetRect()->x1 + land->GetRect()->x2) / 2,
                                       land->GetRect()->y1};
                EXPECT_LT(r.y1, mid.y);
                EXPECT_LT(mid.y, r.y2);
                float le = 0, re = 0, lw = 0, rw = 0;
                EXPECT_TRUE(map->GetLandEdge(&mid, area, &le, &re, &lw, &rw));
                if (a == 0) from = mid;
                if (a == 0 || (area->GetAttr() & kAreaAttrNoGoal)) continue;
                int goal = -1, routes = 0;
                float dist = 0;
                EXPECT_NE(map->MakeRoute(&from, &mid, 0, &goal, &routes, &dist, true), -1);
                EXPECT_EQ(goal, a);
            }
        }
    }
}

// The play scene draws each map in batches over the texture of its first object: an object of
// another texture would never be drawn.
TEST_F(MapPackTest, EachGameMapDrawsFromOneTexture) {
    for (const GameMap& g : GameMaps()) {
        SCOPED_TRACE(g.name);
        const CXMap* map = LoadGame(g.mapIndex, g.mapMode);
        ASSERT_NE(map, nullptr);
        for (const CXMap* m : {map, static_cast<const CXMap*>(m_fm.GetBGMap()),
                               static_cast<const CXMap*>(m_fm.GetResultMap())}) {
            ASSERT_GT(m->GetCountMapObj(), 0);
            EXPECT_EQ(Textures(*m, -100, 100).size(), 1u);
        }
    }
}

// The map-select preview draws the score maps' objects of level -2 over the texture of
// object 0.
TEST_F(MapPackTest, ScoreMapPreviewsShowTheirGround) {
    for (int i = 0; i < static_cast<int>(std::size(kPreviewMapNames)); ++i) {
        SCOPED_TRACE(kPreviewMapNames[i]);
        ASSERT_EQ(m_fm.LoadObjOnlyPreviewMap(i), 1);
        const CXMap& map = *m_fm.GetCurMapPreview();
        const std::vector<const engine::Texture*> ground = Textures(map, -2, -2);
        ASSERT_EQ(ground.size(), 1u);
        EXPECT_EQ(ground[0], TextureOf(map.GetMapObj(0)));
    }
}

// One hero; the move-to marker and both attack buttons; every enemy starts in an area and
// patrols inside it, driven by a pattern set the game set holds.
TEST_F(MapPackTest, GameMapsPlaceTheHeroTheInterfaceAndPatrollingEnemies) {
    for (const GameMap& g : GameMaps()) {
        SCOPED_TRACE(g.name);
        const CXMap* map = LoadGame(g.mapIndex, g.mapMode);
        ASSERT_NE(map, nullptr);
        int heroes = 0;
        int enemies = 0;
        for (int i = 0; i < map->GetCountObjInMap(); ++i) {
            SCOPED_TRACE("placement " + std::to_string(i));
            const CXObjInMap& p = *map->GetObjInMap(i);
            const CXObjTypeInMap& type = *p.GetObjTypeInMap();
            EXPECT_NE(m_fm.GetPatternMgrWithCode(type.GetPatternCode()), nullptr);
            if (type.GetType() == kObjTypeHero) ++heroes;
            if (type.GetType() != kObjTypeEnemy) continue;
            ++enemies;
            const int area = map->SearchAreaIndex(*p.GetPos());
            ASSERT_GE(area, 0);
            EXPECT_GT(type.GetHitPoint(), 0);
            ASSERT_GE(p.GetRouteLinked(), 0);
            const CXObjInMapRoute& route = *map->GetRouteToPatrol(p.GetRouteLinked());
            ASSERT_GE(route.GetCountSpot(), 2);
            for (int s = 0; s < route.GetCountSpot(); ++s)
                EXPECT_EQ(map->SearchAreaIndex(*route.GetPosSpot(s)), area) << "spot " << s;
        }
        EXPECT_EQ(heroes, 1);
        EXPECT_GT(enemies, 0);
        EXPECT_EQ(PlacementsWithCode(*map, kMoveMarkerCode).size(), 1u);
        const std::vector<const CXObjInMap*> buttons = PlacementsWithCode(*map, kAttackButtonCode);
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_NE((buttons[0]->GetAttr() & kObjInMapAttrFaceLeft) != 0,
                  (buttons[1]->GetAttr() & kObjInMapAttrFaceLeft) != 0)
            << "one left button, one right button";
    }
}

// Survival ends only when the hero falls, so its enemies come back; a race ends by clearing, so
// none of its enemies comes back on its own.
TEST_F(MapPackTest, SurvivalEnemiesComeBackAndRaceEnemiesDoNot) {
    constexpr uint32_t kRespawn = kObjTypeAttrNoScatter | kObjTypeAttrAlwaysRespawn;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(kPreviewMapNames[i]);
        const CXMap* map = LoadGame(i, 1);
        ASSERT_NE(map, nullptr);
        int respawning = 0;
        for (int k = 0; k < map->GetCountObjInMap(); ++k) {
            const CXObjTypeInMap& t = *map->GetObjInMap(k)->GetObjTypeInMap();
            if (t.GetType() == kObjTypeEnemy && (t.GetAttr() & kRespawn) == kRespawn) ++respawning;
        }
        if (map->GetPlayType() == 5) {
            EXPECT_GT(respawning, 0);
        }
        if (map->GetPlayType() == 4) {
            EXPECT_EQ(respawning, 0);
        }
    }
}

// The result maps hold a group for every way a stage or a score map ends, and the score board
// seven digit places.
TEST_F(MapPackTest, ResultMapsHaveAGroupForEveryEnding) {
    struct Case {
        int mapMode;
        std::vector<uint32_t> flags;
    };
    const Case kCases[] = {
        {0,
         {kGroupResultBoard, kGroupResultCleared, kGroupResultFailed, kGroupResultTimeOver,
          kGroupResultRecord}},
        {1, {kGroupResultBoard, kGroupResultMapMode, kGroupResultRecord}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mapMode);
        ASSERT_NE(LoadGame(0, c.mapMode), nullptr);
        const CXMap& result = *m_fm.GetResultMap();
        for (uint32_t flag : c.flags) {
            const S_MAP_OBJ_GROUP* group = nullptr;
            for (int i = 0; i < result.GetCountMapObjGroup(); ++i) {
                if (result.GetMapObjGroup(i)->flags & flag) group = result.GetMapObjGroup(i);
            }
            ASSERT_NE(group, nullptr) << std::hex << flag;
            if (flag == kGroupResultMapMode) {
                EXPECT_GE(group->lastObject - group->firstObject, 6);
            }
        }
    }
}

// The background map moves groups like trains, each back at its start after its cycle.
TEST_F(MapPackTest, BackgroundMapHasMovingGroups) {
    ASSERT_NE(LoadGame(0, 0), nullptr);
    const CXMap& bg = *m_fm.GetBGMap();
    int trains = 0;
    for (int i = 0; i < bg.GetCountMapObjGroup(); ++i) {
        const S_MAP_OBJ_GROUP& g = *bg.GetMapObjGroup(i);
        if (!(g.flags & kGroupTrain)) continue;
        ++trains;
        EXPECT_NE(g.flags & (kGroupTrainToLeft | kGroupTrainToRight), 0u);
        EXPECT_GT(g.speed, 0);
        EXPECT_GT(g.cycle, 0);
    }
    EXPECT_GT(trains, 0);
    // The play scene sounds the rush of groups 3 and 4 when they set off: those are the trains.
    ASSERT_GE(bg.GetCountMapObjGroup(), 5);
    for (int i : {3, 4}) {
        EXPECT_NE(bg.GetMapObjGroup(i)->flags & kGroupTrain, 0u) << i;
    }
}

// The result digits are written in black, so each result map has a board behind its captions:
// the last objects of the map-mode group stay the seven digit places.
TEST_F(MapPackTest, ResultBoardsSitBehindTheCaptions) {
    ASSERT_NE(LoadGame(0, 0), nullptr);
    const CXMap& result = *m_fm.GetResultMap();
    int boards = 0;
    for (int i = 0; i < result.GetCountMapObj(); ++i) {
        const CXMapObj* obj = result.GetMapObj(i);
        if (obj->GetFrameInfo()->GetSize()->width < 500) continue;
        ++boards;
        EXPECT_GT(obj->GetLevel(), 0) << "drawn behind the captions";
    }
    EXPECT_EQ(boards, 2);  // behind STAGE CLEAR and FAILED
}

// The menu scenes find their buttons by position in the map's menu objects and interface
// objects: the main menu's two buttons, a button per stage, two buttons per score map.
TEST_F(MapPackTest, MenuMapsHoldTheButtonsTheirScenesUse) {
    const auto codeOf = [this](const char* set) {
        const auto& names = kMenuPatternNames;
        const auto at = std::find_if(std::begin(names), std::end(names),
                                     [set](const char* n) { return std::string(n) == set; });
        return m_fm.GetPatternMgrs(CXFileManager::Set::Menu)
            .Get(static_cast<int>(at - std::begin(names)))
            ->GetPatternCode();
    };
    struct Case {
        int menuMap;
        const char* buttonSet;
        int buttons;
        bool backButton;
        size_t maxTextures;
    };
    for (const Case& c : {Case{0, "MI_TV", 2, false, 2}, Case{1, "MI_StageBtn", 18, true, 3},
                          Case{2, "MI_ScoreBtn", 10, true, 3}}) {
        SCOPED_TRACE(kMenuMapNames[c.menuMap]);
        m_fm.SetMapIndexToLoad(c.menuMap);
        ASSERT_EQ(m_fm.LoadObjOnlyMenu(), 1);
        const CXMap& map = *m_fm.GetCurMapMenu();
        EXPECT_EQ(map.GetCountMenuObj(), c.buttons);
        EXPECT_EQ(PlacementsWithCode(map, codeOf(c.buttonSet)).size(),
                  static_cast<size_t>(c.buttons));
        if (c.backButton) {
            ASSERT_GE(map.GetCountInterfaceObj(), 1);
            const std::vector<const CXObjInMap*> back = PlacementsWithCode(map, kBackButtonCode);
            ASSERT_EQ(back.size(), 1u);
        }
        EXPECT_LE(Textures(map, -100, 100).size(), c.maxTextures);
    }
}

// The main menu draws its objects of levels 0 ... 100 behind everything and those of
// -100 ... -1 in front, each layer in one batch.
TEST_F(MapPackTest, MainMenuDrawsEachLayerFromOneTexture) {
    m_fm.SetMapIndexToLoad(0);
    ASSERT_EQ(m_fm.LoadObjOnlyMenu(), 1);
    const CXMap& map = *m_fm.GetCurMapMenu();
    EXPECT_EQ(Textures(map, 0, 100).size(), 1u);
    EXPECT_EQ(Textures(map, -100, -1).size(), 1u);
}

// The parade walks right in the upper half of the main menu and back left in the lower half,
// where the menu world sends figures that leave on the left back to the end of the line: every
// figure starts facing its way inside a trigger that sets it walking that way.
TEST_F(MapPackTest, MainMenuFiguresStartInTheParade) {
    m_fm.SetMapIndexToLoad(0);
    ASSERT_EQ(m_fm.LoadObjOnlyMenu(), 1);
    const CXMap& map = *m_fm.GetCurMapMenu();
    const auto walkingZone = [&map](const POS_POINT& at, uint32_t event) {
        for (int i = 0; i < map.GetCountTrigger(); ++i) {
            const CXMapTrigger& t = *map.GetTrigger(i);
            const POS_RECT z = t.GetZoneRect();
            if ((static_cast<uint32_t>(t.GetValue1()) & event) && z.x1 <= at.x && at.x <= z.x2 &&
                z.y1 <= at.y && at.y <= z.y2) {
                return true;
            }
        }
        return false;
    };
    int upper = 0;
    int lower = 0;
    for (int i = 0; i < map.GetCountObjInMap(); ++i) {
        const CXObjInMap& p = *map.GetObjInMap(i);
        if (p.GetObjTypeInMap()->GetType() != kObjTypeEnemy) continue;
        SCOPED_TRACE("placement " + std::to_string(i));
        const bool left = (p.GetAttr() & kObjInMapAttrFaceLeft) != 0;
        if (p.GetPos()->y < map.GetHeight() / 2) {
            ++upper;
            EXPECT_FALSE(left);
            EXPECT_TRUE(walkingZone(*p.GetPos(), kCharEventShortStep));
        } else {
            ++lower;
            EXPECT_TRUE(left);
            EXPECT_TRUE(walkingZone(*p.GetPos(), kCharEventClimbStep));
        }
    }
    EXPECT_GT(upper, 0);
    EXPECT_GT(lower, 0);
}

// The first stage has a grab bar the hero reaches from the field with his bar route: standing on
// the land below it, the hand point of the frame at which the route's grab link switches (a
// bar-grab frame, into a hanging pattern) falls inside the bar's grab window.
TEST_F(MapPackTest, Stage01HasABarTheHeroReachesWithHisBarRoute) {
    CXMap* map = LoadGame(0, 0);
    ASSERT_NE(map, nullptr);
    ASSERT_GE(map->GetCountBar(), 1);
    const CXPatternMgr* x = m_fm.GetPatternMgrWithCode(1);
    ASSERT_NE(x, nullptr);
    const CXPattern* stand = x->GetPattern(0);
    const CXAttackRoute* bar = nullptr;
    for (int r = 0; r < stand->GetCountAttackRoute(); ++r) {
        if (stand->GetAttackRoute(r)->GetAttr(kAttackRouteAttrBar)) bar = stand->GetAttackRoute(r);
    }
    ASSERT_NE(bar, nullptr);
    ASSERT_GE(bar->GetCountLinkInfo(), 2);
    // Step 0 enters the leap; step 1's entry switches at the end of the reaching frame.
    const CXPatternLink* leapLink = stand->GetLink(bar->GetRouteLinkInfo(0)->linkIndex);
    const S_PATTERN_LINK_INFO* leapInfo = leapLink->GetPatternLinkInfo();
    const CXPattern* leap = x->GetPattern(leapInfo->targetPatternIndex);
    const auto& leapEntry =
        leapInfo->entries[static_cast<size_t>(bar->GetRouteLinkInfo(0)->entryIndex)];
    const S_PATTERN_LINK_INFO* grab =
        leap->GetLink(bar->GetRouteLinkInfo(1)->linkIndex)->GetPatternLinkInfo();
    const int grabFrame =
        grab->entries[static_cast<size_t>(bar->GetRouteLinkInfo(1)->entryIndex)].switchFrame;
    const CXMotion* m = leapInfo->motion;
    ASSERT_LT(grabFrame, m->GetCountMotionFrame());
    const CXMotionFrame* reach = m->GetMotionFrame(grabFrame);
    EXPECT_NE(reach->GetAttr(kFrameAttrBarGrab), 0u);
    EXPECT_NE(x->GetPattern(grab->targetPatternIndex)->GetAttr(kPatternAttrHangBar), 0u);
    float dx = 0;
    float dy = 0;
    for (int f = leapEntry.targetFrame + 1; f <= grabFrame; ++f) {
        dx += m->GetMotionFrame(f)->GetMoveX();
        dy += m->GetMotionFrame(f)->GetMoveY();
    }
    const POS_RECT& hand = reach->GetFrameInfo()->GetFrameInfo()->attackRect;
    int reached = 0;
    for (float at = 820; at <= 1500; at += 1) {
        if (map->GetLandAttr(POS_POINT{at, 800}) < 0) continue;
        POS_POINT p{at + dx + hand.x2, 800 + dy + hand.y2};
        if (map->IsGetHorizontalBarAtPos(&p, 1) != nullptr) ++reached;
    }
    EXPECT_GT(reached, 0);
    EXPECT_LE(reached, 17);  // the grab window is 16 wide
}

}  // namespace
