// A contact strip of the hero's movement on the first built-in stage, drawn offscreen from the
// pack's own atlas: a walk to the first gap, the jump over it, a run and the climb up the step,
// one cell every few steps, into the build folder for anyone to look at. Each cell also checks
// that what is drawn stands where the physics puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "character/CXSmartCharacter.h"
#include "character/CharacterState.h"
#include "character/CharacterStepDriver.h"
#include "content/art/Canvas.h"
#include "content/art/PngReader.h"
#include "content/art/PngWriter.h"
#include "map/CXMap.h"
#include "map/CXMapAttr.h"
#include "map/CXObjTypeInMap.h"
#include "map/MapAttrId.h"
#include "resource/CXFrame.h"
#include "resource/CXFrameInfo.h"
#include "resource/CXMotionFrame.h"
#include "resource/CXPattern.h"
#include "resource/CXPatternMgr.h"
#include "resource/MotionFrameAttr.h"
#include "support/BuiltInStage.h"

namespace {

constexpr int kCellWidth = 200;
constexpr int kCellHeight = 240;
constexpr int kColumns = 10;
constexpr int kStepsPerCell = 4;
// The hero's origin sits this far above a cell's bottom edge.
constexpr int kGroundInCell = 40;

const content::Rgba kBackground{24, 28, 36, 255};
const content::Rgba kLand{120, 200, 120, 255};
const content::Rgba kHole{200, 80, 80, 255};
const content::Rgba kWall{200, 200, 90, 255};
const content::Rgba kOrigin{255, 255, 255, 255};

struct Snapshot {
    const CXFrameInfo* frame;
    POS_POINT pos;
    float facing;
    bool onGround;
    std::string pattern;
};

// On the ground on a frame whose feet follow the land: a pull-up or a hang is not.
bool Standing(const CXSmartCharacter& c) {
    const S_CHARACTER_INFO* info = c.GetCharacterInfo();
    return c.GetState(kCharStateOnGround) && !c.GetState(kCharStateInAirMask | kCharStateHanging) &&
           info->motionFrame && info->motionFrame->GetAttr(kFrameAttrGroundFollow);
}

class MovementStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_stage.Load(0));
        m_map = m_stage.Map();
    }

    // The atlas page of a frame, read once from the built assets.
    const content::Canvas& Page(const CXFrame& sheet, const CXFrameInfo& frame) {
        int page = 0;
        while (page < sheet.GetCountTexture() && sheet.GetTexture(page) != frame.GetTexture())
            ++page;
        auto it = m_pages.find(page);
        if (it == m_pages.end()) {
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, "%02d.png", page);
            const std::string path =
                std::string(SIDESTRIKE_ASSETS_DIR) + "/" + sheet.GetName() + suffix;
            it = m_pages.emplace(page, content::ReadPngFile(path)).first;
        }
        return it->second;
    }

    // The map's land lines, holes and walls around the hero, shifted so that his position is at
    // (ox, oy) of the cell.
    void DrawGeometry(content::Canvas& strip, int cellX, int cellY, POS_POINT at) const {
        const int ox = cellX + kCellWidth / 2;
        const int oy = cellY + kCellHeight - kGroundInCell;
        for (int i = 0; i < m_map->GetCountMapAttr(); ++i) {
            const CXMapAttr* a = m_map->GetMapAttr(i);
            const POS_RECT* r = a->GetRect();
            const int x1 = std::max(cellX, ox + static_cast<int>(r->x1 - at.x));
            const int x2 = std::min(cellX + kCellWidth - 1, ox + static_cast<int>(r->x2 - at.x));
            const int y1 = std::max(cellY, oy + static_cast<int>(r->y1 - at.y));
            const int y2 = std::min(cellY + kCellHeight - 1, oy + static_cast<int>(r->y2 - at.y));
            if (x1 > x2 || y1 > y2) continue;
            if (a->GetID() == static_cast<int>(kMapAttrLand))
                strip.FillRect(x1, y1, x2 - x1 + 1, 2, kLand);
            else if (a->GetID() == static_cast<int>(kMapAttrHole))
                strip.FillRect(x1, y1, x2 - x1 + 1, 1, kHole);
            else if (a->GetID() == static_cast<int>(kMapAttrWall))
                strip.FillRect(x1, y1, 2, y2 - y1 + 1, kWall);
        }
    }

    testing_support::BuiltInStage m_stage;
    CXMap* m_map = nullptr;
    std::map<int, content::Canvas> m_pages;
};

TEST_F(MovementStripTest, TheHeroWalksJumpsAndClimbsWhereHeIsDrawn) {
    std::unique_ptr<CXSmartCharacter> made =
        m_stage.MakeFighter(testing_support::BuiltInStage::kCodeHero, {560, 800}, 0);
    ASSERT_NE(made, nullptr);
    CXSmartCharacter& hero = *made;
    const CXPatternMgr* set = hero.GetPatternMgr();
    CharacterStepDriver driver;
    driver.Add(&hero);
    driver.Run(6);

    // Walk up to the first gap, jump it, run on and climb the step by its ledge.
    std::vector<Snapshot> shots;
    const POS_POINT goals[] = {{640, 800}, {1800, 680}};
    for (const POS_POINT& goal : goals) {
        hero.SetEventWithCmdPos(CXSmartCharacter::kCmdMoveTo, &goal);
        for (int step = 0; step < 900; ++step) {
            driver.Step();
            const S_CHARACTER_INFO* info = hero.GetCharacterInfo();
            if (step % kStepsPerCell == 0)
                shots.push_back({info->frameInfo, info->pos, info->direction, Standing(hero),
                                 info->pattern->GetName()});
            if (!hero.GetState(kCharStateMoveToPoint | kCharStateMoveDeferred)) break;
        }
    }
    ASSERT_GT(shots.size(), 20u);
    ASSERT_NEAR(hero.GetCharacterInfo()->pos.y, 680, 2) << "the hero did not reach the terrace";

    const CXFrame* sheet = set->GetXFrame();
    ASSERT_NE(sheet, nullptr);
    const int rows = static_cast<int>((shots.size() + kColumns - 1) / kColumns);
    content::Canvas strip(kColumns * kCellWidth, rows * kCellHeight, kBackground);
    std::set<std::string> seen;
    for (size_t i = 0; i < shots.size(); ++i) {
        const Snapshot& s = shots[i];
        ASSERT_NE(s.frame, nullptr);
        seen.insert(s.pattern);
        const int cellX = static_cast<int>(i % kColumns) * kCellWidth;
        const int cellY = static_cast<int>(i / kColumns) * kCellHeight;
        DrawGeometry(strip, cellX, cellY, s.pos);

        const content::Canvas& page = Page(*sheet, *s.frame);
        ASSERT_FALSE(page.Empty());
        const engine::Rect r = s.frame->GetTextureRect();
        const content::Canvas image =
            page.Crop(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                      static_cast<int>(r.height));
        const S_FRAME_INFO* fi = s.frame->GetFrameInfo();
        const bool mirrored = s.facing < 0;
        const int ox = cellX + kCellWidth / 2;
        const int oy = cellY + kCellHeight - kGroundInCell;
        const int left = mirrored ? ox + static_cast<int>(fi->originX) - image.Width() + 1
                                  : ox - static_cast<int>(fi->originX);
        strip.Draw(image, left, oy - static_cast<int>(fi->originY), 1, mirrored);
        strip.FillRect(ox - 1, oy, 3, 1, kOrigin);

        // Standing or walking, the soles drawn are the feet the physics put on the land line:
        // the lowest opaque row of the frame is its origin row.
        if (s.onGround) {
            int lowest = -1;
            for (int y = 0; y < image.Height(); ++y)
                for (int x = 0; x < image.Width(); ++x)
                    if (image.AlphaAt(x, y) > 128) lowest = y;
            EXPECT_NEAR(lowest, fi->originY, 2) << "cell " << i << " (" << s.pattern << ")";
            EXPECT_TRUE(std::fabs(s.pos.y - 800) <= 2 || std::fabs(s.pos.y - 680) <= 2)
                << "cell " << i << " (" << s.pattern << ") stands at y " << s.pos.y;
        }
    }
    for (const char* p : {"Walk", "Run", "JumpForward", "ClimbJump", "HangCatch", "PullUp"})
        EXPECT_TRUE(seen.count(p)) << p;

    const std::filesystem::path out =
        std::filesystem::path(SIDESTRIKE_TEST_OUTPUT_DIR) / "hero-movement-strip.png";
    std::filesystem::create_directories(out.parent_path());
    content::WritePngFile(strip, out.string());
    EXPECT_TRUE(std::filesystem::exists(out));
}

}  // namespace
