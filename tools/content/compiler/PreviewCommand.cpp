/*
 * Draws maps as annotated diagrams and writes them as PNG files, either one map or several on one
 * sheet. LoadPreviewMap parses the map and the optional files beside it, and LookFinder works out
 * each object's rectangle and picture. Bounds then finds the region to show, and DrawPreview
 * paints it layer by layer on a PreviewCanvas. Bad arguments return 2 before a file is read;
 * failures after that travel as exceptions to the two command functions, which print them and
 * return 1.
 */
#include "content/compiler/PreviewCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "content/art/PngReader.h"
#include "content/art/PngWriter.h"
#include "content/compiler/PreviewCanvas.h"
#include "format/ActionFile.h"
#include "format/ByteReader.h"
#include "format/FrameSheetFile.h"
#include "format/MapFile.h"
#include "format/MapPlacementFile.h"
#include "format/MapRouteFile.h"
#include "format/MapTriggerFile.h"
#include "map/MapAreaAttr.h"
#include "map/MapAttrId.h"
#include "map/ObjInMapAttr.h"
#include "resource/MotionFrameAttr.h"

namespace content {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: sidestrike-content preview MAP.xmm -o FILE.png [--scale S]\n";
constexpr const char* kOverviewUsage =
    "usage: sidestrike-content overview MAP.xmm... -o FILE.png [--width W] [--columns N]\n";
// The overview's default width of one map's picture, and the gap between pictures.
constexpr int kOverviewWidth = 1600;
constexpr int kOverviewGap = 8;
// The longer side of the drawn region when no scale is given, and the most any side may take.
constexpr float kDefaultPixels = 2000;
constexpr float kMaxPixels = 8192;
// How strongly the objects' pictures show under the geometry.
constexpr float kPictureOpacity = 0.8f;

// A failure that ends the command with exit code 1.
struct PreviewError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Nothing means that the file could not be opened; an empty file gives an empty vector and is left
// for the parser to judge. Binary mode keeps line-ending translation from altering the bytes.
std::optional<std::vector<uint8_t>> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Parses one file with its format module; a parse failure ends the command with the parser's
// message ("FILE: offset N: what").
template <class Desc>
Desc ParseOrFail(const fs::path& path, const std::vector<uint8_t>& bytes,
                 bool (*parse)(ByteReader&, Desc*)) {
    ByteReader r(bytes, path.filename().string());
    Desc desc;
    if (!parse(r, &desc)) throw PreviewError(r.GetError());
    return desc;
}

// A file that does not exist counts as an empty description, since a map may have no routes,
// placements or triggers. One that exists but cannot be read or parsed ends the command, unlike
// the actions and sheets in LookFinder.
template <class Desc>
Desc ParseOptional(const fs::path& path, bool (*parse)(ByteReader&, Desc*)) {
    if (!fs::exists(path)) return Desc{};
    const auto bytes = ReadBytes(path);
    if (!bytes) throw PreviewError(path.string() + ": cannot read");
    return ParseOrFail(path, *bytes, parse);
}

// What is known of how a map object looks: its first frame's rectangle in map units and, when
// the texture could be read, where the picture lies on it.
struct ObjectLook {
    // True when rect holds finite numbers. Check it before using rect, which may hold infinities
    // or NaN otherwise.
    bool sized = false;
    bool fitsScreen = false;  // stretched to the screen: its size depends on the screen
    // Taken from the first frame's attributes before the sheet is looked up, so it can be set on
    // an object that has no rectangle.
    bool bar = false;
    PreviewCanvas::Region rect;
    // Borrowed from the texture store in PreviewMap; null when there is no picture, in which case
    // the outline is drawn alone.
    const Canvas* texture = nullptr;
    // The piece of the texture to show, in texture pixels. Filled in together with rect, and left
    // at zero when the object is not sized.
    int sx = 0;
    int sy = 0;
    int sw = 0;
    int sh = 0;
    bool mirrored = false;
};

// Reads the actions, sheets and textures beside the map lazily, once each. Missing or damaged
// ones only cost the objects their rectangles or pictures; the preview is still drawn.
class LookFinder {
public:
    using Textures = std::map<std::string, std::unique_ptr<Canvas>>;

    // The textures go into a store that outlives the finder, since the looks point into it.
    LookFinder(fs::path dir, const MapFileDesc& map, Textures& textures, std::FILE* err)
        : m_dir(std::move(dir)), m_map(map), m_textures(textures), m_err(err) {}

    // Follows the chain from object to action name, motion, first frame, sheet and texture. Each
    // early return hands back what is known so far, so a broken link in the chain costs the object
    // its rectangle or picture but not its place in the list.
    ObjectLook Find(const MapObjDesc& obj) {
        ObjectLook look;
        look.fitsScreen = obj.scaleX > kMapObjFitScale || obj.scaleY > kMapObjFitScale;
        if (obj.actionIndex < 0 || static_cast<size_t>(obj.actionIndex) >= m_map.actionNames.size())
            return look;
        const ActionFileDesc* action = Action(m_map.actionNames[obj.actionIndex].name);
        if (!action || obj.motionIndex < 0 ||
            static_cast<size_t>(obj.motionIndex) >= action->motions.size())
            return look;
        const MotionDesc& motion = action->motions[static_cast<size_t>(obj.motionIndex)];
        if (motion.frames.empty()) return look;
        const MotionFrameDesc& first = motion.frames[0];
        look.bar = (first.attr & kFrameAttrBarGrab) != 0;
        const FrameSheetDesc* sheet = Sheet(action->sheetName);
        // The screen-fit test comes this late so that such an object has its bar flag by now; it
        // still gets no rectangle, because its size is not known here.
        if (!sheet || first.frameIndex < 0 ||
            static_cast<size_t>(first.frameIndex) >= sheet->frames.size() || look.fitsScreen)
            return look;
        const FrameSheetFrameDesc& frame = sheet->frames[static_cast<size_t>(first.frameIndex)];
        // The sign of the scale is dropped, as a negative one would turn the rectangle inside out;
        // mirroring comes from flipX alone.
        const float scaleX = std::fabs(obj.scaleX);
        const float scaleY = std::fabs(obj.scaleY);
        // For a frame 100 wide with its origin at 30 and an object at x 500, scale 1, the plain
        // rectangle runs from 470 to 570. Mirrored, the origin becomes 70 and it runs from 430 to
        // 530.
        look.mirrored = obj.flipX < 0;
        // A mirrored picture keeps its origin on the object's position.
        const float originX = look.mirrored ? frame.width - frame.frameInfo[0] : frame.frameInfo[0];
        look.rect.x1 = static_cast<float>(obj.x) - originX * scaleX;
        look.rect.y1 = static_cast<float>(obj.y) - frame.frameInfo[1] * scaleY;
        look.rect.x2 = look.rect.x1 + frame.width * scaleX;
        look.rect.y2 = look.rect.y1 + frame.height * scaleY;
        // A damaged sheet or map can hold sizes that are no numbers.
        look.sized = std::isfinite(look.rect.x1) && std::isfinite(look.rect.y1) &&
                     std::isfinite(look.rect.x2) && std::isfinite(look.rect.y2);
        // Stopping here also protects Bounds, which takes in the rectangles of sized objects: one
        // infinite edge would spoil the scale of the whole picture.
        if (!look.sized) return look;
        look.texture = Texture(sheet->name, frame.textureIndex);
        // Pixels on the texture; anything outside it is skipped when drawing.
        const auto texel = [](float v) {
            // Clamped before the cast, because converting a float outside the range of int is
            // undefined. A size that is no number becomes 0, and Picture draws nothing for it.
            return std::isfinite(v) ? static_cast<int>(std::clamp(v, -65536.0f, 65536.0f)) : 0;
        };
        look.sx = texel(frame.rectX);
        look.sy = texel(frame.rectY);
        look.sw = texel(frame.width);
        look.sh = texel(frame.height);
        return look;
    }

private:
    // Looks a file up in the cache and parses it on first use. A failure is cached as null too, so
    // many objects sharing one damaged file cause one warning. The returned pointer stays valid
    // while the cache grows, since the map owns each description through a unique_ptr.
    template <class Desc>
    const Desc* Load(std::map<std::string, std::unique_ptr<Desc>>& cache, const std::string& file,
                     bool (*parse)(ByteReader&, Desc*)) {
        auto it = cache.find(file);
        if (it != cache.end()) return it->second.get();
        std::unique_ptr<Desc> desc;
        const fs::path path = m_dir / file;
        // A file that cannot be opened is passed over without a message; a parse failure is
        // reported below.
        if (const auto bytes = ReadBytes(path)) {
            try {
                desc = std::make_unique<Desc>(ParseOrFail(path, *bytes, parse));
            } catch (const PreviewError& e) {
                std::fprintf(m_err, "preview: warning: %s\n", e.what());
            }
        }
        return cache.emplace(file, std::move(desc)).first->second.get();
    }

    const ActionFileDesc* Action(const std::string& name) {
        return Load(m_actions, name + ".act", ParseActionFile);
    }
    const FrameSheetDesc* Sheet(const std::string& name) {
        return Load(m_sheets, name + ".anf", ParseFrameSheetFile);
    }
    // The file name is the sheet name and the index padded to two digits: sheet door with index 3
    // gives door03.png, and index 123 gives door123.png. As in Load, a null result is kept so that
    // the file is not tried again.
    const Canvas* Texture(const std::string& sheet, int index) {
        char number[16];
        std::snprintf(number, sizeof number, "%02d", index);
        const std::string file = sheet + number + ".png";
        auto it = m_textures.find(file);
        if (it != m_textures.end()) return it->second.get();
        std::unique_ptr<Canvas> texture;
        if (fs::exists(m_dir / file)) {
            try {
                texture = std::make_unique<Canvas>(ReadPngFile((m_dir / file).string()));
            } catch (const std::exception& e) {
                std::fprintf(m_err, "preview: warning: %s\n", e.what());
            }
        }
        return m_textures.emplace(file, std::move(texture)).first->second.get();
    }

    fs::path m_dir;
    // Held by reference, so the map must be parsed before Find is called and must stay in place
    // while the finder is in use.
    const MapFileDesc& m_map;
    Textures& m_textures;
    std::FILE* m_err;
    std::map<std::string, std::unique_ptr<ActionFileDesc>> m_actions;
    std::map<std::string, std::unique_ptr<FrameSheetDesc>> m_sheets;
};

struct PreviewMap {
    std::string name;
    MapFileDesc map;
    MapRouteFileDesc routes;
    MapPlacementFileDesc placements;
    MapTriggerFileDesc triggers;
    // Runs parallel to map.objects: looks[i] belongs to objects[i], and Bounds and DrawObjects
    // index both with the same number.
    std::vector<ObjectLook> looks;
    // Each canvas sits behind a unique_ptr, so the pointers in looks stay good when the whole
    // PreviewMap is moved.
    LookFinder::Textures textures;  // what the looks' pictures are cut from
};

PreviewMap LoadPreviewMap(const fs::path& xmm, std::FILE* err) {
    PreviewMap m;
    m.name = xmm.stem().string();
    const auto bytes = ReadBytes(xmm);
    if (!bytes) throw PreviewError(xmm.string() + ": cannot read");
    m.map = ParseOrFail(xmm, *bytes, ParseMapFile);
    // The extensions are appended to the text of the path, not swapped in, so a name with dots
    // survives: a.b.xmm leads to a.b.xor and not to a.xor.
    const fs::path base = xmm.parent_path() / m.name;
    m.routes = ParseOptional(fs::path(base.string() + ".xor"), ParseMapRouteFile);
    m.placements = ParseOptional(fs::path(base.string() + ".xom"), ParseMapPlacementFile);
    m.triggers = ParseOptional(fs::path(base.string() + ".xtg"), ParseMapTriggerFile);
    // Created after m.map is filled because it reads the action names from there. It may go away
    // at the end of this function, as the textures live in m.
    LookFinder finder(xmm.parent_path(), m.map, m.textures, err);
    for (const MapObjDesc& obj : m.map.objects)
        m.looks.push_back(finder.Find(obj));
    return m;
}

Rgba WithAlpha(Rgba c, uint8_t alpha) {
    c.a = alpha;
    return c;
}

float F(int32_t v) {
    return static_cast<float>(v);
}

// The map rectangle and everything drawn, so that nothing placed outside the map is lost.
PreviewCanvas::Region Bounds(const PreviewMap& m) {
    // Taking the minimum and maximum with 0 keeps the region the right way round even for a
    // negative width or height, and always includes the map's origin.
    PreviewCanvas::Region r{std::min(0.0f, F(m.map.width)), std::min(0.0f, F(m.map.height)),
                            std::max(0.0f, F(m.map.width)), std::max(0.0f, F(m.map.height))};
    const auto add = [&r](float x, float y) {
        r.x1 = std::min(r.x1, x);
        r.y1 = std::min(r.y1, y);
        r.x2 = std::max(r.x2, x);
        r.y2 = std::max(r.y2, y);
    };
    for (const MapAreaDesc& a : m.map.areas) {
        add(F(a.x1), F(a.y1));
        add(F(a.x2), F(a.y2));
    }
    for (const MapAttrDesc& a : m.map.attrs) {
        add(F(a.x1), F(a.y1));
        // A cliff is drawn as a single point at x1, y1, so its second point must not stretch the
        // picture.
        if (a.id != kMapAttrCliff) add(F(a.x2), F(a.y2));
    }
    for (size_t i = 0; i < m.looks.size(); ++i) {
        add(F(m.map.objects[i].x), F(m.map.objects[i].y));
        if (m.looks[i].sized) {
            add(m.looks[i].rect.x1, m.looks[i].rect.y1);
            add(m.looks[i].rect.x2, m.looks[i].rect.y2);
        }
    }
    for (const MapRouteDesc& route : m.routes.routes) {
        for (const MapRouteSpotDesc& s : route.spots)
            add(F(s.x), F(s.y));
    }
    for (const MapPlacementDesc& p : m.placements.placements)
        add(F(p.x), F(p.y));
    for (const MapTriggerDesc& t : m.triggers.triggers) {
        // Halves in whole numbers exactly as DrawTriggers does; change both together, or a zone
        // may stick out of the region. A width of 5 around 100 gives 98 to 102.
        add(F(t.centerX - t.width / 2), F(t.centerY - t.height / 2));
        add(F(t.centerX + t.width / 2), F(t.centerY + t.height / 2));
    }
    return r;
}

// Each code brings its own leading space, so the result can be put straight behind the level: the
// no-goal and level-gate bits together give " NG LG", and no known bit gives an empty string.
std::string AreaFlags(uint8_t attr) {
    const std::pair<uint32_t, const char*> flags[] = {
        {kAreaAttrNoGoal, "NG"},     {kAreaAttrMarked, "M"},     {kAreaAttrNoExitRight, "NR"},
        {kAreaAttrNoExitLeft, "NL"}, {kAreaAttrLevelGate, "LG"}, {kAreaAttrSpecial, "SP"},
    };
    std::string out;
    for (const auto& [bit, code] : flags) {
        if (attr & bit) out += std::string(" ") + code;
    }
    return out;
}

// Works in two passes over the same order, first the pictures and then the outlines and labels, so
// that no picture hides the label of an object behind it.
void DrawObjects(PreviewCanvas& c, const PreviewMap& m) {
    // The game's drawing order: higher levels first, object order within a level.
    std::vector<size_t> order;
    for (int level = kMapObjMaxLevel; level >= kMapObjMinLevel; --level) {
        // Scanning by index within each level keeps the object order, so of two overlapping
        // objects on one level the later one ends up on top.
        for (size_t i = 0; i < m.map.objects.size(); ++i) {
            if (m.map.objects[i].level == level) order.push_back(i);
        }
    }
    for (size_t i : order) {
        const ObjectLook& look = m.looks[i];
        if (look.sized && look.texture) {
            c.Picture(*look.texture, look.sx, look.sy, look.sw, look.sh, look.rect.x1, look.rect.y1,
                      look.rect.x2, look.rect.y2, look.mirrored, kPictureOpacity);
        }
    }
    for (size_t i : order) {
        const ObjectLook& look = m.looks[i];
        const MapObjDesc& obj = m.map.objects[i];
        const Rgba colour = look.bar ? kPreviewBar : kPreviewObject;
        const std::string label = "O" + std::to_string(i) + (look.fitsScreen ? " FIT" : "");
        if (look.sized) {
            // The outline is faint where a picture already shows the object. Bars keep their full
            // colour so that they stand out either way.
            c.StrokeRect(look.rect.x1, look.rect.y1, look.rect.x2, look.rect.y2,
                         look.texture && !look.bar ? WithAlpha(colour, 110) : colour);
            c.PixelLabel(c.PixelX(look.rect.x1) + 2, c.PixelY(look.rect.y2) - 12, label,
                         WithAlpha(colour, 220));
        } else {
            // Without a rectangle there is still the position, so the object gets a cross and a
            // label there instead of vanishing from the preview.
            c.Cross(F(obj.x), F(obj.y), 4, colour);
            c.Label(F(obj.x), F(obj.y), label, colour);
        }
    }
}

// Under the objects, so that their pictures keep their colours.
void FillAreas(PreviewCanvas& c, const MapFileDesc& map) {
    // The fill is translucent, so areas that overlap show as a stronger tint where they do.
    for (const MapAreaDesc& a : map.areas)
        c.FillRect(F(a.x1), F(a.y1), F(a.x2), F(a.y2), WithAlpha(kPreviewArea, 28));
}

void DrawAreas(PreviewCanvas& c, const MapFileDesc& map) {
    // Links join the areas' centres; the planner walks them from area to area.
    for (const MapAreaDesc& a : map.areas) {
        for (int32_t link : a.links) {
            // A link that is negative or past the last area names no area; without this check the
            // lookup below would read outside the list.
            if (link < 0 || static_cast<size_t>(link) >= map.areas.size()) continue;
            const MapAreaDesc& b = map.areas[static_cast<size_t>(link)];
            // The sum is halved after the conversion to float, so an odd sum keeps its half: 10
            // and 15 give 12.5.
            c.Line(F(a.x1 + a.x2) / 2, F(a.y1 + a.y2) / 2, F(b.x1 + b.x2) / 2, F(b.y1 + b.y2) / 2,
                   WithAlpha(kPreviewArea, 90), 1, 4);
        }
    }
    // A second loop, so that the outlines and labels of all areas lie on top of the link lines.
    for (size_t i = 0; i < map.areas.size(); ++i) {
        const MapAreaDesc& a = map.areas[i];
        c.StrokeRect(F(a.x1), F(a.y1), F(a.x2), F(a.y2), kPreviewArea);
        c.PixelLabel(c.PixelX(F(a.x1)) + 3, c.PixelY(F(a.y1)) + 3,
                     "A" + std::to_string(i) + " L" + std::to_string(a.level) + AreaFlags(a.attr),
                     kPreviewArea);
    }
}

void DrawTriggers(PreviewCanvas& c, const MapTriggerFileDesc& triggers) {
    for (size_t i = 0; i < triggers.triggers.size(); ++i) {
        const MapTriggerDesc& t = triggers.triggers[i];
        // The game's zone: half the stored extent, rounded down, each side of the centre.
        const float x1 = F(t.centerX - t.width / 2);
        const float y1 = F(t.centerY - t.height / 2);
        const float x2 = F(t.centerX + t.width / 2);
        const float y2 = F(t.centerY + t.height / 2);
        c.FillRect(x1, y1, x2, y2, WithAlpha(kPreviewTrigger, 40));
        c.StrokeRect(x1, y1, x2, y2, kPreviewTrigger);
        // Placed at the lower left inside the zone, while area labels sit at the upper left, so
        // the two do not collide when a trigger and an area share a corner.
        c.PixelLabel(c.PixelX(x1) + 3, c.PixelY(y2) - PreviewCanvas::TextHeight() - 3,
                     "T" + std::to_string(i), kPreviewTrigger);
    }
}

void DrawGeometry(PreviewCanvas& c, const MapFileDesc& map) {
    for (size_t i = 0; i < map.attrs.size(); ++i) {
        const MapAttrDesc& a = map.attrs[i];
        // The number is the index in the whole attribute list, counted across all kinds, so the
        // numbers of the lands alone can have gaps.
        const std::string label = "G" + std::to_string(i);
        switch (a.id) {
            case kMapAttrLand:
                c.Line(F(a.x1), F(a.y1), F(a.x2), F(a.y2), kPreviewLand, 3);
                c.Label(F(a.x1 + a.x2) / 2, F(a.y1 + a.y2) / 2, label, kPreviewLand);
                break;
            case kMapAttrHole:
                c.Line(F(a.x1), F(a.y1), F(a.x2), F(a.y2), kPreviewHole, 3, 4);
                c.Label(F(a.x1 + a.x2) / 2, F(a.y1 + a.y2) / 2, label, kPreviewHole);
                break;
            case kMapAttrWall:
                c.Line(F(a.x1), F(a.y1), F(a.x2), F(a.y2), kPreviewWall, 3);
                // Labelled at its first end, not in the middle as lands and holes are.
                c.Label(F(a.x1), F(a.y1), label, kPreviewWall);
                break;
            case kMapAttrCliff:
                c.Cross(F(a.x1), F(a.y1), 5, kPreviewCliff);
                // Dividing by the scale turns pixels into map units, so the label is lifted by
                // about 4 pixels at any scale: at 0.5 that is 8 units.
                c.Label(F(a.x1), F(a.y1) - 4 / c.Scale(), label, kPreviewCliff);
                break;
            default:
                // Other kinds get a thin dotted line and no label, which keeps them visible
                // without crowding the picture.
                c.Line(F(a.x1), F(a.y1), F(a.x2), F(a.y2), kPreviewOtherAttr, 1, 2);
                break;
        }
    }
}

void DrawRoutes(PreviewCanvas& c, const MapRouteFileDesc& routes) {
    for (size_t i = 0; i < routes.routes.size(); ++i) {
        const auto& spots = routes.routes[i].spots;
        // Written as k + 1 < size because size() - 1 would wrap round to a huge number for a route
        // without spots. A route of one spot gets its marker and no line.
        for (size_t k = 0; k + 1 < spots.size(); ++k) {
            c.Line(F(spots[k].x), F(spots[k].y), F(spots[k + 1].x), F(spots[k + 1].y),
                   kPreviewRoute, 1, 3);
        }
        for (size_t k = 0; k < spots.size(); ++k) {
            c.Square(F(spots[k].x), F(spots[k].y), 3, kPreviewRoute);
            // The first spot carries the route's number as well: route 2 is labelled R2.0, then 1,
            // 2 and so on.
            c.PixelLabel(
                c.PixelX(F(spots[k].x)) + 5, c.PixelY(F(spots[k].y)) + 5,
                (k == 0 ? "R" + std::to_string(i) + "." : std::string()) + std::to_string(k),
                kPreviewRoute);
        }
    }
}

void DrawPlacements(PreviewCanvas& c, const MapPlacementFileDesc& placements) {
    for (size_t i = 0; i < placements.placements.size(); ++i) {
        const MapPlacementDesc& p = placements.placements[i];
        const bool left = (p.attr & kObjInMapAttrFaceLeft) != 0;
        c.Diamond(F(p.x), F(p.y), 5, kPreviewPlacement);
        // The facing, as a short tick out of the marker.
        const int px = c.PixelX(F(p.x));
        const int py = c.PixelY(F(p.y));
        // The diamond reaches 5 pixels to each side, so the tick starts at the sixth and touches
        // it without overlapping: px - 11 to px - 6 on the left, px + 6 to px + 11 on the right.
        c.Image().FillRect(left ? px - 11 : px + 6, py, 6, 1, kPreviewPlacement);
        c.Label(F(p.x), F(p.y) - 5 / c.Scale(),
                "P" + std::to_string(i) + " TYPE " + std::to_string(p.objTypeIndex),
                kPreviewPlacement);
    }
}

// Both LegendWidth and the drawing loop in DrawPreview walk this table, so a new entry needs no
// other change to be measured and shown.
const std::pair<Rgba, const char*> kLegend[] = {
    {kPreviewArea, "AREA A(INDEX) L(LEVEL)"},
    {kPreviewLand, "LAND"},
    {kPreviewHole, "HOLE"},
    {kPreviewWall, "WALL"},
    {kPreviewCliff, "CLIFF"},
    {kPreviewTrigger, "TRIGGER"},
    {kPreviewPlacement, "PLACEMENT P(INDEX)"},
    {kPreviewRoute, "ROUTE"},
    {kPreviewObject, "OBJECT"},
    {kPreviewBar, "BAR"},
};
constexpr int kLegendGap = 14;

// Must advance by the same amount per entry as the legend loop in DrawPreview, or the picture may
// come out too narrow for its legend.
int LegendWidth() {
    int width = 0;
    for (const auto& [colour, text] : kLegend)
        width += 12 + PreviewCanvas::TextWidth(text) + kLegendGap;
    return width;
}

std::string Title(const PreviewMap& m) {
    const auto count = [](const char* what, size_t n) {
        return "  " + std::to_string(n) + " " + what;
    };
    return m.name + "  " + std::to_string(m.map.width) + "X" + std::to_string(m.map.height) +
           "  PLAY TYPE " + std::to_string(m.map.playType) + count("AREAS", m.map.areas.size()) +
           count("GEOMETRY", m.map.attrs.size()) + count("OBJECTS", m.map.objects.size()) +
           count("GROUPS", m.map.groups.size()) +
           count("PLACEMENTS", m.placements.placements.size()) +
           count("ROUTES", m.routes.routes.size()) + count("TRIGGERS", m.triggers.triggers.size());
}

Canvas DrawPreview(const PreviewMap& m, std::optional<float> requestedScale) {
    PreviewCanvas::Region region = Bounds(m);
    const float longer = std::max(region.x2 - region.x1, region.y2 - region.y1);
    // Without a requested scale the picture is shrunk to fit but not enlarged: a region 5000 long
    // gives 2000 / 5000 = 0.4, one 1000 long stays at 1.
    float scale = requestedScale.value_or(std::min(1.0f, kDefaultPixels / longer));
    // The cap holds for a requested scale too: 16 on a region 1000 long comes down to 8.192.
    scale = std::min(scale, kMaxPixels / longer);
    // Wide enough for the title and the legend.
    const std::string title = Title(m);
    const int textWidth = std::max(PreviewCanvas::TextWidth(title), LegendWidth());
    // The text width is in pixels and is turned into map units here. Done after the scale is
    // settled, so a long title widens the picture without shrinking the map; only the right edge
    // moves.
    region.x2 = std::max(region.x2, region.x1 + F(textWidth) / scale);

    PreviewCanvas c(region, scale, kPreviewBackground);
    // The map's own rectangle gets its own fill, so that whatever was placed outside it can be
    // told from the rest.
    c.FillRect(0, 0, F(m.map.width), F(m.map.height), kPreviewMapFill);
    c.StrokeRect(0, 0, F(m.map.width), F(m.map.height), WithAlpha(kPreviewPlacement, 90));
    // From here on the order is the layering: area tints lie under the object pictures, while
    // outlines, triggers, geometry, routes and placements go over them in turn.
    FillAreas(c, m.map);
    DrawObjects(c, m);
    DrawAreas(c, m.map);
    DrawTriggers(c, m.triggers);
    DrawGeometry(c, m.map);
    DrawRoutes(c, m.routes);
    DrawPlacements(c, m.placements);

    c.PixelLabel(PreviewCanvas::kMargin, 6, title, kPreviewPlacement);
    int x = PreviewCanvas::kMargin;
    // Measured up from the bottom of the finished image, as its height depends on the region and
    // the scale.
    const int y = c.Image().Height() - PreviewCanvas::kBandHeight - 6;
    for (const auto& [colour, text] : kLegend) {
        c.Image().FillRect(x, y, 10, 10, colour);
        c.PixelLabel(x + 14, y, text, colour);
        x += 12 + PreviewCanvas::TextWidth(text) + kLegendGap;
    }
    // Image() returns a reference, so without the move the whole picture would be copied out of
    // the local canvas.
    return std::move(c.Image());
}

// A whole number from first to last, or nothing.
std::optional<int> WholeNumber(const std::string& text, int first, int last) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The empty text needs its own test, since strtol reads it as 0 and leaves end at the
    // terminator. Text such as 12x is refused because end stops at the x.
    if (text.empty() || *end != '\0' || v < first || v > last) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace

int RunOverviewCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    std::vector<std::string> mapPaths;
    std::string outPath;
    int width = kOverviewWidth;
    int columns = 2;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" && i + 1 < args.size()) {
            outPath = args[++i];
        } else if ((a == "--width" || a == "--columns") && i + 1 < args.size()) {
            // a still refers to the option's own text after i has moved on to its value, which is
            // why the message and the choice of variable below can use it.
            const std::optional<int> v =
                a == "--width" ? WholeNumber(args[++i], 200, 4000) : WholeNumber(args[++i], 1, 8);
            if (!v) {
                std::fprintf(err, "overview: %s needs a whole number from %s\n", a.c_str(),
                             a == "--width" ? "200 to 4000" : "1 to 8");
                return 2;
            }
            (a == "--width" ? width : columns) = *v;
        } else if (!a.empty() && a[0] != '-') {
            mapPaths.push_back(a);
        } else {
            std::fputs(kOverviewUsage, err);
            return 2;
        }
    }
    if (mapPaths.empty() || outPath.empty()) {
        std::fputs(kOverviewUsage, err);
        return 2;
    }
    try {
        std::vector<Canvas> pictures;
        for (const std::string& path : mapPaths) {
            // Lives for one round of the loop, so a map's textures are released before the next
            // map is loaded; just the finished picture is kept.
            const PreviewMap map = LoadPreviewMap(path, err);
            const PreviewCanvas::Region r = Bounds(map);
            // The margins are taken off so that the whole picture comes out about the requested
            // width: 1600 leaves 1552, and a region 3104 wide is drawn at 0.5. The lower limit of
            // 1 below avoids dividing by zero for an empty map.
            const float drawn = static_cast<float>(width - 2 * PreviewCanvas::kMargin);
            pictures.push_back(DrawPreview(map, drawn / std::max(1.0f, r.x2 - r.x1)));
        }
        // Rows as high as their highest picture, columns as wide as the widest.
        int cellWidth = 0;
        // Measured from the pictures instead of taken from width, because DrawPreview may widen
        // one for its title or legend.
        for (const Canvas& p : pictures)
            cellWidth = std::max(cellWidth, p.Width());
        // With fewer pictures than columns the sheet has no empty columns. The value is at least
        // 1, as an empty list of maps was refused above, so the remainders below are well defined.
        const size_t perRow = static_cast<size_t>(std::min<int>(columns, pictures.size()));
        std::vector<int> rowHeights;
        for (size_t i = 0; i < pictures.size(); ++i) {
            // The first picture of each row opens its entry, so back() has something to refer to
            // from the first round on.
            if (i % perRow == 0) rowHeights.push_back(0);
            rowHeights.back() = std::max(rowHeights.back(), pictures[i].Height());
        }
        int height = kOverviewGap;
        for (int h : rowHeights)
            height += h + kOverviewGap;
        // One gap goes before each column and one after the last: two columns of 1600 give 2 *
        // 1608 + 8 = 3224.
        const int sheetWidth = static_cast<int>(perRow) * (cellWidth + kOverviewGap) + kOverviewGap;
        Canvas sheet(sheetWidth, height, kPreviewBackground);
        int y = kOverviewGap;
        for (size_t i = 0; i < pictures.size(); ++i) {
            const size_t column = i % perRow;
            sheet.Draw(pictures[i],
                       kOverviewGap + static_cast<int>(column) * (cellWidth + kOverviewGap), y);
            // The row is finished at its last column, or at the last picture when the row is not
            // full; only then does y move down.
            if (column + 1 == perRow || i + 1 == pictures.size())
                y += rowHeights[i / perRow] + kOverviewGap;
        }
        // Reached once every map has been loaded and drawn, so one bad map means that no sheet is
        // written.
        WritePngFile(sheet, outPath);
        std::fprintf(out, "overview: %s (%zu maps, %d x %d pixels)\n", outPath.c_str(),
                     pictures.size(), sheet.Width(), sheet.Height());
    } catch (const std::exception& e) {
        std::fprintf(err, "overview: %s\n", e.what());
        return 1;
    }
    return 0;
}

int RunPreviewCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    std::string mapPath;
    std::string outPath;
    std::optional<float> scale;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" && i + 1 < args.size()) {
            outPath = args[++i];
        } else if (a == "--scale" && i + 1 < args.size()) {
            char* end = nullptr;
            const float s = std::strtof(args[++i].c_str(), &end);
            // Written as !(s > 0) so that NaN is refused too. An empty value reads as 0 and fails
            // the same test, and infinity fails the upper limit.
            if (*end != '\0' || !(s > 0) || s > 16) {
                std::fprintf(err, "preview: --scale needs a number above 0 and at most 16\n");
                return 2;
            }
            scale = s;
        } else if (mapPath.empty() && !a.empty() && a[0] != '-') {
            mapPath = a;
        } else {
            std::fputs(kUsage, err);
            return 2;
        }
    }
    if (mapPath.empty() || outPath.empty()) {
        std::fputs(kUsage, err);
        return 2;
    }
    try {
        const PreviewMap map = LoadPreviewMap(mapPath, err);
        // An unset scale leaves the choice to DrawPreview, which fits the picture to its default
        // size.
        const Canvas image = DrawPreview(map, scale);
        WritePngFile(image, outPath);
        std::fprintf(out, "preview: %s (%d x %d pixels)\n", outPath.c_str(), image.Width(),
                     image.Height());
    } catch (const std::exception& e) {
        std::fprintf(err, "preview: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace content
