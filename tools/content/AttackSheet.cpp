/*
 * Draws a picture of a fighter's attack routes against a target, one row per route, and offers it
 * as a command. ReadFighterFiles loads a pattern set together with the actions, sheet and texture
 * pages it names. Draw first turns each route into a Row of placed frames and picks the one that
 * reaches farthest, then measures the rows, and finally paints them onto a canvas of that size.
 * The measuring and painting passes must agree on panel widths, margins and label heights. Loading
 * and drawing report problems by exception, which RunAttackSheetCommand turns into an exit code.
 */
#include "content/AttackSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "content/ContactSheet.h"
#include "content/art/AtlasPacker.h"
#include "content/art/BitmapFont.h"
#include "content/art/PngReader.h"
#include "content/art/PngWriter.h"
#include "format/ByteReader.h"
#include "resource/AttackRouteAttr.h"

namespace content {
namespace {

namespace fs = std::filesystem;

constexpr Rgba kBackground{46, 48, 58, 255};
constexpr Rgba kLabel{235, 236, 240, 255};
constexpr Rgba kDim{150, 154, 168, 255};
constexpr Rgba kGround{110, 114, 128, 255};
constexpr int kMargin = 8;
constexpr int kLabelScale = 2;
// The 6 extra pixels leave space below the text. A row reserves this height twice, for its title
// and for the labels over its panels.
constexpr int kLabelHeight = BitmapFont::kGlyphHeight * kLabelScale + 6;

// Rounds down for negative values too, where a plain cast would round toward zero: -0.5 gives -1,
// not 0.
int Floor(float v) {
    return static_cast<int>(std::floor(v));
}

// Rounds to the nearest whole number, halves away from zero: 12.5 gives "13" and -12.5 gives
// "-13".
std::string Str(float v) {
    return std::to_string(static_cast<int>(std::lround(v)));
}

// Gives null when either index is out of range, so callers must check. The pointer refers into f
// and is valid as long as f is.
const MotionDesc* MotionOf(const FighterFiles& f, int action, int motion) {
    if (action < 0 || action >= static_cast<int>(f.actions.size())) return nullptr;
    const ActionFileDesc& a = f.actions[static_cast<size_t>(action)];
    if (motion < 0 || motion >= static_cast<int>(a.motions.size())) return nullptr;
    return &a.motions[static_cast<size_t>(motion)];
}

// Gives null for a frame index outside the sheet, including negative ones.
const FrameSheetFrameDesc* FrameOf(const FighterFiles& f, const MotionFrameDesc& mf) {
    if (mf.frameIndex < 0 || mf.frameIndex >= static_cast<int>(f.sheet.frames.size()))
        return nullptr;
    return &f.sheet.frames[static_cast<size_t>(mf.frameIndex)];
}

// The map x range a frame's image covers with its origin at x.
std::pair<float, float> ImageSpan(const FrameSheetFrameDesc& f, float x, bool mirrored) {
    // Mirroring flips the image around its origin. With origin 5, width 20 and x 100, the span is
    // 95 to 115 plain and 85 to 105 mirrored.
    const float ox = f.frameInfo[0];
    return mirrored ? std::pair{x + ox - f.width, x + ox} : std::pair{x - ox, x - ox + f.width};
}

// One judged frame of a route, placed where the route puts it.
struct Placed {
    // Points into the attacker's sheet, so a Placed must not outlive the files given to Draw.
    const FrameSheetFrameDesc* frame = nullptr;
    int index = 0;  // in the attack motion
    float x = 0;
    float y = 0;
};

// When no frame could be placed, best stays -1 and reach 0, and the row is drawn without a hit
// picture.
struct Row {
    std::string title;
    std::vector<Placed> frames;
    bool mirrored = false;
    int best = -1;  // the frame reaching farthest, into frames
    float reach = 0;
    int width = 0;
    int height = 0;
};

}  // namespace

// Finds the x at which the target's origin stands when its body just touches the far edge of the
// blow. The target faces the attacker, so its front edge, body[2], is the near one on both sides.
// With an attack box from 0 to 12, x 0 and a body from -6 to 8, the result is 12 + 8 = 20;
// mirrored, it is -12 - 8 = -20.
float AttackSheet::ReachDistance(const FrameSheetFrameDesc& frame, float x, bool mirrored,
                                 const FrameSheetFrameDesc& target) {
    const float* a = &frame.frameInfo[2];
    // Mirroring negates the edges and swaps them, so a1 remains the left one. The sign of their
    // sum below tells which side of x 0 the middle of the box lies on.
    const float a1 = mirrored ? x - a[2] : x + a[0];
    const float a2 = mirrored ? x - a[0] : x + a[2];
    const float* body = &target.frameInfo[10];
    // On the side the blow goes to, facing the attacker: its near body edge on the far edge.
    return a1 + a2 >= 0 ? a2 + body[2] : a1 - body[2];
}

Canvas AttackSheet::Draw(const FighterFiles& attacker, const FighterFiles& target,
                         const Options& options) {
    // Draw can be called without the command's range check, so a scale below 1 is raised to 1
    // here.
    const int scale = std::max(1, options.scale);
    if (attacker.set.patterns.empty() || target.set.patterns.empty()) {
        throw std::runtime_error("a pattern set without patterns");
    }
    const PatternSetPatternDesc& targetStand = target.set.patterns[0];
    const MotionDesc* standMotion =
        MotionOf(target, targetStand.actionIndex, targetStand.motionIndex);
    // The order matters: the motion is checked for null and for having frames before its first
    // frame is used.
    if (!standMotion || standMotion->frames.empty() || !FrameOf(target, standMotion->frames[0])) {
        throw std::runtime_error("the target's pattern 0 has no frame to stand in");
    }
    const FrameSheetFrameDesc& body = *FrameOf(target, standMotion->frames[0]);

    // The routes are taken from the attacker's pattern 0, the counterpart of the pattern the
    // target stands in.
    const PatternSetPatternDesc& stand = attacker.set.patterns[0];
    std::vector<Row> rows;
    for (const PatternSetAttackRouteDesc& route : stand.attackRoutes) {
        const MotionDesc* m = MotionOf(attacker, route.actionIndex, route.motionIndex);
        if (!m) throw std::runtime_error("an attack route names a motion that is not loaded");
        Row row;
        row.mirrored = (route.attr & kAttackRouteAttrMirrored) != 0;
        // The conditional makes a temporary string, which the const reference keeps alive until
        // the end of this loop pass. An attack pattern index out of range shows as "?" and does
        // not stop the drawing.
        const std::string& name =
            route.attackPatternIndex >= 0 &&
                    route.attackPatternIndex < static_cast<int>(attacker.set.patterns.size())
                ? attacker.set.patterns[static_cast<size_t>(route.attackPatternIndex)].name
                : std::string("?");
        const int first = route.attackMotionFrameIndex;
        const int count = route.attackMotionFrameCount;
        // The last frame is included in the title, so first 3 and count 2 read "3-4". This is the
        // range the route asks for, even if the motion ends earlier.
        row.title = name + "  STEPS " + std::to_string(route.routeLinks.size()) + "  CYCLE " +
                    std::to_string(route.cycleToAttack) + "  X " + std::to_string(route.xOffset) +
                    "  FRAMES " + std::to_string(first) + "-" + std::to_string(first + count - 1);
        for (int k = 0; k < count; ++k) {
            const int f = first + k;
            // The first pass tests first itself, so m->frames[first] below is in range whenever it
            // is reached.
            if (f < 0 || f >= static_cast<int>(m->frames.size())) break;
            const MotionFrameDesc& mf = m->frames[static_cast<size_t>(f)];
            const FrameSheetFrameDesc* frame = FrameOf(attacker, mf);
            // A skipped frame leaves no gap in row.frames, which is why Placed keeps its own index
            // in the motion.
            if (!frame) continue;
            // The route's offset is the position of its first judged frame, so later frames add
            // their movement since then. With an xOffset of 40 and frame offsets 10 and then 16,
            // the second frame is at 46, or at 34 when mirrored. The y movement is not mirrored.
            const float dx =
                static_cast<float>(mf.offsetX - m->frames[static_cast<size_t>(first)].offsetX);
            const float dy =
                static_cast<float>(mf.offsetY - m->frames[static_cast<size_t>(first)].offsetY);
            Placed p{frame, f, static_cast<float>(route.xOffset) + (row.mirrored ? -dx : dx),
                     static_cast<float>(route.yOffset) + dy};
            const float reach = ReachDistance(*frame, p.x, row.mirrored, body);
            // Distances compare by size because mirrored blows reach toward negative x. On a tie
            // the earlier frame stays, and the first frame is taken even at reach 0.
            if (row.best < 0 || std::fabs(reach) > std::fabs(row.reach)) {
                row.best = static_cast<int>(row.frames.size());
                row.reach = reach;
            }
            row.frames.push_back(p);
        }
        row.title += "  REACH " + Str(row.reach);
        rows.push_back(std::move(row));
    }

    // Sizes: each judged frame in a panel of its own, then the hit.
    const auto panelWidth = [scale](const FrameSheetFrameDesc& f) {
        return Floor(f.width) * scale + 2 * kMargin;
    };
    int canvasWidth = 0;
    int canvasHeight = ContactSheet::kHeaderHeight;
    // The area of a hit picture in map units, with y 0 as the ground and negative y above it.
    struct HitBox {
        float x1, x2, y1, y2;
    };
    std::vector<HitBox> hits;
    for (Row& row : rows) {
        int w = 0;
        int h = 0;
        for (const Placed& p : row.frames) {
            w += panelWidth(*p.frame);
            h = std::max(h, Floor(p.frame->height) * scale);
        }
        HitBox box{0, 0, 0, 0};
        if (row.best >= 0) {
            const Placed& p = row.frames[static_cast<size_t>(row.best)];
            const auto [a1, a2] = ImageSpan(*p.frame, p.x, row.mirrored);
            // The target is mirrored when it stands at x 0 or to the right, so that it faces the
            // attacker. The drawing pass uses the same condition; change both together, or the
            // image leaves its box.
            const auto [b1, b2] = ImageSpan(body, row.reach, row.reach >= 0);
            // The box encloses both images with 4 map units to spare on each side. The target's
            // origin is at y 0, while the attacker's frame is shifted by p.y.
            box = {std::min(a1, b1) - 4, std::max(a2, b2) + 4,
                   std::min(p.y - p.frame->frameInfo[1], -body.frameInfo[1]) - 4,
                   std::max(p.y - p.frame->frameInfo[1] + p.frame->height,
                            -body.frameInfo[1] + body.height) +
                       4};
            w += Floor(box.x2 - box.x1) * scale + 2 * kMargin;
            h = std::max(h, Floor(box.y2 - box.y1) * scale);
        }
        // Pushed for rows without a hit as well, so that hits[r] belongs to rows[r].
        hits.push_back(box);
        row.width = w + 2 * kMargin;
        row.height = h + kLabelHeight * 2 + 2 * kMargin;
        canvasWidth = std::max(
            {canvasWidth, row.width, BitmapFont::TextWidth(row.title, kLabelScale) + 2 * kMargin});
        canvasHeight += row.height;
    }
    const std::string title = attacker.set.sheetName + " ATTACKS ON " + target.set.sheetName +
                              ": " + std::to_string(rows.size()) + " ROUTES FROM " + stand.name;
    canvasWidth = std::max(canvasWidth, BitmapFont::TextWidth(title, kLabelScale) + 2 * kMargin);
    // Without routes the height would be just the header, so at least one pixel row is added below
    // it.
    Canvas out(canvasWidth, std::max(canvasHeight, ContactSheet::kHeaderHeight + 1), kBackground);
    BitmapFont::Draw(out, kMargin, kMargin, title, kLabel, kLabelScale);

    int y = ContactSheet::kHeaderHeight;
    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        BitmapFont::Draw(out, kMargin, y + kMargin / 2, row.title, kLabel, kLabelScale);
        int x = kMargin;
        const int top = y + kLabelHeight + kMargin;
        for (const Placed& p : row.frames) {
            BitmapFont::Draw(out, x + kMargin, top, "F" + std::to_string(p.index), kDim,
                             kLabelScale);
            // The origin is placed so that the image's left edge falls on the panel's margin.
            // Panels show the frame as it is in the sheet; mirroring appears in the hit picture
            // alone.
            const int originX = x + kMargin + Floor(p.frame->frameInfo[0]) * scale;
            const int originY = top + kLabelHeight + Floor(p.frame->frameInfo[1]) * scale;
            ContactSheet::DrawFrameAt(out, *p.frame, attacker.textures, originX, originY, scale,
                                      ContactSheet::FrameStyle{false, true, false});
            x += panelWidth(*p.frame);
        }
        if (row.best >= 0) {
            const HitBox& box = hits[r];
            const Placed& p = row.frames[static_cast<size_t>(row.best)];
            BitmapFont::Draw(out, x + kMargin, top, "HIT AT " + Str(row.reach), kDim, kLabelScale);
            const int left = x + kMargin;
            // Map y 0 lies -box.y1 units below the top of the picture. For a box starting at -44
            // and a scale of 2, that is 88 pixels.
            const int groundY = top + kLabelHeight + Floor(-box.y1) * scale;
            const auto screenX = [&](float mapX) { return left + Floor(mapX - box.x1) * scale; };
            // The ground line is one map unit below y 0, under the feet and not across them.
            out.FillRect(left, groundY + scale, Floor(box.x2 - box.x1) * scale, 1, kGround);
            // The target is drawn before the attacker, so where the images overlap the attacker is
            // on top.
            ContactSheet::DrawFrameAt(out, body, target.textures, screenX(row.reach), groundY,
                                      scale,
                                      ContactSheet::FrameStyle{row.reach >= 0, false, false});
            ContactSheet::DrawFrameAt(out, *p.frame, attacker.textures, screenX(p.x),
                                      groundY + Floor(p.y) * scale, scale,
                                      ContactSheet::FrameStyle{row.mirrored, false, false});
        }
        // Must be the height measured above, since the canvas was sized from the sum of these.
        y += row.height;
    }
    return out;
}

namespace {

// Binary mode keeps the bytes unchanged on platforms that translate line ends. An empty file gives
// an empty vector, which is left to the parser to judge.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot read");
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

}  // namespace

FighterFiles ReadFighterFiles(const std::string& setPath) {
    FighterFiles f;
    // For a bare file name the parent path is empty, and the other files are then looked up in the
    // current directory.
    const fs::path dir = fs::path(setPath).parent_path();
    {
        const std::vector<uint8_t> bytes = ReadBytes(setPath);
        ByteReader r(bytes, setPath);
        if (!ParsePatternSetFile(r, &f.set)) throw std::runtime_error(r.GetError());
    }
    // Actions are stored in the order of the set's name list, because the action indexes in
    // patterns and routes count along it.
    for (const std::string& name : f.set.actionNames) {
        const fs::path path = dir / (name + ".act");
        const std::vector<uint8_t> bytes = ReadBytes(path);
        ByteReader r(bytes, path.string());
        ActionFileDesc action;
        if (!ParseActionFile(r, &action)) throw std::runtime_error(r.GetError());
        f.actions.push_back(std::move(action));
    }
    const fs::path sheetPath = dir / (f.set.sheetName + ".anf");
    const std::vector<uint8_t> bytes = ReadBytes(sheetPath);
    ByteReader r(bytes, sheetPath.string());
    if (!ParseFrameSheetFile(r, &f.sheet)) throw std::runtime_error(r.GetError());
    // Pages are read in number order, so a page's position in textures equals its number.
    for (int t = 0; t < f.sheet.textureCount; ++t)
        f.textures.push_back(ReadPngFile((dir / AtlasPageFileName(f.set.sheetName, t)).string()));
    return f;
}

// Returns 0 on success, 1 when reading, drawing or writing fails and 2 for bad arguments.
int RunAttackSheetCommand(const std::vector<std::string>& args) {
    std::string setPath;
    std::string targetPath;
    std::string outPath;
    AttackSheet::Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        // An option at the very end has no value and matches none of these branches; its leading
        // dash also keeps it from being the set path, so it is reported as unexpected.
        if (args[i] == "-o" && i + 1 < args.size()) {
            outPath = args[++i];
        } else if (args[i] == "--target" && i + 1 < args.size()) {
            targetPath = args[++i];
        } else if (args[i] == "--scale" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            // atoi gives 0 for text that does not start with a number, and the range check then
            // rejects it.
            options.scale = std::atoi(v.c_str());
            if (options.scale < 1 || options.scale > 16) {
                std::fprintf(stderr, "sidestrike-content attacks: bad scale %s (1 to 16)\n",
                             v.c_str());
                return 2;
            }
        } else if (setPath.empty() && !args[i].empty() && args[i][0] != '-') {
            // Taken once: a second plain argument finds setPath filled and is reported as
            // unexpected.
            setPath = args[i];
        } else {
            std::fprintf(stderr, "sidestrike-content attacks: unexpected argument %s\n",
                         args[i].c_str());
            return 2;
        }
    }
    if (setPath.empty() || targetPath.empty() || outPath.empty()) {
        std::fputs(
            "usage: sidestrike-content attacks SET.pts --target TARGET.pts -o FILE.png "
            "[--scale N]\n",
            stderr);
        return 2;
    }
    try {
        const FighterFiles attacker = ReadFighterFiles(setPath);
        const FighterFiles target = ReadFighterFiles(targetPath);
        // Draw finishes before WritePngFile is entered, so a drawing that throws does not touch
        // the output file.
        WritePngFile(AttackSheet::Draw(attacker, target, options), outPath);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sidestrike-content attacks: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace content
