/*
 * Builds a synthetic resource pack in a fresh temporary directory: sheets with their PNG textures,
 * actions, pattern sets, maps with their companion files, and object type lists. Write runs the
 * stages in dependency order, each reading what the one before left in a member: sheets give frame
 * counts to the actions, actions give motions to the pattern sets, and the maps name actions and
 * pattern codes. Records draw their random values from one shared generator, so adding, dropping
 * or moving a single draw changes the content generated after it. Drawing keeps generators and
 * seeds of its own, derived from sheet names, and leaves that shared stream alone. The directory
 * lives as long as the object and goes with its destructor.
 */
#include "GeneratedPack.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <span>
#include <stdexcept>

#include "content/art/Canvas.h"
#include "content/art/CoverageMask.h"
#include "content/art/PngWriter.h"
#include "content/art/Shape.h"
#include "data/ResourceSetNames.h"
#include "format/MapFile.h"
#include "format/MapPlacementFile.h"
#include "format/MapRouteFile.h"
#include "format/MapTriggerFile.h"
#include "format/ObjectTypeListFile.h"
#include "map/MapAreaAttr.h"
#include "map/MapAttrId.h"
#include "map/MapObjGroupFlag.h"
#include "map/MapTriggerAttr.h"
#include "map/MapTriggerSubject.h"
#include "map/ObjTypeKind.h"
#include "resource/AttackRouteAttr.h"
#include "resource/LinkAddOption.h"
#include "resource/LinkTermsAttr.h"
#include "resource/MotionAttr.h"
#include "resource/MotionFrameAttr.h"
#include "resource/MotionFrameOption.h"
#include "resource/PatternAttr.h"

namespace {

namespace fs = std::filesystem;

// Starts the shared generator and is also mixed into each sheet's drawing seed, so a new value
// changes both records and pictures.
constexpr uint32_t kSeed = 20240611;

// What a sheet's frames show, which decides how well its textures compress.
enum SheetStyle { kStyleFigure, kStylePanel, kStyleGlyph, kStyleScenery };

// frameCount is the total over the sheet's textures, not the count per texture: 360 frames on 2
// textures means 180 on each. textureSize is the side of a square texture in pixels.
struct SheetSpec {
    const char* name;
    int textureCount;
    int textureSize;
    int frameCount;
    SheetStyle style;
};

// Characters fill two large atlases; interface, digits and objects fewer or smaller ones.
constexpr SheetSpec kSheets[] = {
    {"Debug", 1, 256, 16, kStylePanel},   {"Text", 1, 1024, 64, kStyleGlyph},
    {"X", 2, 2048, 360, kStyleFigure},    {"B", 2, 2048, 280, kStyleFigure},
    {"D", 1, 2048, 220, kStyleFigure},    {"Number", 1, 512, 48, kStyleGlyph},
    {"Title", 1, 2048, 8, kStyleScenery}, {"MI", 1, 2048, 140, kStylePanel},
    {"A", 2, 2048, 300, kStyleFigure},    {"MapIcon", 1, 1024, 24, kStyleScenery},
    {"In", 1, 1024, 90, kStylePanel},     {"M1", 2, 2048, 240, kStyleScenery},
    {"M3", 1, 1024, 60, kStyleScenery},
};

// The order of actions matters: pattern i plays actions[i % actions.size()]. The actions must be
// among those Write makes, because MakePatternSet looks them up with at(), which throws on an
// unknown name.
struct PatternSetSpec {
    const char* name;
    const char* sheet;
    std::vector<std::string> actions;
    int patternCount;
    // A set with routes needs at least one pattern from a Move action and one from an Attack
    // action, since routes are picked from those two lists.
    bool routes;  // a fighter's set: attack, avoid and made routes
};

// Write numbers the sets by position from 1000, so B is 1000, D is 1001 and X is 1002, and a row
// put in between shifts the codes after it. The maps and type lists look codes up by set name and
// follow such a shift, but they need those names to stay here.
const PatternSetSpec kPatternSets[] = {
    {"B", "B", {"B_Appear", "B_Move", "B_Attack", "B_Attack2", "B_Avoid", "B_Damage"}, 80, true},
    {"D", "D", {"D_Move", "D_Attack", "D_Avoid", "D_Damage"}, 70, true},
    {"X", "X", {"X_Move", "X_Attack", "X_Attack2", "X_Avoid", "X_Damage"}, 90, true},
    {"Number", "Number", {"Number"}, 12, false},
    {"Time", "Number", {"Time", "Number"}, 8, false},
    {"Hp", "Number", {"Hp"}, 6, false},
    {"HpB", "Number", {"Hp", "Number"}, 6, false},
    {"HpD", "Number", {"Hp", "Number"}, 6, false},
    {"MI_StageBtn", "MI", {"MI_Button", "MI_BtnText"}, 24, false},
    {"MI_ScoreBtn", "MI", {"MI_Button", "MI_BtnText"}, 24, false},
    {"MI_TV", "MI", {"MI_TV"}, 16, false},
    {"MI_TVGoMain", "MI", {"MI_TV"}, 10, false},
    {"MI_BTV", "MI", {"MI_TV", "MI_Button"}, 12, false},
    {"MI_TVGoGCenter", "MI", {"MI_TV"}, 10, false},
    {"MI_Beam", "MI", {"MI_Plant"}, 8, false},
    {"MI_MapType", "MI", {"MI_Button", "MI_BtnText"}, 16, false},
    {"MA",
     "A",
     {"A_Appear", "A_Move", "A_Attack", "A_Attack2", "A_Avoid", "A_Damage", "A_ForMenu"},
     90,
     true},
    {"MapIcon", "MapIcon", {"MapIcon"}, 10, false},
    {"In_MoveTo", "In", {"In_MoveTo"}, 12, false},
    {"In_Attack", "In", {"In_Attack"}, 12, false},
    {"In_RNpcB", "In", {"In_RemainNPC"}, 8, false},
    {"In_RNpcD", "In", {"In_RemainNPC"}, 8, false},
    {"M1001", "M1", {"M1_Stay", "M1_Move2"}, 20, false},
    {"M1002", "M1", {"M1_Move3", "M1_Stay"}, 20, false},
    {"M1003", "M1", {"M1_MoveArm"}, 24, false},
    {"M1004", "M1", {"M1_Emblem", "M1_Stay"}, 16, false},
    {"M1011", "M1", {"M1_Scff", "M3_Stay"}, 16, false},
    {"MenuOnPlay", "In", {"In_MenuPlay"}, 14, false},
};

// Both ends are included and lo must not exceed hi, so callers that index a list pass size - 1 and
// need a list that is not empty. The standard fixes the output of mt19937 but not the algorithm of
// the distribution, so one seed repeats its values only with the same standard library.
int Between(std::mt19937& random, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
}

// With percent 30 the draws 0 to 29 succeed; 0 never does and 100 always does. One value is taken
// from the generator whatever the outcome.
bool Chance(std::mt19937& random, int percent) {
    return Between(random, 0, 99) < percent;
}

// The sheet an action draws from: its name up to the first '_'; the clock and gauges use the
// digits.
std::string SheetOf(const std::string& action) {
    // Without a '_' find returns npos and substr keeps the whole name: "X_Attack2" gives "X",
    // "Number" gives "Number" and "Hp" gives the sheet "Number".
    const std::string prefix = action.substr(0, action.find('_'));
    return prefix == "Time" || prefix == "Hp" ? "Number" : prefix;
}

// "B_Attack2" gives "Attack2" and "Number" gives an empty string. Callers differ in how they test
// the result: a comparison with "Move" rejects "Move2" from "M1_Move2", while a prefix test
// accepts it.
std::string SuffixOf(const std::string& action) {
    const size_t at = action.find('_');
    return at == std::string::npos ? std::string() : action.substr(at + 1);
}

// These are the sheets listed with kStyleFigure in kSheets; a new fighter sheet has to be added in
// both places.
bool IsFighterSheet(const std::string& sheet) {
    return sheet == "X" || sheet == "B" || sheet == "D" || sheet == "A";
}

// ---- Drawing, on the content tool's canvas with its shapes

using content::Box;
using content::Canvas;
using content::Rgba;
using content::Shape;
using content::Vec2;

float Width(const Box& b) {
    return b.x2 - b.x1;
}

float Height(const Box& b) {
    return b.y2 - b.y1;
}

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

// Only the colour is scaled; alpha stays, so a darkened shade covers as much as its source.
Rgba Scale(Rgba c, float k) {
    return {ToByte(c.r * k), ToByte(c.g * k), ToByte(c.b * k), c.a};
}

Rgba Opaque(int r, int g, int b) {
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
}

// The opacity replaces the alpha of c rather than multiplying it: 0.35 gives 89.
Rgba Faint(Rgba c, float opacity) {
    c.a = ToByte(255 * opacity);
    return c;
}

// Mixes the pixel position with the seed in wrapping unsigned arithmetic. The result depends on
// nothing else, so redrawing a sheet gives the same grain in every pixel.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// Fills the shape inside clip, lit from its top, with a fine painted grain of the given strength
// (0 for flat colour): shading and grain are what make the textures compress as sprite art does.
void Fill(Canvas& canvas, const Box& clip, const Shape& shape, Rgba base, float grain,
          uint32_t seed) {
    // Only pixels where the shape's bounds meet clip are visited, rounded outwards so that partly
    // covered edge pixels count. The cell boxes passed as clip have whole-pixel edges, so the
    // rounding does not reach past them. If shape and clip do not meet, the ranges are empty and
    // nothing is drawn.
    const Box bounds = shape.Bounds();
    const int x0 = std::max(0, static_cast<int>(std::floor(std::max(clip.x1, bounds.x1))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::max(clip.y1, bounds.y1))));
    const int x1 = static_cast<int>(std::ceil(std::min(clip.x2, bounds.x2)));
    const int y1 = static_cast<int>(std::ceil(std::min(clip.y2, bounds.y2)));
    // Keeps the division for the light below from dividing by zero on a flat shape.
    const float height = std::max(1.0f, Height(bounds));
    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        // Brightness falls from 1.15 at the top of the shape to 0.70 at its bottom, and is 0.925
        // halfway down.
        const float light = 1.15f - 0.45f * std::clamp((py - bounds.y1) / height, 0.0f, 1.0f);
        for (int x = x0; x < x1; ++x) {
            // The distance is taken at the pixel's centre, hence the added half in x and y.
            const float coverage =
                content::CoverageFromDistance(shape.Distance({static_cast<float>(x) + 0.5f, py}));
            if (coverage <= 0) continue;
            // The low three hash bits give 0 to 7, centred to -3.5 to 3.5. A grain of 1.2 thus
            // moves a channel by at most 4.2 levels. The same amount goes to red, green and blue,
            // so it changes brightness and not hue.
            const float noise =
                grain * (static_cast<float>(
                             Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) & 7) -
                         3.5f);
            const Rgba c = {ToByte(base.r * light + noise), ToByte(base.g * light + noise),
                            ToByte(base.b * light + noise), base.a};
            canvas.Blend(x, y, c, coverage);
        }
    }
}

// A shape with a dark two-pixel outline, as sprite art is drawn.
void Outlined(Canvas& canvas, const Box& clip, const Shape& shape, Rgba color, float grain,
              uint32_t seed) {
    // The grown, darkened shape goes down first and the real one covers its middle, leaving a ring
    // two pixels wide. In the other order the dark shape would hide the coloured one. A channel of
    // 200 has an outline of 44.
    Fill(canvas, clip, shape.Grown(2), Scale(color, 0.22f), 0, seed);
    Fill(canvas, clip, shape, color, grain, seed);
}

Shape Capsule(float ax, float ay, float bx, float by, float r) {
    return Shape::Capsule({ax, ay}, {bx, by}, r, r);
}

Shape Ellipse(float cx, float cy, float rx, float ry) {
    return Shape::Ellipse({cx, cy}, {rx, ry}, 0);
}

// A box of half sizes (hw, hh) about its centre with corners rounded by radius.
Shape RoundRect(float cx, float cy, float hw, float hh, float radius) {
    // The polygon is drawn in by radius on each side and growing it back rounds the corners, so
    // the outer size stays hw by hh. Half sizes 50 and 20 with radius 8 use a core of 42 by 12.
    // The radius must stay below both half sizes or the core turns inside out.
    const float x = hw - radius;
    const float y = hh - radius;
    return Shape::Polygon({{cx - x, cy - y}, {cx + x, cy - y}, {cx + x, cy + y}, {cx - x, cy + y}})
        .Grown(radius);
}

// The figure uses main for the torso, second for the legs, and dark for cape, belt and hair;
// panels and scenery reuse the same colours for their own parts.
struct Palette {
    Rgba main, second, skin, dark;
};

// Uses a generator of its own, so the palette depends on the sheet's seed alone and takes nothing
// from the pack's shared stream.
Palette PaletteOf(uint32_t seed) {
    std::mt19937 random(seed);
    const auto color = [&random](int lo, int hi) {
        // Red and green are drawn into locals first because the order in which function arguments
        // are evaluated is unspecified. With three draws inside the call, the channels could
        // change places between compilers.
        const int r = Between(random, lo, hi);
        const int g = Between(random, lo, hi);
        return Opaque(r, g, Between(random, lo, hi));
    };
    // Elements of a braced list are evaluated from left to right, so the three colour draws keep
    // this order.
    return {color(60, 230), color(40, 200), Opaque(226, 180, 140), color(30, 90)};
}

// A fighter in a walk, strike or fall pose that changes from frame to frame.
void DrawFigure(Canvas& canvas, const Box& f, int frame, const Palette& p, uint32_t seed) {
    // Joints are placed as shares of the cell, with y growing downwards. In a cell 100 high the
    // ground is 4 above the lower edge, the hip 36 above the ground, the shoulders 64 and the
    // middle of the head 81. Parts are painted from back to front, so the order of the calls below
    // decides what overlaps what.
    const float w = Width(f);
    const float h = Height(f);
    // Each frame advances the pose by 0.55 radians, so a stride repeats after about 11.4 frames
    // and neighbouring frames look like steps of one movement.
    const float phase = static_cast<float>(frame) * 0.55f;
    // FrameRecord gives a reach to the same frames by the same test; change both together, or
    // records and pictures disagree.
    const bool striking = frame % 5 == 0;
    const float ground = f.y2 - 4;
    const float cx = (f.x1 + f.x2) / 2 + std::sin(phase * 0.5f) * w * 0.05f;
    const float hip = ground - h * 0.36f;
    const float limb = std::max(2.0f, w * 0.07f);
    const float stride = std::sin(phase) * w * 0.2f;
    // The cosine is cut off at zero, so the far foot leaves the ground for half of the cycle and
    // rests on it for the other half.
    const float lift = std::max(0.0f, std::cos(phase)) * h * 0.05f;
    const float shoulderY = hip - h * 0.28f;
    const float swing = phase * 1.3f;

    // A soft ground shadow and a cape behind everything, then the far limbs, darker, so the
    // near ones overlap them.
    Fill(canvas, f, Ellipse(cx, ground - 2, w * 0.3f, h * 0.04f), Faint(Opaque(0, 0, 0), 0.35f), 0,
         seed);
    const float capeSway = std::cos(phase) * w * 0.06f;
    Outlined(canvas, f, Ellipse(cx - w * 0.08f - capeSway, hip - h * 0.1f, w * 0.2f, h * 0.27f),
             p.dark, 1.2f, seed);
    // The far leg takes the negative stride and the near leg further down the positive one, so the
    // legs swing against each other. The arms do the same with the cosine of swing.
    Outlined(canvas, f, Capsule(cx, hip, cx - stride, ground - lift, limb), Scale(p.second, 0.7f),
             0.6f, seed);
    const float farHandX = cx - std::cos(swing) * w * 0.2f;
    const float farHandY = shoulderY + h * 0.16f;
    Outlined(canvas, f, Capsule(cx, shoulderY, farHandX, farHandY, limb * 0.8f),
             Scale(p.skin, 0.75f), 0.6f, seed);
    Outlined(canvas, f, Ellipse(cx, hip - h * 0.16f, w * 0.18f, h * 0.2f), p.main, 1.0f, seed);
    Outlined(canvas, f, Capsule(cx - w * 0.15f, hip - h * 0.02f, cx + w * 0.15f, hip, limb * 0.6f),
             p.dark, 0.4f, seed);
    Outlined(canvas, f, Capsule(cx, hip, cx + stride, ground, limb), p.second, 0.6f, seed);
    const float headR = std::min(w, h) * 0.12f;
    const float headY = hip - h * 0.45f;
    Outlined(canvas, f, Ellipse(cx + w * 0.01f, headY, headR, headR), p.skin, 0.5f, seed);
    Outlined(canvas, f, Ellipse(cx - w * 0.01f, headY - headR * 0.45f, headR * 1.05f, headR * 0.6f),
             p.dark, 0.8f, seed);
    // A strike stretches the arm level at shoulder height, 38% of the cell's width from the body.
    // Otherwise the hand swings within 20% and hangs 16% of the height lower.
    const float handX = striking ? cx + w * 0.38f : cx + std::cos(swing) * w * 0.2f;
    const float handY = striking ? shoulderY : shoulderY + h * 0.16f;
    Outlined(canvas, f, Capsule(cx, shoulderY, handX, handY, limb * 0.8f), p.skin, 0.6f, seed);
    if (striking) {
        // The blade's tip is 48% of the width from the body's centre, which itself sways by up to
        // 5%. It can therefore pass the cell's edge at 50%, where the clip box cuts it off instead
        // of letting it run into the next sprite.
        const float tipX = handX + w * 0.1f;
        const float tipY = handY - h * 0.22f;
        Outlined(canvas, f, Capsule(handX, handY, tipX, tipY, limb * 0.4f), Opaque(200, 205, 215),
                 0, seed);
    }
}

// A button or gauge: a bevelled panel with a highlight and an icon.
void DrawPanel(Canvas& canvas, const Box& f, int frame, const Palette& p, uint32_t seed) {
    const float cx = (f.x1 + f.x2) / 2;
    const float cy = (f.y1 + f.y2) / 2;
    // The half width steps through 30, 38 and 46% of the cell and the half height alternates
    // between 22 and 42%, so the panel's size repeats every six frames.
    const float hw = Width(f) * (0.3f + 0.08f * static_cast<float>(frame % 3));
    const float hh = Height(f) * (0.22f + 0.2f * static_cast<float>(frame % 2));
    const float radius = std::min(hw, hh) * 0.4f;
    Outlined(canvas, f, RoundRect(cx, cy, hw, hh, radius), frame % 4 ? p.main : p.second, 0.3f,
             seed);
    Fill(canvas, f, RoundRect(cx, cy - hh * 0.45f, hw * 0.85f, hh * 0.35f, radius * 0.6f),
         Faint(Opaque(255, 255, 255), 0.35f), 0, seed);
    const float r = std::min(hw, hh) * 0.45f;
    if (frame % 2) Outlined(canvas, f, Ellipse(cx - hw * 0.5f, cy, r, r), p.skin, 0.2f, seed);
    // Three lines stand in for a label. Their right ends take 40, 55 or 70% of the half width, and
    // adding the frame number moves these lengths from line to line between frames.
    for (int bar = 0; bar < 3; ++bar) {
        const float y = cy - hh * 0.3f + static_cast<float>(bar) * hh * 0.3f;
        const float x0 = cx - hw * 0.1f;
        const float x1 = cx + hw * (0.4f + 0.15f * static_cast<float>((frame + bar) % 3));
        Fill(canvas, f, Capsule(x0, y, x1, y, 2), p.dark, 0, seed);
    }
}

// A digit or letter of seven strokes.
void DrawGlyph(Canvas& canvas, const Box& f, int frame, const Palette& p, uint32_t seed) {
    constexpr uint8_t kSegments[] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07,
                                     0x7F, 0x6F, 0x77, 0x7C, 0x39, 0x5E, 0x79, 0x71};
    // Bit s of the mask switches on row s of the segments table below, lowest bit first, so the
    // masks and the order of those rows belong together. The shapes start again after 16 frames.
    const uint8_t mask = kSegments[frame % 16];
    const float l = f.x1 + Width(f) * 0.25f;
    const float r = f.x2 - Width(f) * 0.25f;
    const float t = f.y1 + Height(f) * 0.15f;
    const float m = (f.y1 + f.y2) / 2;
    const float b = f.y2 - Height(f) * 0.15f;
    const float stroke = std::max(1.5f, Width(f) * 0.07f);
    // Each row is a stroke from one point to another, built from the left, right, top, middle and
    // bottom lines of the glyph.
    const float segments[7][4] = {{l, t, r, t}, {r, t, r, m}, {r, m, r, b}, {l, b, r, b},
                                  {l, m, l, b}, {l, t, l, m}, {l, m, r, m}};
    const Rgba color = frame % 3 ? Opaque(250, 240, 200) : p.main;
    for (int s = 0; s < 7; ++s) {
        if (!(mask & (1 << s))) continue;
        const float* q = segments[s];
        Outlined(canvas, f, Capsule(q[0], q[1], q[2], q[3], stroke), color, 0.2f, seed);
    }
}

// A stone block with bricks and bushes on top: the map's props and platforms.
void DrawScenery(Canvas& canvas, const Box& f, int frame, const Palette& p, uint32_t seed) {
    // Seeding by sheet and frame makes a block's bushes independent of how many frames were drawn
    // before it.
    std::mt19937 random(seed + static_cast<uint32_t>(frame));
    const float w = Width(f);
    const float h = Height(f);
    // The block begins 35, 45 or 55% down the cell; the room above it is left for the bushes.
    const float top = f.y1 + h * (0.35f + 0.1f * static_cast<float>(frame % 3));
    const Box block = {f.x1 + w * 0.06f, top, f.x2 - w * 0.06f, f.y2 - 2};
    const float cx = (block.x1 + block.x2) / 2;
    const float cy = (block.y1 + block.y2) / 2;
    Outlined(canvas, f,
             RoundRect(cx, cy, Width(block) / 2, Height(block) / 2, std::min(w, h) * 0.04f),
             p.second, 1.2f, seed);
    // The lower limit of 8 pixels keeps courses visible in small cells and bounds the number of
    // rows, as this is the step of the loop below.
    const float course = std::max(8.0f, h * 0.09f);
    const Rgba mortar = Scale(p.second, 0.5f);
    int row = 0;
    for (float y = block.y1 + course; y < block.y2 - 2; y += course, ++row) {
        Fill(canvas, f, Capsule(block.x1, y, block.x2, y, 1), mortar, 0, seed);
        const float brick = course * 2.2f;
        // Odd rows start half a brick in, so the joints are staggered. With a course of 10 a brick
        // is 22 long: joints fall at 22 and 44 on even rows, and at 11, 33 and 55 on odd ones.
        for (float x = block.x1 + (row % 2 ? brick / 2 : brick); x < block.x2; x += brick)
            Fill(canvas, f, Capsule(x, y - course, x, y, 1), mortar, 0, seed);
    }
    const int bushes = Between(random, 2, 5);
    for (int i = 0; i < bushes; ++i) {
        const float bx = block.x1 + Width(block) * static_cast<float>(Between(random, 5, 95)) / 100;
        // The radius is 8 to 18% of the cell's shorter side. Bushes are centred on the block's
        // upper edge, so their lower halves hang over the stone.
        const float r = std::min(w, h) * static_cast<float>(Between(random, 8, 18)) / 100;
        const int leafR = Between(random, 40, 90);
        const int leafG = Between(random, 120, 190);
        const Rgba leaf = Opaque(leafR, leafG, Between(random, 40, 80));
        Outlined(canvas, f, Ellipse(bx, top, r, r * 0.8f), leaf, 1.5f, seed);
    }
}

// ---- Frame records

// The record of a frame drawn in box f: origin at the feet, the body as the crash rect with a
// bitmap of the ellipse it mostly is, and a reach for the striking frames.
FrameSheetFrameDesc FrameRecord(int texture, const Box& f, int frame, SheetStyle style) {
    // Takes the box the picture was drawn in, so the rectangle leaves out the gutter. Positions in
    // frameInfo after the first pair are relative to that pair, the origin, which lies 4 pixels
    // above the lower edge just as the ground line in DrawFigure does.
    FrameSheetFrameDesc d;
    d.textureIndex = texture;
    d.rectX = f.x1;
    d.rectY = f.y1;
    d.width = Width(f);
    d.height = Height(f);
    const float w = d.width;
    const float h = d.height;
    // The last four values are the body: half the width, and 85% of the height upwards from the
    // origin. crashW and crashH below repeat these shares, so the bitmap and the rectangle have to
    // change together.
    d.frameInfo = {w / 2, h - 4,     0, 0,          0,          0,         -w * 0.15f,
                   -2,    w * 0.15f, 0, -w * 0.25f, -h * 0.85f, w * 0.25f, 0};
    if (style == kStyleFigure && frame % 5 == 0) {
        // In a box 100 wide and 200 high the reach runs from 20 to 45 in front of the origin and
        // from 120 to 80 above it. Other frames keep the four zeros.
        d.frameInfo[2] = w * 0.2f;
        d.frameInfo[3] = -h * 0.6f;
        d.frameInfo[4] = w * 0.45f;
        d.frameInfo[5] = -h * 0.4f;
    }
    // Panels and glyphs leave here without a crash bitmap.
    if (style != kStyleFigure && style != kStyleScenery) return d;
    const float crashW = w * 0.5f;
    const float crashH = h * 0.85f;
    d.crashCellWidth = crashW / 8;
    // A row is one byte, so there are always eight columns, and cells are square unless that would
    // make them lower than 4 pixels. A body 71 by 130 has cells of 8.875, which gives 14 rows. The
    // clamp keeps the count between 1 and 64.
    d.crashCellHeight = std::max(4.0f, d.crashCellWidth);
    const int rows = std::clamp(static_cast<int>(crashH / d.crashCellHeight), 1, 64);
    for (int row = 0; row < rows; ++row) {
        // Row and column centres are mapped to -1 to 1, which turns the ellipse test below into
        // one for a unit circle.
        const float y = (static_cast<float>(row) + 0.5f) / static_cast<float>(rows) * 2 - 1;
        uint8_t bits = 0;
        for (int column = 0; column < 8; ++column) {
            const float x = (static_cast<float>(column) + 0.5f) / 8 * 2 - 1;
            // The leftmost column is the highest bit. In the top row of 14, y is about -0.93 and
            // the columns at x = ±0.375 sum to 1.003, so the limit of 1.05 keeps them and the row
            // becomes 0x3C; a limit of 1 would drop them. Scenery fills its whole rectangle.
            if (style == kStyleScenery || x * x + y * y <= 1.05f) bits |= 0x80 >> column;
        }
        d.crashRows.push_back(bits);
    }
    return d;
}

// FNV-1a: a seed per sheet name that is the same on every platform.
uint32_t NameSeed(const std::string& name) {
    uint32_t h = 2166136261u;
    for (const char c : name) {
        // The cast matters where char is signed: without it a byte above 127 would be
        // sign-extended and change the upper bits of the hash.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

std::string Str(int value) {
    return std::to_string(value);
}

// The info a link plays with: its own or the one it borrows.
const PatternSetLinkDesc& InfoOf(const PatternSetPatternDesc& p, size_t link) {
    // Borrowing is followed for one step only, so sharedInfoIndex must name a link that has its
    // own info. The result refers into p.links and does not outlive a change to that vector.
    const PatternSetLinkDesc& l = p.links[link];
    return l.HasOwnInfo() ? l : p.links[static_cast<size_t>(l.sharedInfoIndex)];
}

// A route's steps along real links from pattern start: (link, entry) pairs.
std::vector<std::pair<int32_t, int32_t>> WalkRoute(std::mt19937& random, const PatternSetDesc& d,
                                                   int32_t start, int steps) {
    // Each step picks a link and one of its entries, then moves on to the pattern the link leads
    // to. It needs the links of all patterns to be filled in already, each with at least one
    // entry. The route is shorter than steps if it reaches a pattern without links.
    std::vector<std::pair<int32_t, int32_t>> route;
    int32_t at = start;
    for (int k = 0; k < steps; ++k) {
        const PatternSetPatternDesc& p = d.patterns[static_cast<size_t>(at)];
        if (p.links.empty()) break;
        const int32_t link = Between(random, 0, static_cast<int>(p.links.size()) - 1);
        const PatternSetLinkDesc& info = InfoOf(p, static_cast<size_t>(link));
        const int32_t entry = Between(random, 0, static_cast<int>(info.entries.size()) - 1);
        route.emplace_back(link, entry);
        // The target is read from the resolved info, because a borrowing link has no target of its
        // own set.
        at = info.targetPatternIndex;
    }
    return route;
}

}  // namespace

GeneratedPack::GeneratedPack() : m_random(kSeed) {
    // mkdtemp replaces the six X characters in place and creates the directory, which is why it
    // gets a writable string. If it fails m_dir stays empty, and Write reports that, as a
    // constructor has no result to return.
    std::string pattern = (fs::temp_directory_path() / "sidestrike-loadbench-XXXXXX").string();
    if (mkdtemp(pattern.data())) m_dir = pattern;
}

GeneratedPack::~GeneratedPack() {
    if (m_dir.empty()) return;
    // The overload with an error code does not throw on a failed removal, which would end the
    // program if it escaped a destructor.
    std::error_code ec;
    fs::remove_all(m_dir, ec);
}

// Writes bytes as one file of the pack, replacing a file of that name. The totals grow only on
// success, and on failure the message goes to error, which must not be null.
bool GeneratedPack::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes,
                              std::string* error) {
    const std::string path = (fs::path(m_dir) / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened leaves the stream failed as well, so this one test covers
    // both opening and writing.
    if (!out) {
        *error = "cannot write " + path;
        return false;
    }
    ++m_fileCount;
    m_byteCount += bytes.size();
    return true;
}

// A sheet that has not been written yet counts as 0 frames, so sheets have to come before the
// actions that play them.
int GeneratedPack::FrameCountOf(const std::string& sheet) const {
    const auto found = m_sheets.find(sheet);
    return found == m_sheets.end() ? 0 : static_cast<int>(found->second.frames.size());
}

// Draws the frames texture by texture into a grid, records each one, then writes the textures and
// the sheet's own file. The style comes as an int and is cast back because SheetStyle is private
// to this source file.
bool GeneratedPack::WriteSheet(const std::string& name, int textureCount, int textureSize,
                               int frameCount, int style, std::string* error) {
    const auto sheetStyle = static_cast<SheetStyle>(style);
    const uint32_t seed = NameSeed(name) ^ kSeed;
    const Palette palette = PaletteOf(seed);
    FrameSheetDesc desc;
    desc.name = name;
    desc.textureCount = textureCount;
    // Rounded up, so that the last texture takes the remainder. For 180 frames the grid has 14
    // columns, the root 13.4 rounded up, and (180 + 13) / 14 = 13 rows.
    const int perTexture = (frameCount + textureCount - 1) / textureCount;
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(perTexture))));
    const int rows = (perTexture + columns - 1) / columns;
    // The integer division keeps cell edges on whole pixels. A 2048 texture with 14 columns has
    // cells 146 wide and leaves 4 pixels unused at the right.
    const float cellW = static_cast<float>(textureSize / columns);
    const float cellH = static_cast<float>(textureSize / rows);

    for (int t = 0; t < textureCount; ++t) {
        Canvas canvas(textureSize, textureSize);
        for (int i = 0; i < perTexture; ++i) {
            const int frame = t * perTexture + i;
            // Ends the last texture early when the frames do not divide evenly: 7 frames on 2
            // textures are split into 4 and 3.
            if (frame >= frameCount) break;
            // Sprites are packed with a two-pixel gutter so linear filtering never bleeds.
            const float x = static_cast<float>(i % columns) * cellW;
            const float y = static_cast<float>(i / columns) * cellH;
            const Box box = {x + 2, y + 2, x + cellW - 2, y + cellH - 2};
            switch (sheetStyle) {
                case kStyleFigure:
                    DrawFigure(canvas, box, frame, palette, seed);
                    break;
                case kStylePanel:
                    DrawPanel(canvas, box, frame, palette, seed);
                    break;
                case kStyleGlyph:
                    DrawGlyph(canvas, box, frame, palette, seed);
                    break;
                case kStyleScenery:
                    DrawScenery(canvas, box, frame, palette, seed);
                    break;
            }
            // Frames are appended in drawing order, so a position in desc.frames equals the frame
            // number that motions refer to.
            desc.frames.push_back(FrameRecord(t, box, frame, sheetStyle));
        }
        char suffix[16];
        // Textures are named by sheet and a two-digit number, such as X00.png and X01.png.
        std::snprintf(suffix, sizeof(suffix), "%02d.png", t);
        std::vector<uint8_t> png;
        // An exception from the encoder becomes an error message here, so callers have only the
        // boolean result to check.
        try {
            png = content::EncodePng(canvas);
        } catch (const std::exception& e) {
            *error = name + suffix + ": " + e.what();
            return false;
        }
        if (!WriteFile(name + suffix, png, error)) return false;
    }
    const bool ok = WriteFile(name + ".anf", WriteFrameSheetFile(desc), error);
    // The description is moved away only after it has been written; the stored copy is what
    // FrameCountOf reads later.
    m_sheets[name] = std::move(desc);
    return ok;
}

// Fighters' actions hold dozens of motions of several frames; interface and object actions
// fewer and shorter ones. Each motion plays a run of neighbouring frames, as animations do.
void GeneratedPack::MakeAction(const std::string& name) {
    const std::string sheet = SheetOf(name);
    const std::string kind = SuffixOf(name);
    const bool fighter = IsFighterSheet(sheet);
    // An unknown sheet would give 0, which would break both the range of start and the remainder
    // taken below.
    const int frameCount = std::max(1, FrameCountOf(sheet));
    // Drawn for fighters too, whose count then comes from the table. Moving it into an else branch
    // would shift the random stream.
    int motionCount = Between(m_random, 6, 16);
    if (fighter) {
        motionCount = kind == "Move"      ? 40
                      : kind == "Attack"  ? 32
                      : kind == "Attack2" ? 24
                      : kind == "Damage"  ? 20
                      : kind == "Avoid"   ? 16
                      : kind == "ForMenu" ? 12
                                          : 8;
    }
    // A prefix test, so it covers Attack and Attack2 and also In_Attack, which is not a fighter's
    // action.
    const bool attack = kind.rfind("Attack", 0) == 0;
    ActionFileDesc d;
    d.header = {'A', 'C', 'T', '1', 0, 0, 0, 0};
    d.sheetName = sheet;
    d.actionName = name;
    for (int m = 0; m < motionCount; ++m) {
        MotionDesc motion;
        motion.name = name + "_" + Str(m);
        if (attack) {
            // Attributes follow the motion's number instead of chance, so each mix is sure to
            // occur. Among the first twelve motions, 5 and 11 are backward and 0, 4 and 8 have the
            // wall sound.
            motion.attr = kMotionAttrAttackB | (m % 6 == 5 ? kMotionAttrAttackBackward : 0) |
                          (m % 4 == 0 ? kMotionAttrWallSound : 0);
        } else if (kind == "Avoid") {
            motion.attr = (m % 2 ? kMotionAttrAvoidFront : kMotionAttrAvoidBehind) |
                          (m % 3 == 0 ? kMotionAttrEnterMidway : 0);
        } else if (kind == "Damage") {
            motion.attr = kMotionAttrBusy | (m % 2 ? kMotionAttrHitFront : kMotionAttrHitBehind) |
                          (m % 3 == 0   ? kMotionAttrHitHigh
                           : m % 3 == 1 ? kMotionAttrHitMiddle
                                        : kMotionAttrHitLow);
        } else if (!fighter && m % 3 == 0) {
            motion.attr = kMotionAttrContactEvents;
        }
        const int frames = fighter ? Between(m_random, 4, 12) : Between(m_random, 2, 8);
        const int start = Between(m_random, 0, frameCount - 1);
        int offsetX = 0;
        for (int k = 0; k < frames; ++k) {
            MotionFrameDesc f;
            // The run wraps past the sheet's end: with 360 frames, a start at 358 plays 358, 359,
            // 0, 1.
            f.frameIndex = (start + k) % frameCount;
            // Only an action whose suffix is exactly "Move" advances; "M1_Move2" and "In_MoveTo"
            // stay in place.
            f.moveX = kind == "Move" ? Between(m_random, 2, 9) : 0;
            // Offsets add up from frame to frame, so the picture drifts smoothly, forward on
            // average, instead of jumping about.
            offsetX += Between(m_random, -3, 6);
            f.offsetX = offsetX;
            f.offsetY = Between(m_random, -4, 0);
            f.seconds = 0.033f * static_cast<float>(Between(m_random, 1, 6));
            if (fighter) f.attr = kFrameAttrGroundFollow | kFrameAttrFeetPoint1;
            // The first and last frames are left out as wind-up and recovery. A motion of six
            // frames is active in 1 to 4, and one of two frames has no active frame.
            if (attack && k > 0 && k < frames - 1) f.attr |= kFrameAttrAttackActive;
            if (Chance(m_random, 12)) {
                f.optionFlags |= kFrameOptionSound;
                f.soundByte = 1;
                f.soundNumber = Between(m_random, 0, 40);
            }
            if (Chance(m_random, 6)) {
                f.optionFlags |= kFrameOptionSecondary;
                const int index2 = Between(m_random, 0, frameCount - 1);
                // About half of the second frames are stored negated, so both signs occur in the
                // files; for index 0 the sign is lost.
                f.frameIndex2 = Chance(m_random, 50) ? index2 : -index2;
                f.offsetX2 = Between(m_random, -20, 20);
                f.offsetY2 = Between(m_random, -30, 0);
            }
            if (Chance(m_random, 4)) {
                f.optionFlags |= kFrameOptionQuietInAir;
                f.optionValues = {1, 2, 3, 4};
            }
            motion.frames.push_back(f);
        }
        d.motions.push_back(std::move(motion));
    }
    m_actions[name] = std::move(d);
}

// Works in two passes because links go to patterns anywhere in the set: the first creates all
// patterns, the second joins them. Routes come last, since they walk finished links. The actions
// must have been made before, as their motion and frame counts bound the indices chosen here.
void GeneratedPack::MakePatternSet(const std::string& name, uint32_t code, const std::string& sheet,
                                   const std::vector<std::string>& actions, int patternCount,
                                   bool routes) {
    PatternSetDesc d;
    d.patternCode = code;
    d.sheetName = sheet;
    d.actionNames = actions;
    d.averageCrashWidth = 40;
    const auto actionOf = [this, &actions](int32_t index) -> const ActionFileDesc& {
        return m_actions.at(actions[static_cast<size_t>(index)]);
    };
    const auto frameCountOf = [&actionOf](int32_t action, int32_t motion) {
        return static_cast<int>(
            actionOf(action).motions[static_cast<size_t>(motion)].frames.size());
    };
    // Compares only the start of the suffix, so "Attack" also finds Attack2 and "Move" also finds
    // Move2, Move3 and MoveTo.
    const auto isKind = [&actions](int32_t action, const char* kind) {
        return SuffixOf(actions[static_cast<size_t>(action)]).rfind(kind, 0) == 0;
    };
    const int actionCount = static_cast<int>(actions.size());

    // Patterns first, so that links and routes can name any of them.
    std::vector<int32_t> attackPatterns;
    std::vector<int32_t> movePatterns;
    for (int i = 0; i < patternCount; ++i) {
        PatternSetPatternDesc p;
        p.name = name + "_" + Str(i);
        // Going round the actions gives each of them patterns when there are at least as many
        // patterns as actions. In a set of six actions, patterns 1, 7 and 13 play the second one.
        p.actionIndex = i % actionCount;
        p.motionIndex =
            Between(m_random, 0, static_cast<int>(actionOf(p.actionIndex).motions.size()) - 1);
        if (isKind(p.actionIndex, "Attack")) {
            p.attr = kPatternAttrAttackValue;
            p.attackValue = Between(m_random, 5, 40);
            p.pushValue = Between(m_random, 0, 12);
            attackPatterns.push_back(i);
        } else if (isKind(p.actionIndex, "Move")) {
            p.attr = Chance(m_random, 30) ? kPatternAttrMayStepAside : 0;
            movePatterns.push_back(i);
        } else if (isKind(p.actionIndex, "Avoid")) {
            p.attr = kPatternAttrAvoidWait;
        }
        const int events = Between(m_random, 0, 3);
        for (int e = 0; e < events; ++e)
            p.eventNumbers.push_back(Between(m_random, 0, 31));
        d.patterns.push_back(std::move(p));
    }

    for (int i = 0; i < patternCount; ++i) {
        // This reference stays valid through the loop, as d.patterns does not grow after the first
        // pass.
        PatternSetPatternDesc& p = d.patterns[static_cast<size_t>(i)];
        const int sourceFrames = frameCountOf(p.actionIndex, p.motionIndex);
        const int linkCount = routes ? Between(m_random, 4, 9) : Between(m_random, 1, 4);
        std::vector<int32_t> ownInfo;
        for (int j = 0; j < linkCount; ++j) {
            PatternSetLinkDesc link;
            // The first link always gets info of its own, because there is nothing to borrow yet.
            // The test for an empty list comes first, so no draw is spent on it.
            if (!ownInfo.empty() && Chance(m_random, 20)) {
                // Only links with their own info are in ownInfo, so a borrowed index leads
                // straight to real info, as InfoOf requires.
                link.sharedInfoIndex =
                    ownInfo[static_cast<size_t>(Between(m_random, 0, int(ownInfo.size()) - 1))];
            } else {
                const int32_t target = Between(m_random, 0, patternCount - 1);
                const PatternSetPatternDesc& t = d.patterns[static_cast<size_t>(target)];
                link.actionIndex = t.actionIndex;
                link.motionIndex = t.motionIndex;
                link.targetPatternIndex = target;
                const int targetFrames = frameCountOf(t.actionIndex, t.motionIndex);
                // Capped at the number of source frames, so that each entry covers at least one
                // frame.
                const int entries = std::min(sourceFrames, Between(m_random, 1, 3));
                for (int e = 0; e < entries; ++e) {
                    PatternSetLinkEntryDesc entry;
                    // Splits the source motion into consecutive ranges. Ten frames and three
                    // entries end at 2, 5 and 9. The last entry is set to the final frame
                    // explicitly, so no frame is left without an entry.
                    entry.lastSourceFrame =
                        e == entries - 1 ? sourceFrames - 1 : (e + 1) * sourceFrames / entries - 1;
                    entry.switchFrame = entry.lastSourceFrame;
                    entry.targetFrame = Between(m_random, 0, targetFrames - 1);
                    entry.xOffset = Between(m_random, -16, 16);
                    entry.yOffset = Between(m_random, -8, 0);
                    link.entries.push_back(entry);
                }
                // The condition depends on where the link leads: going to a damage pattern needs a
                // hit.
                if (isKind(t.actionIndex, "Damage")) link.eventTermsAttr = kLinkTermsDamage;
                ownInfo.push_back(j);
            }
            link.orEventTerms = static_cast<uint8_t>(Between(m_random, 0, 3));
            // Testing for 0 first keeps the damage terms of the branch above from being
            // overwritten.
            if (link.eventTermsAttr == 0 && Chance(m_random, 15)) {
                link.eventTermsAttr = kLinkTermsAtOnceOnAttack;
            }
            // Sets exactly one of the 32 bits; the shift stays below 32, beyond which it would be
            // undefined.
            link.eventTriggerBits = 0x80000000u >> Between(m_random, 0, 31);
            if (Chance(m_random, 10)) link.addOption = kLinkAddKnockBack;
            p.links.push_back(std::move(link));
        }
    }
    if (!routes) {
        m_patternSets[name] = std::move(d);
        return;
    }

    std::vector<int32_t> attackActions;
    std::vector<int32_t> avoidActions;
    for (int32_t a = 0; a < actionCount; ++a) {
        if (isKind(a, "Attack")) attackActions.push_back(a);
        if (isKind(a, "Avoid")) avoidActions.push_back(a);
    }
    // The list must not be empty, as the range would then run from 0 to -1. Attack lists are used
    // without a check, while the avoid list is tested before use.
    const auto pick = [this](const std::vector<int32_t>& from) {
        return from[static_cast<size_t>(Between(m_random, 0, static_cast<int>(from.size()) - 1))];
    };
    // The standing and walking patterns are where a fighter plans its attacks and avoids.
    for (const int32_t i : movePatterns) {
        PatternSetPatternDesc& p = d.patterns[static_cast<size_t>(i)];
        const int attackRoutes = Between(m_random, 2, 5);
        for (int k = 0; k < attackRoutes; ++k) {
            PatternSetAttackRouteDesc route;
            route.attr = Chance(m_random, 25) ? kAttackRouteAttrMirrored : 0;
            route.cycleToAttack = Between(m_random, 10, 60);
            route.actionIndex = pick(attackActions);
            route.motionIndex = Between(
                m_random, 0, static_cast<int>(actionOf(route.actionIndex).motions.size()) - 1);
            const int frames = frameCountOf(route.actionIndex, route.motionIndex);
            route.attackMotionFrameIndex = Between(m_random, 0, frames - 1);
            // Limited so that the active stretch ends inside the motion: with 8 frames and a first
            // frame of 5, the count is 1 to 3.
            route.attackMotionFrameCount =
                Between(m_random, 1, frames - route.attackMotionFrameIndex);
            route.xOffset = Between(m_random, 20, 90);
            route.xRangeFrom = Between(m_random, 20, 80);
            // Adding at least 30 to the start keeps the range in order and never empty.
            route.xRangeTo = route.xRangeFrom + Between(m_random, 30, 160);
            route.attackPatternIndex = pick(attackPatterns);
            // The walk starts at the pattern that owns the route, so its first link is one of that
            // pattern's own links.
            for (const auto& [link, entry] : WalkRoute(m_random, d, i, Between(m_random, 1, 3)))
                route.routeLinks.push_back({link, entry, 0});
            p.attackRoutes.push_back(std::move(route));
        }
        // Never more than the number of routes just added, so this count stays within the list.
        p.exAttackRouteCount = Between(m_random, 0, attackRoutes);
        p.secondOrder.resize(static_cast<size_t>(attackRoutes));
        // A shuffled list of 0 to n - 1 names each route exactly once; three routes may give 2, 0,
        // 1.
        std::iota(p.secondOrder.begin(), p.secondOrder.end(), 0);
        std::shuffle(p.secondOrder.begin(), p.secondOrder.end(), m_random);

        const int avoidRoutes = avoidActions.empty() ? 0 : Between(m_random, 1, 3);
        for (int k = 0; k < avoidRoutes; ++k) {
            PatternSetAvoidRouteDesc route;
            route.cycleToAvoid = Between(m_random, 5, 30);
            route.actionIndex = pick(avoidActions);
            route.motionIndex = Between(
                m_random, 0, static_cast<int>(actionOf(route.actionIndex).motions.size()) - 1);
            route.xRangeFrom = Between(m_random, 0, 40);
            route.xRangeTo = route.xRangeFrom + Between(m_random, 40, 120);
            for (const auto& [link, entry] : WalkRoute(m_random, d, i, Between(m_random, 1, 2)))
                route.routeLinks.push_back({link, entry, 0});
            p.avoidRoutes.push_back(std::move(route));
        }
    }

    // Made routes: combos a fighter joins from a walking pattern through one of its links.
    for (int k = 0; k < 8; ++k) {
        const int32_t from = pick(movePatterns);
        PatternSetPatternDesc& p = d.patterns[static_cast<size_t>(from)];
        const int32_t link = Between(m_random, 0, static_cast<int>(p.links.size()) - 1);
        // The joining link is stored with the walking pattern, not in the route, so the route's
        // own walk begins at the pattern this link leads to.
        const int32_t start = InfoOf(p, static_cast<size_t>(link)).targetPatternIndex;
        PatternSetMadeAttackRouteDesc made;
        made.cycleToAttack = Between(m_random, 20, 90);
        made.attackPatternIndex = pick(attackPatterns);
        const PatternSetPatternDesc& attackPattern =
            d.patterns[static_cast<size_t>(made.attackPatternIndex)];
        // The frame is chosen within the motion that the attack pattern plays, as the made route
        // names only the pattern.
        made.attackMotionFrameIndex = Between(
            m_random, 0, frameCountOf(attackPattern.actionIndex, attackPattern.motionIndex) - 1);
        made.xRangeFrom = Between(m_random, 20, 60);
        made.xRangeTo = made.xRangeFrom + Between(m_random, 40, 140);
        for (const auto& [l, e] : WalkRoute(m_random, d, start, Between(m_random, 1, 2)))
            made.routeLinks.push_back({0, l, e, 0});
        // Taken before the push, so it is the position the new route is about to get. Several made
        // routes may join from the same pattern.
        const int32_t index = static_cast<int32_t>(d.madeAttackRoutes.size());
        d.madeAttackRoutes.push_back(std::move(made));
        p.madeRouteLinks.push_back({index, link, 0});
    }
    m_patternSets[name] = std::move(d);
}

namespace {

// What a map's event patterns may name: the codes of the pattern sets it loads with.
struct CodeRange {
    uint32_t code;
    int patternCount;
};

// Sizes of one generated map. A count of 0 leaves that kind out, and objTypes 0 also skips the
// companion files. Groups span four objects, so a map with groups needs at least four; triggers
// pick from the placements and objects, so they need both.
struct MapSpec {
    const char* name;
    std::vector<std::string> sheets;  // the map's own sheet list
    int width;
    int height;
    int lands;  // land lines, each with a wall, a cliff point or a hole now and then
    int areas;
    int objects;
    int groups;
    int pointLists;
    int routes;  // the companions; none for maps loaded without object types
    int placements;
    int triggers;
    int objTypes;  // the list the placements index
    uint32_t groupFlags;
};

}  // namespace

// Writes each map, followed by its companions if it has object types, and finally the two type
// lists. Indices are drawn from the ranges of what was really generated, so references between
// records point at existing entries. It needs m_actions and m_patternSets to be complete; a
// missing pattern set name makes at() throw.
bool GeneratedPack::WriteMaps(std::string* error) {
    std::vector<CodeRange> commonCodes, menuCodes, gameCodes;
    for (const char* n : kCommonPatternNames) {
        commonCodes.push_back({m_patternSets.at(n).patternCode,
                               static_cast<int>(m_patternSets.at(n).patterns.size())});
    }
    for (const char* n : kMenuPatternNames) {
        menuCodes.push_back({m_patternSets.at(n).patternCode,
                             static_cast<int>(m_patternSets.at(n).patterns.size())});
    }
    for (const char* n : kGamePatternNames) {
        gameCodes.push_back({m_patternSets.at(n).patternCode,
                             static_cast<int>(m_patternSets.at(n).patterns.size())});
    }

    // Used both for the maps' placements and for the lists written at the end, which keeps each
    // placement's type index inside its list.
    constexpr int kStageObjTypes = 24;
    constexpr int kMenuObjTypes = 12;
    const std::vector<std::string> stageSheets = {"M1", "M3", "X", "B", "D", "In", "Number"};
    const std::vector<std::string> menuSheets = {"Title", "MI", "A", "MapIcon", "X", "Text"};
    const MapSpec specs[] = {
        {"Stage01", stageSheets, 9600, 1440, 160, 360, 450, 24, 12, 40, 140, 90, kStageObjTypes,
         kGroupTrain | kGroupTrainToLeft},
        {"BGMap", {"M1", "M3"}, 4800, 1440, 0, 0, 60, 4, 0, 0, 0, 0, 0, kGroupEmblem},
        {"StageResult",
         {"In", "Number", "X"},
         1280,
         960,
         0,
         0,
         80,
         12,
         0,
         0,
         0,
         0,
         0,
         kGroupResultBoard | kGroupResultCleared},
        {"MainMenu", menuSheets, 2560, 960, 12, 20, 160, 8, 4, 4, 24, 16, kMenuObjTypes, 0},
        {"SelectStage", menuSheets, 3840, 960, 12, 30, 140, 8, 4, 4, 24, 16, kMenuObjTypes, 0},
        {"SelectMap", menuSheets, 2560, 960, 12, 20, 120, 8, 4, 4, 20, 12, kMenuObjTypes, 0},
    };

    for (const MapSpec& spec : specs) {
        const bool menu =
            std::string(spec.name).rfind("Select", 0) == 0 || std::string(spec.name) == "MainMenu";
        std::vector<CodeRange> codes = commonCodes;
        // The menu maps may use the menu's pattern sets and the others the game's, each in
        // addition to the common ones.
        const std::vector<CodeRange>& own = menu ? menuCodes : gameCodes;
        codes.insert(codes.end(), own.begin(), own.end());

        MapFileDesc d;
        d.sheetNames = spec.sheets;
        // Every loaded action of the listed sheets, as the content compiler lists them.
        std::vector<const ActionFileDesc*> actions;
        for (const auto& [name, action] : m_actions) {
            const auto at = std::find(spec.sheets.begin(), spec.sheets.end(), action.sheetName);
            if (at == spec.sheets.end()) continue;
            // actionNames and actions grow side by side, so one index serves for the name stored
            // in the file and for the motions looked up below.
            d.actionNames.push_back({name, static_cast<int32_t>(at - spec.sheets.begin()), 0});
            actions.push_back(&action);
        }
        d.width = spec.width;
        d.height = spec.height;

        // Ground: a chain of land lines across the map, walls at its steps, cliff points at its
        // edges and holes in it.
        const int step = spec.lands > 0 ? spec.width / spec.lands : 0;
        // The ground starts three quarters of the way down and wanders by up to 40 per line. In a
        // map 1440 high it starts at 1080 and is held between 480 and 1400.
        int y = spec.height * 3 / 4;
        for (int i = 0; i < spec.lands; ++i) {
            MapAttrDesc land;
            land.id = kMapAttrLand;
            land.x1 = i * step;
            land.y1 = y;
            land.x2 = (i + 1) * step;
            // The new height ends this line and begins the next one, so neighbouring lines meet
            // without a gap.
            y = std::clamp(y + Between(m_random, -40, 40), spec.height / 3, spec.height - 40);
            land.y2 = y;
            // Neighbours are named by their index in d.attrs, which equals the land number only
            // because the lands are added before anything else; -1 marks the ends of the chain.
            land.link0 = i > 0 ? i - 1 : -1;
            land.link1 = i + 1 < spec.lands ? i + 1 : -1;
            d.attrs.push_back(land);
        }
        for (int i = 0; i < spec.lands; i += 4) {
            MapAttrDesc extra;
            // This refers into the vector that the loop appends to. The push has to remain the
            // last statement, since it may move the elements.
            const MapAttrDesc& land = d.attrs[static_cast<size_t>(i)];
            // The kinds take turns on every fourth line: a wall at 0, a cliff point at 4, a hole
            // at 8 and a wall again at 12.
            extra.id = i % 12 == 0 ? kMapAttrWall : i % 12 == 4 ? kMapAttrCliff : kMapAttrHole;
            extra.x1 = land.x2;
            extra.y1 = land.y2 - (extra.id == kMapAttrWall ? 160 : 0);
            // Only a hole has a width, one third of a land line: 20 where the lines are 60 long.
            // Walls and cliff points stand at a single x.
            extra.x2 = extra.id == kMapAttrHole ? land.x2 + step / 3 : land.x2;
            extra.y2 = land.y2;
            extra.link0 = i;
            d.attrs.push_back(extra);
        }
        // Areas: a strip of rooms along the ground, each joined to its neighbours and to the
        // rooms above and below it.
        constexpr int kAreaLayers = 3;
        // At least 1, as the loop divides by it and a map with one or two areas would give 0.
        const int perLayer = std::max(1, spec.areas / kAreaLayers);
        for (int i = 0; i < spec.areas; ++i) {
            MapAreaDesc a;
            const int layer = i / perLayer;
            const int column = i % perLayer;
            const int w = spec.width / perLayer;
            a.level = layer;
            a.x1 = column * w;
            a.x2 = a.x1 + w;
            // The height is cut into one band more than there are layers, which leaves room for a
            // remainder. With 20 areas and 6 to a layer, areas 18 and 19 fall into layer 3, whose
            // band begins at y = 0. In a map 1440 high a band is 360, and layer 0 runs from 1080
            // to 1440.
            a.y1 = spec.height - (layer + 1) * spec.height / (kAreaLayers + 1);
            a.y2 = a.y1 + spec.height / (kAreaLayers + 1);
            if (i % 17 == 0) a.attr |= kAreaAttrMarked;
            if (i % 29 == 0) a.attr |= kAreaAttrNoGoal;
            // Left, right, below and above, by index; numbers outside the list become -1. With 360
            // areas, 120 to a layer, area 0 gets -1, 1, -1 and 120.
            const int candidates[4] = {i - 1, i + 1, i - perLayer, i + perLayer};
            for (int k = 0; k < 4; ++k) {
                const int c = candidates[k];
                a.links[static_cast<size_t>(k)] = c >= 0 && c < spec.areas ? c : -1;
            }
            d.areas.push_back(a);
        }
        // Objects: scenery, props and switches, some changing motion or starting a pattern.
        const int actionCount = static_cast<int>(actions.size());
        for (int i = 0; i < spec.objects; ++i) {
            MapObjDesc o;
            o.actionIndex = Between(m_random, 0, actionCount - 1);
            const ActionFileDesc& action = *actions[static_cast<size_t>(o.actionIndex)];
            o.motionIndex = Between(m_random, 0, static_cast<int>(action.motions.size()) - 1);
            o.x = Between(m_random, 0, spec.width);
            o.y = Between(m_random, spec.height / 4, spec.height);
            o.level = static_cast<int8_t>(Between(m_random, -10, 10));
            // Maps with neither routes nor ground, here BGMap and StageResult, scroll at 10 to 60%
            // of full speed; the others move with the map at 100.
            o.scrollPercent = spec.routes == 0 && spec.lands == 0 ? Between(m_random, 10, 60) : 100;
            o.flipX = Chance(m_random, 30) ? -1.0f : 1.0f;
            const int motions = Chance(m_random, 25) ? Between(m_random, 1, 3) : 0;
            for (int k = 0; k < motions; ++k) {
                MapObjPatternMotionDesc m;
                m.actionIndex = Between(m_random, 0, actionCount - 1);
                const ActionFileDesc& a = *actions[static_cast<size_t>(m.actionIndex)];
                m.motionIndex = Between(m_random, 0, static_cast<int>(a.motions.size()) - 1);
                m.startFrame = Between(
                    m_random, 0,
                    static_cast<int>(a.motions[static_cast<size_t>(m.motionIndex)].frames.size()) -
                        1);
                o.patternMotions.push_back(m);
            }
            if (Chance(m_random, 20)) {
                const CodeRange& c =
                    codes[static_cast<size_t>(Between(m_random, 0, int(codes.size()) - 1))];
                // Code and pattern number come from the same CodeRange, so the number always
                // exists in the set it names.
                o.eventPatterns.push_back({c.code, Between(m_random, 0, c.patternCount - 1),
                                           Between(m_random, -20, 20), 0, 0});
            }
            d.objects.push_back(std::move(o));
        }
        for (int i = 0; i < spec.groups; ++i) {
            MapGroupDesc g;
            g.flags = i % 3 == 0 ? spec.groupFlags : 0;
            // A group is four consecutive objects. With 450 objects the first is at most 446, so
            // the last is at most 449.
            g.firstObject = Between(m_random, 0, spec.objects - 4);
            g.lastObject = g.firstObject + 3;
            g.speed = Between(m_random, 1, 6);
            g.cycle = Between(m_random, 60, 600);
            d.groups.push_back(g);
        }
        for (int i = 0; i < spec.pointLists; ++i) {
            MapPointListDesc list;
            const int points = Between(m_random, 4, 10);
            for (int k = 0; k < points; ++k) {
                list.points.push_back(
                    {Between(m_random, 0, spec.width), Between(m_random, 0, spec.height)});
            }
            d.pointLists.push_back(std::move(list));
        }
        if (!WriteFile(std::string(spec.name) + ".xmm", WriteMapFile(d), error)) return false;
        // Maps without object types are complete with the file just written and get no companions.
        if (spec.objTypes == 0) continue;

        MapRouteFileDesc routes;
        for (int i = 0; i < spec.routes; ++i) {
            MapRouteDesc route;
            const int spots = Between(m_random, 2, 8);
            // Up to 8 spots follow, each at most 100 further on, so starting 800 before the right
            // edge keeps the whole route on the map.
            int x = Between(m_random, 0, spec.width - 800);
            for (int k = 0; k < spots; ++k) {
                x += Between(m_random, 40, 100);
                route.spots.push_back({x, Between(m_random, spec.height / 3, spec.height - 40)});
            }
            routes.routes.push_back(std::move(route));
        }
        MapPlacementFileDesc placements;
        for (int i = 0; i < spec.placements; ++i) {
            MapPlacementDesc p;
            // The first placement alone takes type 0, which is the hero in the stage's list, so
            // the stage has exactly one.
            p.objTypeIndex = i == 0 ? 0 : Between(m_random, 1, spec.objTypes - 1);
            p.x = Between(m_random, 0, spec.width);
            p.y = Between(m_random, spec.height / 3, spec.height - 40);
            if (spec.routes > 0 && Chance(m_random, 50)) {
                p.linkedRoute = Between(m_random, 0, spec.routes - 1);
                // The start spot is drawn from the linked route's own spots, whose number varies
                // from 2 to 8.
                p.startSpot =
                    Between(m_random, 0,
                            static_cast<int>(
                                routes.routes[static_cast<size_t>(p.linkedRoute)].spots.size()) -
                                1);
            }
            placements.placements.push_back(p);
        }
        MapTriggerFileDesc triggers;
        for (int i = 0; i < spec.triggers; ++i) {
            MapTriggerDesc t;
            // Options follow the trigger's number: every fourth is one-shot and every seventh a
            // gate, so 0, 28 and 56 are both.
            t.attr = kTriggerAttrPosInZone | (i % 4 == 0 ? kTriggerAttrOneShot : 0) |
                     (i % 7 == 0 ? kTriggerAttrGate : 0);
            t.centerX = Between(m_random, 0, spec.width);
            t.centerY = Between(m_random, 0, spec.height);
            t.width = Between(m_random, 40, 400);
            t.height = Between(m_random, 40, 400);
            t.subjectIndex =
                i % 3 == 0 ? kTriggerSubjectHero : Between(m_random, 0, spec.placements - 1);
            // -1 stands for no target. The three kinds of target are drawn independently, so a
            // trigger may have several or none.
            t.objectIndex = Chance(m_random, 50) ? Between(m_random, 0, spec.placements - 1) : -1;
            t.objectMapObjIndex =
                Chance(m_random, 40) ? Between(m_random, 0, spec.objects - 1) : -1;
            t.objectTriggerIndex =
                Chance(m_random, 20) ? Between(m_random, 0, spec.triggers - 1) : -1;
            triggers.triggers.push_back(t);
        }
        const std::string base = spec.name;
        // The chain stops at the first failure, so error keeps the message of the file that
        // failed.
        if (!WriteFile(base + ".xor", WriteMapRouteFile(routes), error) ||
            !WriteFile(base + ".xom", WriteMapPlacementFile(placements), error) ||
            !WriteFile(base + ".xtg", WriteMapTriggerFile(triggers), error)) {
            return false;
        }
    }

    // Object types: the hero first, then enemies of both fighter sets and interface objects
    // (stage), or menu characters (menu).
    const auto writeTypes = [&](const char* file, int count, bool stage) {
        ObjectTypeListDesc list;
        for (int i = 0; i < count; ++i) {
            ObjectTypeDesc t;
            if (stage) {
                // In the stage's list, type 0 is the hero, 1 to 15 are enemies that alternate
                // between the sets B (odd) and D (even), and 16 to 23 are interface objects.
                t.type = i == 0 ? kObjTypeHero : i < 16 ? kObjTypeEnemy : kObjTypeInterface;
                t.patternCode =
                    m_patternSets.at(i == 0   ? "X"
                                     : i < 16 ? (i % 2 ? "B" : "D")
                                              : "In_MoveTo")
                        .patternCode;
            } else {
                t.type = kObjTypeMenu;
                t.patternCode = m_patternSets.at(i % 2 ? "MA" : "MI_TV").patternCode;
            }
            t.hitPoint = Between(m_random, 20, 200);
            t.npcImageIndex = i % 4;
            list.types.push_back(t);
        }
        return WriteFile(file, WriteObjectTypeListFile(list), error);
    };
    return writeTypes(kStageObjTypeFileName, kStageObjTypes, true) &&
           writeTypes(kMenuObjTypeFileName, kMenuObjTypes, false);
}

// Stops at the first failure with the reason in error, leaving the files written so far in the
// directory. The order of the stages is fixed by what each one looks up in the results of those
// before it.
bool GeneratedPack::Write(std::string* error) {
    if (m_dir.empty()) {
        *error = "cannot create a temporary directory";
        return false;
    }
    for (const SheetSpec& s : kSheets) {
        if (!WriteSheet(s.name, s.textureCount, s.textureSize, s.frameCount, s.style, error)) {
            return false;
        }
    }
    // The three name lists are separate arrays, and a span over each lets one loop handle them
    // all. Actions are made for every name first and written in a second loop.
    for (const auto names : {std::span<const char* const>(kCommonActionNames),
                             std::span<const char* const>(kMenuActionNames),
                             std::span<const char* const>(kGameActionNames)}) {
        for (const char* name : names)
            MakeAction(name);
    }
    for (const auto& [name, action] : m_actions) {
        if (!WriteFile(name + ".act", WriteActionFile(action), error)) return false;
    }
    uint32_t code = 1000;
    for (const PatternSetSpec& s : kPatternSets) {
        // Each set takes the next code before it is written, and keeps it in m_patternSets, where
        // WriteMaps finds it.
        MakePatternSet(s.name, code++, s.sheet, s.actions, s.patternCount, s.routes);
        if (!WriteFile(std::string(s.name) + ".pts", WritePatternSetFile(m_patternSets.at(s.name)),
                       error)) {
            return false;
        }
    }
    return WriteMaps(error);
}
