/*
 * Turns a figure's JSON source into a checked FigureStyle and answers colour and part queries on
 * the result. Load reads and parses a file and passes it to FromJson, which fills the look
 * settings first, then the palette and its variants, then the skeleton, and last the parts. That
 * order matters, because shapes are checked against the palette and have their joint names
 * resolved to skeleton indices as they are read. Faults surface as a ContentError carrying the
 * file and JSON path, so Colour and Lookup can later work on keys that were checked at load time.
 */
#include "content/art/FigureStyle.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "content/Diagnostics.h"
#include "content/art/JsonRead.h"

namespace content {

namespace {

using nlohmann::json;

// Resolves a joint name to its skeleton index, so shapes store indices and a misspelt joint fails
// at load time with the path of the shape that named it.
int JointIndex(const Skeleton& skeleton, const std::string& name, const std::string& file,
               const std::string& path) {
    const int index = skeleton.Find(name);
    if (index < 0) throw ContentError(file, path, "unknown joint \"" + name + "\"");
    return index;
}

const std::vector<std::string> kShapeKinds = {"capsule", "ellipse", "circle", "polygon", "stroke"};

// Reads one shape. The kind is the key that is present, and its value holds the coordinates or
// joint names. The side is "b" or "f" on a part with sides and empty otherwise; it fills the "*"
// in joint names and completes the tag, so one JSON shape serves both sides.
FigureShapeDef ReadShape(const json& j, const Skeleton& skeleton, const std::string& side,
                         const std::string& file, const std::string& path) {
    if (!j.is_object()) throw ContentError(file, path, "expected an object");
    std::string kind;
    // Goes through all the kinds instead of stopping at the first match, so a shape with both
    // "circle" and "stroke" is refused rather than read as a circle.
    for (const std::string& k : kShapeKinds) {
        if (!j.contains(k)) continue;
        if (!kind.empty())
            throw ContentError(file, path,
                               "a shape is one of " + kind + " and " + k + ", not both");
        kind = k;
    }
    if (kind.empty())
        throw ContentError(file, path,
                           "expected one of \"capsule\", \"ellipse\", \"circle\", \"polygon\", "
                           "\"stroke\"");
    FigureShapeDef s;
    const std::string at = path + "." + kind;
    const json& value = j[kind];
    // A capsule comes in two forms: ["hip_*", "knee_*"] runs between two joints, while [[0, 0],
    // [0, 12]] gives two points in the frame of "joint". The type of the first element decides.
    const bool joinsJoints =
        kind == "capsule" && value.is_array() && value.size() == 2 && value[0].is_string();
    // Joint-to-joint capsules set from and to and leave joint at -1 and points empty. Every other
    // shape needs a "joint", which is the frame its coordinates are in.
    if (joinsJoints) {
        s.from = JointIndex(skeleton, SideName(value[0].get<std::string>(), side), file, at);
        if (!value[1].is_string()) throw ContentError(file, at, "expected two joint names");
        s.to = JointIndex(skeleton, SideName(value[1].get<std::string>(), side), file, at);
    } else {
        s.joint = JointIndex(skeleton, SideName(ReadString(j, "joint", file, path), side), file,
                             path + ".joint");
    }
    if (kind == "capsule") {
        s.type = FigureShapeDef::Type::Capsule;
        if (!joinsJoints) s.points = ToPoints(value, 2, file, at);
        // ToPoints only enforces the lower bound of two, so the upper bound is checked here. A
        // capsule between joints has no points and passes.
        if (s.points.size() > 2) throw ContentError(file, at, "a capsule has two ends");
        // A missing radius becomes a null value, which ToVec2 refuses, so a capsule cannot go
        // without one. A single number such as 3 gives both ends radius 3; [4, 2] gives the first
        // end 4 and the second 2.
        const json& r = j.contains("radius") ? j["radius"] : json();
        if (r.is_number()) {
            s.radius = Vec2{r.get<float>(), r.get<float>()};
        } else {
            s.radius = ToVec2(r, file, path + ".radius");
        }
    } else if (kind == "ellipse" || kind == "circle") {
        s.type = FigureShapeDef::Type::Ellipse;
        s.points = {ToVec2(value, file, at)};
        const json& r = j.contains("radius") ? j["radius"] : json();
        // A circle is stored as an ellipse with equal radii, so it needs no type of its own.
        // Unlike an ellipse it takes a single number and refuses a pair.
        if (kind == "circle") {
            if (!r.is_number()) throw ContentError(file, path + ".radius", "expected a number");
            s.radius = Vec2{r.get<float>(), r.get<float>()};
        } else {
            s.radius = ToVec2(r, file, path + ".radius");
        }
        s.turn = ReadFloat(j, "turn", 0.0f, file, path);
    } else if (kind == "polygon") {
        s.type = FigureShapeDef::Type::Polygon;
        s.points = ToPoints(value, 3, file, at);
    } else {
        s.type = FigureShapeDef::Type::Stroke;
        s.points = ToPoints(value, 2, file, at);
        s.width = ReadFloat(j, "width", 1.0f, file, path);
        s.closed = ReadBool(j, "closed", false, file, path);
    }
    s.round = ReadFloat(j, "round", 0.0f, file, path);
    s.colour = ReadString(j, "color", file, path);
    if (j.contains("color_b")) s.backColour = ReadString(j, "color_b", file, path);
    if (j.contains("tag")) {
        // On a part with sides, "foot" names foot_b and foot_f.
        const std::string tag = ReadString(j, "tag", file, path);
        // Without a side the tag is kept as written. With side "f", "foot" becomes "foot_f", while
        // a tag containing "*" has the side put in at the star and gets no suffix.
        if (side.empty()) {
            s.tag = tag;
        } else if (tag.find('*') != std::string::npos) {
            s.tag = SideName(tag, side);
        } else {
            s.tag = tag + "_" + side;
        }
    }
    s.clip = ReadBool(j, "clip", false, file, path);
    s.shade = ReadBool(j, "shade", true, file, path);
    return s;
}

// Reads an object of name to colour pairs. It serves the base palette and the variants' overrides,
// with path telling them apart in errors.
std::map<std::string, Rgba> ReadPalette(const json& j, const std::string& file,
                                        const std::string& path) {
    if (!j.is_object()) throw ContentError(file, path, "expected an object of colours");
    std::map<std::string, Rgba> palette;
    for (const auto& [key, value] : j.items())
        palette[key] = ToColour(value, file, path + "." + key);
    return palette;
}

}  // namespace

// Builds the style in dependency order. Optional settings pass the member's current value as the
// fallback, so a key left out keeps the default from the class definition.
FigureStyle FigureStyle::FromJson(const json& source, const std::string& file) {
    if (!source.is_object()) throw ContentError(file, "", "expected an object");
    FigureStyle style;
    style.m_name = ReadString(source, "name", file, "");
    if (source.contains("outline")) {
        const json& o = source["outline"];
        if (o.contains("color"))
            style.m_outlineColour = ToColour(o["color"], file, "outline.color");
        style.m_outlineWidth = ReadFloat(o, "width", style.m_outlineWidth, file, "outline");
    }
    if (source.contains("back")) {
        const json& b = source["back"];
        if (b.contains("tint")) style.m_backTint = ToColour(b["tint"], file, "back.tint");
        style.m_backAmount = ReadFloat(b, "amount", style.m_backAmount, file, "back");
    }
    if (source.contains("shading")) {
        const json& s = source["shading"];
        Shading& sh = style.m_shading;
        sh.light = ReadVec2(s, "light", sh.light, file, "shading");
        const float len = Length(sh.light);
        // Checked before the division below, which a zero-length direction would break. The light
        // is then scaled to length 1: [3, -4] has length 5 and becomes (0.6, -0.8).
        if (len <= 0) throw ContentError(file, "shading.light", "expected a non-zero direction");
        sh.light = sh.light * (1.0f / len);
        sh.highlightWidth = ReadFloat(s, "highlight", sh.highlightWidth, file, "shading");
        sh.highlightAmount = ReadFloat(s, "highlightAmount", sh.highlightAmount, file, "shading");
        sh.shadowWidth = ReadFloat(s, "shadow", sh.shadowWidth, file, "shading");
        sh.shadowAmount = ReadFloat(s, "shadowAmount", sh.shadowAmount, file, "shading");
        if (s.contains("highlightColor"))
            sh.highlightColour = ToColour(s["highlightColor"], file, "shading.highlightColor");
        if (s.contains("shadowColor"))
            sh.shadowColour = ToColour(s["shadowColor"], file, "shading.shadowColor");
    }
    style.m_grip = ReadVec2(source, "grip", Vec2{}, file, "");
    // A source without a palette gets an empty one; its shapes must then give their colours as hex
    // values.
    style.m_palette = ReadPalette(source.contains("palette") ? source["palette"] : json::object(),
                                  file, "palette");
    if (source.contains("variants")) {
        const json& vs = source["variants"];
        if (!vs.is_array()) throw ContentError(file, "variants", "expected an array");
        for (size_t i = 0; i < vs.size(); ++i) {
            const std::string at = "variants[" + std::to_string(i) + "]";
            auto palette =
                ReadPalette(vs[i].contains("palette") ? vs[i]["palette"] : json::object(), file,
                            at + ".palette");
            // A variant may only replace colours the base palette already has. This catches a
            // misspelt key, which would otherwise never be looked up, and means the base palette
            // alone is enough to check the shapes' colours below.
            for (const auto& [key, colour] : palette) {
                if (!style.m_palette.contains(key))
                    throw ContentError(file, at + ".palette." + key,
                                       "not a colour of the base palette");
            }
            style.m_variants.emplace_back(ReadString(vs[i], "name", file, at), std::move(palette));
        }
    }
    if (!source.contains("joints")) throw ContentError(file, "joints", "missing");
    // Must come before the parts, since ReadShape looks up joints in this skeleton.
    style.m_skeleton = Skeleton::FromJson(source["joints"], file, "joints");

    const json& parts = source.contains("parts") ? source["parts"] : json();
    if (!parts.is_array()) throw ContentError(file, "parts", "expected an array");
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string at = "parts[" + std::to_string(i) + "]";
        const json& p = parts[i];
        if (!p.is_object()) throw ContentError(file, at, "expected an object");
        const std::string name = ReadString(p, "name", file, at);
        const bool sided = ReadBool(p, "sides", false, file, at);
        // A part with sides is expanded into two, back first. Other parts go through the same loop
        // once with an empty side.
        const std::vector<std::string> sides =
            sided ? std::vector<std::string>{"b", "f"} : std::vector<std::string>{""};
        for (size_t k = 0; k < sides.size(); ++k) {
            FigurePartDef part;
            part.side = sides[k];
            part.name = sided ? name + "_" + sides[k] : name;
            // A single number applies to both sides. With [1, 9] the index k picks 1 for the back
            // part and 9 for the front one, matching the order of sides. A missing layer is 0.
            const json& layer = p.contains("layer") ? p["layer"] : json(0);
            if (layer.is_number()) {
                part.layer = layer.get<float>();
            } else if (sided && layer.is_array() && layer.size() == 2 && layer[k].is_number()) {
                part.layer = layer[k].get<float>();
            } else {
                throw ContentError(
                    file, at + ".layer",
                    sided ? "expected a number or [back, front]" : "expected a number");
            }
            part.prop = ReadBool(p, "prop", false, file, at);
            // Props stay out of the body unless the source says otherwise, and other parts belong
            // to it unless the source takes them out. The prop flag therefore has to be read
            // first.
            part.body = ReadBool(p, "body", !part.prop, file, at);
            part.shown = ReadBool(p, "shown", true, file, at);
            part.outline = ReadBool(p, "outline", true, file, at);
            if (!p.contains("shapes") || !p["shapes"].is_array() || p["shapes"].empty())
                throw ContentError(file, at + ".shapes", "expected a non-empty array");
            for (size_t s = 0; s < p["shapes"].size(); ++s) {
                const std::string sat = at + ".shapes[" + std::to_string(s) + "]";
                FigureShapeDef shape =
                    ReadShape(p["shapes"][s], style.m_skeleton, part.side, file, sat);
                // Hex colours need no palette entry, and backColour is empty when the shape has no
                // "color_b". Other keys must be in the base palette.
                for (const std::string* key : {&shape.colour, &shape.backColour}) {
                    if (key->empty() || ParseHexColor(*key)) continue;
                    if (!style.m_palette.contains(*key))
                        throw ContentError(file, sat, "unknown colour \"" + *key + "\"");
                }
                part.shapes.push_back(std::move(shape));
            }
            // Compares full names, sides included, so a sided "arm" also clashes with a separate
            // part called "arm_f". The check has to precede the push, or the part would find
            // itself.
            if (style.FindPart(part.name))
                throw ContentError(file, at, "part \"" + part.name + "\" defined twice");
            style.m_parts.push_back(std::move(part));
        }
    }
    // Puts the parts in drawing order. The sort is stable, so parts on the same layer keep their
    // order in the source, and the back side of a pair stays before its front side.
    std::stable_sort(
        style.m_parts.begin(), style.m_parts.end(),
        [](const FigurePartDef& a, const FigurePartDef& b) { return a.layer < b.layer; });
    // Feet and hands are measured for the frame geometry, so a style without these tags is refused
    // here. This needs the complete list of parts.
    for (const char* tag : {"foot_b", "foot_f", "hand_b", "hand_f"}) {
        if (!style.HasTag(tag))
            throw ContentError(file, "parts", std::string("no shape is tagged \"") + tag + "\"");
    }
    return style;
}

// Reads the whole file, then parses it. Both an unreadable file and malformed JSON are reported as
// ContentError, like the faults FromJson finds.
FigureStyle FigureStyle::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path, "", "cannot read");
    std::stringstream text;
    text << in.rdbuf();
    json source;
    try {
        source = json::parse(text.str());
    } catch (const json::parse_error& e) {
        throw ContentError(path, "", e.what());
    }
    // Called outside the try block, so only the parser's own errors are rewrapped above.
    return FromJson(source, path);
}

// Returns null for an unknown name. The pointer refers to an element of m_parts, so it must not
// outlive the style.
const FigurePartDef* FigureStyle::FindPart(const std::string& name) const {
    for (const FigurePartDef& p : m_parts) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

// Searches every part, including props and parts not shown by default. Tags are compared with
// their side, as ReadShape stored them.
bool FigureStyle::HasTag(const std::string& tag) const {
    for (const FigurePartDef& p : m_parts) {
        for (const FigureShapeDef& s : p.shapes) {
            if (s.tag == tag) return true;
        }
    }
    return false;
}

// Any index outside the variant list gives "base". A style without variants reports a VariantCount
// of 1, so its index 0 is valid and lands here. The static string keeps the returned reference
// valid.
const std::string& FigureStyle::VariantName(int variant) const {
    static const std::string kBase = "base";
    if (variant < 0 || variant >= static_cast<int>(m_variants.size())) return kBase;
    return m_variants[variant].first;
}

// Resolves a colour from the most specific source down: a literal hex value, the variant's
// override, then the base palette. A variant therefore lists only the colours it changes, and an
// index outside the list means the base colours. A key found nowhere gives opaque magenta, which
// stands out in the picture.
Rgba FigureStyle::Lookup(const std::string& key, int variant) const {
    if (const auto hex = ParseHexColor(key)) return *hex;
    if (variant >= 0 && variant < static_cast<int>(m_variants.size())) {
        const auto& overrides = m_variants[variant].second;
        if (const auto it = overrides.find(key); it != overrides.end()) return it->second;
    }
    const auto it = m_palette.find(key);
    return it == m_palette.end() ? Rgba{255, 0, 255, 255} : it->second;
}

// Only side "b" is treated differently. Its own backColour is used as it is, without the tint;
// otherwise the shape's colour is mixed with the back tint by m_backAmount. Front parts and parts
// without sides get the plain colour.
Rgba FigureStyle::Colour(const FigureShapeDef& shape, const std::string& side, int variant) const {
    if (side == "b") {
        if (!shape.backColour.empty()) return Lookup(shape.backColour, variant);
        return MixColor(Lookup(shape.colour, variant), m_backTint, m_backAmount);
    }
    return Lookup(shape.colour, variant);
}

}  // namespace content
