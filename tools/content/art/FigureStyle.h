#pragma once

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/art/Rgba.h"
#include "content/art/Skeleton.h"
#include "content/art/Vec2.h"

namespace content {

// One shape of a figure part, in the frame of a joint (or, for a limb capsule, from one joint
// to another in figure space).
struct FigureShapeDef {
    enum class Type { Capsule, Ellipse, Polygon, Stroke };
    Type type = Type::Polygon;
    int joint = -1;  // the frame of the local coordinates
    int from = -1;   // a capsule between two joints when both are set
    int to = -1;
    std::vector<Vec2> points;  // capsule ends, ellipse centre, polygon or stroke vertices
    Vec2 radius;               // capsule end radii, ellipse radii
    float turn = 0;            // ellipse turn in the joint's frame, degrees
    float width = 0;           // stroke width
    bool closed = false;       // stroke
    float round = 0;           // grows the shape, rounding its corners
    std::string colour;        // palette key or "#RRGGBB"
    std::string backColour;    // the back side's own colour (otherwise the colour darkened)
    std::string tag;           // "foot_f", "hand_b", ...: a named piece the geometry reads
    bool clip = false;         // drawn only inside the part's earlier shapes
    bool shade = true;         // gets the highlight and shadow rims
};

// A piece of the figure drawn as one: its shapes share one outline.
struct FigurePartDef {
    std::string name;   // with its side: "arm_f"
    std::string side;   // "b", "f" or empty
    float layer = 0;    // drawing order, back to front
    bool body = true;   // counts as the body (crash rect and bitmap)
    bool prop = false;  // a prop: shown when the pose asks (or by default when shown)
    bool shown = true;
    bool outline = true;
    std::vector<FigureShapeDef> shapes;
};

// How a figure kind looks: its skeleton, its parts with their shapes and colours, its props
// and its colour variants. Read from the JSON sources in content/figures, whose format
// content/figures/README.md describes.
class FigureStyle {
public:
    struct Shading {
        Vec2 light{0.55f, -0.83f};  // towards the light (front and up)
        float highlightWidth = 1.6f;
        float highlightAmount = 0.22f;
        float shadowWidth = 2.4f;
        float shadowAmount = 0.26f;
        Rgba highlightColour{255, 255, 255, 255};
        Rgba shadowColour{20, 16, 32, 255};
    };

    // Faults (unknown joints or colours, missing feet or hands, bad types) throw a ContentError
    // naming file and JSON path.
    static FigureStyle FromJson(const nlohmann::json& source, const std::string& file);
    static FigureStyle Load(const std::string& path);

    const std::string& Name() const { return m_name; }
    const Skeleton& GetSkeleton() const { return m_skeleton; }
    // Parts in drawing order.
    const std::vector<FigurePartDef>& Parts() const { return m_parts; }
    const FigurePartDef* FindPart(const std::string& name) const;
    bool HasTag(const std::string& tag) const;

    int VariantCount() const { return static_cast<int>(std::max<size_t>(1, m_variants.size())); }
    const std::string& VariantName(int variant) const;
    // A shape's colour on the given side and variant.
    Rgba Colour(const FigureShapeDef& shape, const std::string& side, int variant) const;

    Rgba OutlineColour() const { return m_outlineColour; }
    float OutlineWidth() const { return m_outlineWidth; }
    const Shading& GetShading() const { return m_shading; }
    // Where a hand closes round a bar, in the hand joint's frame.
    Vec2 Grip() const { return m_grip; }

private:
    Rgba Lookup(const std::string& key, int variant) const;

    std::string m_name;
    Skeleton m_skeleton;
    std::vector<FigurePartDef> m_parts;
    std::map<std::string, Rgba> m_palette;
    std::vector<std::pair<std::string, std::map<std::string, Rgba>>> m_variants;
    Rgba m_outlineColour{24, 20, 34, 255};
    float m_outlineWidth = 1.2f;
    Rgba m_backTint{36, 30, 54, 255};
    float m_backAmount = 0.3f;
    Shading m_shading;
    Vec2 m_grip;
};

}  // namespace content
