/*
 * Turns a pose into a cropped picture, named bounds and points, and frame geometry. Paint checks
 * the pose, solves the skeleton and places the shapes of the visible parts, then draws them in the
 * style's order onto a picture and a body-only picture, collecting coverage masks by name on the
 * way. A Patch keeps evaluated distances so that several canvases and masks can share them.
 * Coordinates pass from figure space to the working canvas, then to the crop, and the geometry
 * ends up relative to the origin. The bounds must be filled before the geometry, which reads feet,
 * hands and striking parts from them.
 */
#include "content/art/FigurePainter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include "content/art/CoverageMask.h"

namespace content {

namespace {

struct PlacedShape {
    Shape shape;
    const FigureShapeDef* def = nullptr;
};

struct PlacedPart {
    const FigurePartDef* def = nullptr;
    std::vector<PlacedShape> shapes;
    // Covers all the shapes and, where the part has one, its outline, so it can serve as the area
    // for the outline patch.
    Box box;
};

// Bounds of the pixels whose alpha reaches kCoveredAlpha, with both ends inclusive; fainter edge
// pixels do not count. The box stays empty when no pixel qualifies, and callers test for that.
PixelBox CoveredBounds(const std::vector<uint8_t>& alpha, int width, int height) {
    PixelBox box;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (alpha[static_cast<size_t>(y) * width + x] >= FigurePainter::kCoveredAlpha)
                box.Add(x, y);
        }
    }
    return box;
}

// The signed distance of one field at the pixels of its box, evaluated once and then
// composited onto every target that needs it.
struct Patch {
    int x0 = 0;
    int y0 = 0;
    int width = 0;
    int height = 0;
    std::vector<float> distance;

    Patch(const Box& box, int canvasWidth, int canvasHeight,
          const std::function<float(Vec2)>& field) {
        // Width and height stay 0 here, so ForEach visits nothing.
        if (box.Empty()) return;
        x0 = std::max(0, static_cast<int>(std::floor(box.x1)));
        y0 = std::max(0, static_cast<int>(std::floor(box.y1)));
        const int x1 = std::min(canvasWidth - 1, static_cast<int>(std::ceil(box.x2)));
        const int y1 = std::min(canvasHeight - 1, static_cast<int>(std::ceil(box.y2)));
        // A box wholly outside the canvas gives a negative span, which must become 0 before it
        // sizes the buffer.
        width = std::max(0, x1 - x0 + 1);
        height = std::max(0, y1 - y0 + 1);
        distance.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                distance[static_cast<size_t>(y) * width + x] = field(Centre(x, y));
        }
    }
    // The part of base that is also inside `also` (evaluated only where base covers anything).
    Patch(const Patch& base, const std::function<float(Vec2)>& also) : Patch(base) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                float& d = distance[static_cast<size_t>(y) * width + x];
                // The larger of two signed distances is the intersection of the two fields. A
                // pixel at 0.5 or more already has no coverage and the maximum could not lower it,
                // so the second field is not evaluated there.
                if (d < 0.5f) d = std::max(d, also(Centre(x, y)));
            }
        }
    }
    Vec2 Centre(int x, int y) const {
        return {static_cast<float>(x0 + x) + 0.5f, static_cast<float>(y0 + y) + 0.5f};
    }
    template <typename F>
    void ForEach(F&& f) const {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const float c = CoverageFromDistance(distance[static_cast<size_t>(y) * width + x]);
                // The callback gets canvas coordinates, not positions within the patch.
                if (c > 0) f(x0 + x, y0 + y, c);
            }
        }
    }
    void Fill(Canvas& canvas, Rgba colour) const {
        ForEach([&](int x, int y, float c) { canvas.Blend(x, y, colour, c); });
    }
    void Raise(CoverageMask& mask) const {
        ForEach([&](int x, int y, float c) { mask.Raise(x, y, c); });
    }
};

// Canvases a part is drawn on: the picture, and the body-only picture for body parts.
struct Targets {
    Canvas* image = nullptr;
    Canvas* body = nullptr;

    void Fill(const Patch& patch, Rgba colour) const {
        patch.Fill(*image, colour);
        if (body) patch.Fill(*body, colour);
    }
};

Shape PlaceShape(const FigureShapeDef& def, const std::vector<RigidTransform>& frames) {
    Shape shape;
    switch (def.type) {
        case FigureShapeDef::Type::Capsule:
            // A capsule between two joints takes its ends from the solved frames, which are
            // already in figure space, so it is not transformed again. The other shapes are
            // defined in the frame of their joint and are carried over by it.
            if (def.from >= 0) {
                shape = Shape::Capsule(frames[def.from].offset, frames[def.to].offset, def.radius.x,
                                       def.radius.y);
            } else {
                shape = Shape::Capsule(def.points[0], def.points[1], def.radius.x, def.radius.y)
                            .Transformed(frames[def.joint]);
            }
            break;
        case FigureShapeDef::Type::Ellipse:
            shape =
                Shape::Ellipse(def.points[0], def.radius, def.turn).Transformed(frames[def.joint]);
            break;
        case FigureShapeDef::Type::Polygon:
            shape = Shape::Polygon(def.points).Transformed(frames[def.joint]);
            break;
        case FigureShapeDef::Type::Stroke:
            shape = Shape::Stroke(def.points, def.width, def.closed).Transformed(frames[def.joint]);
            break;
    }
    // Growing comes last and applies to each type alike, including a capsule between joints.
    return def.round != 0 ? shape.Grown(def.round) : shape;
}

// Names the figure and the pose in the message, so a bad entry can be found in the content. It
// does not return, which lets Paint go on without a branch after each check.
[[noreturn]] void Fault(const FigureStyle& style, const Pose& pose, const std::string& what) {
    throw std::invalid_argument("figure " + style.Name() + ", pose " +
                                (pose.name.empty() ? "(unnamed)" : pose.name) + ": " + what);
}

}  // namespace

PaintedFigure FigurePainter::Paint(const Pose& pose, int variant) const {
    const Skeleton& skeleton = m_style.GetSkeleton();
    if (variant < 0 || variant >= m_style.VariantCount())
        Fault(m_style, pose, "no colour variant " + std::to_string(variant));
    for (const auto& [joint, angle] : pose.angles) {
        if (skeleton.Find(joint) < 0) Fault(m_style, pose, "unknown joint \"" + joint + "\"");
    }
    if (pose.props) {
        for (const std::string& name : *pose.props) {
            const FigurePartDef* part = m_style.FindPart(name);
            // Naming an ordinary part is an error too, since the list can switch props and nothing
            // else.
            if (!part || !part->prop) Fault(m_style, pose, "no prop \"" + name + "\"");
        }
    }
    // Just these two roles read pose.hand. Because other names stop here, the Bar case can take
    // anything but "hand_b" as the front hand.
    if ((pose.role == Pose::Role::Ledge || pose.role == Pose::Role::Bar) && pose.hand != "hand_f" &&
        pose.hand != "hand_b") {
        Fault(m_style, pose, "the hand is \"hand_f\" or \"hand_b\", not \"" + pose.hand + "\"");
    }

    // Frames are in the order of skeleton.Joints(), which the loop that fills out.points relies
    // on.
    const std::vector<RigidTransform> frames = skeleton.Solve(pose.angles, pose.root);
    const float outline = m_style.OutlineWidth();

    // Place every visible part in figure space and find the picture's extent.
    std::vector<PlacedPart> parts;
    Box extent;
    for (const FigurePartDef& def : m_style.Parts()) {
        if (def.prop) {
            // A pose's own list replaces the default flags altogether, so an empty list hides all
            // props.
            const bool shown = pose.props ? std::find(pose.props->begin(), pose.props->end(),
                                                      def.name) != pose.props->end()
                                          : def.shown;
            if (!shown) continue;
        }
        PlacedPart part;
        part.def = &def;
        for (const FigureShapeDef& s : def.shapes) {
            PlacedShape placed{PlaceShape(s, frames), &s};
            part.box = part.box.Union(placed.shape.Bounds());
            part.shapes.push_back(std::move(placed));
        }
        // Must come before the union below, or the canvas would have no room for the outline.
        if (def.outline) part.box = part.box.Grown(outline);
        extent = extent.Union(part.box);
        parts.push_back(std::move(part));
    }
    if (extent.Empty()) Fault(m_style, pose, "nothing to draw");

    // Figure space to canvas: a whole-pixel shift with a pixel of room on each side.
    const float fx0 = std::floor(extent.x1) - 1;
    const float fy0 = std::floor(extent.y1) - 1;
    const int width = static_cast<int>(std::ceil(extent.x2) - fx0) + 2;
    const int height = static_cast<int>(std::ceil(extent.y2) - fy0) + 2;
    const RigidTransform toCanvas{1, 0, Vec2{-fx0, -fy0}};
    for (PlacedPart& part : parts) {
        for (PlacedShape& s : part.shapes)
            s.shape = s.shape.Transformed(toCanvas);
        part.box = Box{part.box.x1 - fx0, part.box.y1 - fy0, part.box.x2 - fx0, part.box.y2 - fy0};
    }

    Canvas image(width, height);
    Canvas body(width, height);
    std::map<std::string, CoverageMask> masks;  // parts and tags, for their bounds
    const FigureStyle::Shading& shading = m_style.GetShading();
    const Vec2 light = shading.light;

    for (const PlacedPart& part : parts) {
        const FigurePartDef& def = *part.def;
        const Targets targets{&image, def.body ? &body : nullptr};
        // Parts and tags share one set of names, and try_emplace returns a mask that exists
        // already, so pieces with the same name add up to one union.
        CoverageMask& partMask = masks.try_emplace(def.name, width, height).first->second;
        const std::vector<PlacedShape>& shapes = part.shapes;
        // The union of the part's unclipped shapes before index `upto`.
        const auto unionBefore = [&shapes](Vec2 p, size_t upto) {
            // With no unclipped shape before it the union is infinitely far away in effect, so a
            // clipped shape that comes first draws nothing.
            float d = std::numeric_limits<float>::max();
            for (size_t i = 0; i < upto; ++i) {
                if (!shapes[i].def->clip) d = std::min(d, shapes[i].shape.Distance(p));
            }
            return d;
        };
        // The outline goes down first as the whole part grown by its width, and the shapes then
        // cover the inside. That leaves a line around the part but none between its own shapes.
        if (def.outline && outline > 0) {
            const Patch patch(part.box, width, height,
                              [&](Vec2 p) { return unionBefore(p, shapes.size()) - outline; });
            targets.Fill(patch, m_style.OutlineColour());
            patch.Raise(partMask);
        }
        for (size_t k = 0; k < shapes.size(); ++k) {
            const PlacedShape& s = shapes[k];
            const FigureShapeDef& sd = *s.def;
            const auto dist = [&shapes, &unionBefore, k](Vec2 p) {
                const float d = shapes[k].shape.Distance(p);
                // A clipped shape is cut to the union of the unclipped shapes before it, so a
                // detail cannot spill over the silhouette, and the order of shapes in a part
                // matters.
                return shapes[k].def->clip ? std::max(d, unionBefore(p, k)) : d;
            };
            const Box box = s.shape.Bounds();
            const Rgba colour = m_style.Colour(sd, def.side, variant);
            // Evaluated once, then used for the colour, for the part's mask and as the base of
            // both shading bands.
            const Patch fill(box, width, height, dist);
            targets.Fill(fill, colour);
            fill.Raise(partMask);
            if (sd.shade && shading.highlightAmount > 0 && shading.highlightWidth > 0) {
                // The rim that faces the light: inside the shape, outside the shape moved away
                // from the light.
                const Vec2 shift = light * shading.highlightWidth;
                targets.Fill(Patch(fill, [&](Vec2 p) { return -dist(p + shift); }),
                             MixColor(colour, shading.highlightColour, shading.highlightAmount));
            }
            if (sd.shade && shading.shadowAmount > 0 && shading.shadowWidth > 0) {
                // The same band on the side away from the light, hence the minus below. It is
                // drawn after the highlight and lies on top where the two meet.
                const Vec2 shift = light * shading.shadowWidth;
                targets.Fill(Patch(fill, [&](Vec2 p) { return -dist(p - shift); }),
                             MixColor(colour, shading.shadowColour, shading.shadowAmount));
            }
            if (!sd.tag.empty()) {
                // A tagged piece reaches as far as its own outline.
                const float grow = def.outline ? outline : 0.0f;
                CoverageMask& tagMask = masks.try_emplace(sd.tag, width, height).first->second;
                // The fill patch stops at the shape's own box, so the grown field has to be
                // evaluated again over a larger one.
                if (grow > 0) {
                    Patch(box.Grown(grow), width, height, [&](Vec2 p) {
                        return dist(p) - grow;
                    }).Raise(tagMask);
                } else {
                    fill.Raise(tagMask);
                }
            }
        }
    }

    // Crop to what was drawn.
    PixelBox drawn;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Any alpha above 0 counts here, not the kCoveredAlpha threshold, so that soft edges
            // are not cut off.
            if (image.AlphaAt(x, y) > 0) drawn.Add(x, y);
        }
    }
    if (drawn.Empty()) Fault(m_style, pose, "nothing drawn");
    const int cw = drawn.x2 - drawn.x1 + 1;
    const int ch = drawn.y2 - drawn.y1 + 1;

    PaintedFigure out;
    out.image = image.Crop(drawn.x1, drawn.y1, cw, ch);
    // Cropped by the same rectangle as the picture, so that one index finds the same pixel in
    // both.
    const Canvas bodyCrop = body.Crop(drawn.x1, drawn.y1, cw, ch);
    out.bodyAlpha.resize(static_cast<size_t>(cw) * ch);
    for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x)
            out.bodyAlpha[static_cast<size_t>(y) * cw + x] = bodyCrop.AlphaAt(x, y);
    }
    for (const auto& [name, mask] : masks) {
        PixelBox b = CoveredBounds(mask.ToAlpha(), width, height);
        // An empty box is stored without the shift, so later checks still see it as empty.
        if (!b.Empty())
            b = PixelBox{b.x1 - drawn.x1, b.y1 - drawn.y1, b.x2 - drawn.x1, b.y2 - drawn.y1};
        out.bounds[name] = b;
    }
    // Joins both shifts from figure space to the crop: with fx0 = -5 and drawn.x1 = 1, figure x 0
    // lands at 5 - 1 = 4.
    const Vec2 toCrop{-fx0 - static_cast<float>(drawn.x1), -fy0 - static_cast<float>(drawn.y1)};
    for (size_t i = 0; i < skeleton.Joints().size(); ++i)
        out.points[skeleton.Joints()[i].name] = frames[i].offset + toCrop;
    for (const char* side : {"b", "f"}) {
        const int hand = skeleton.Find(std::string("hand_") + side);
        // The grip is given in the hand's own frame, so it turns with the hand before it is moved
        // to the crop.
        out.points[std::string("grip_") + side] = frames[hand].Apply(m_style.Grip()) + toCrop;
    }

    // Geometry, in pixel indices of the cropped image, then relative to the origin.
    const PixelBox footB = out.bounds["foot_b"];
    const PixelBox footF = out.bounds["foot_f"];
    if (footB.Empty() || footF.Empty()) Fault(m_style, pose, "a foot covers no pixel");
    // The front foot is the one that reaches further right, with foot_f winning a tie. This makes
    // front.x2 the right end of both feet.
    const PixelBox& front = footF.x2 >= footB.x2 ? footF : footB;
    const PixelBox& back = &front == &footF ? footB : footF;
    const int feetLeft = std::min(footB.x1, footF.x1);
    const int feetRight = front.x2;
    // A given origin is in figure space and is moved to the crop before it is floored to a pixel.
    // Otherwise x is midway between the feet, so 10 and 21 give 15, and y is the lowest foot row.
    const int ox = pose.originX ? static_cast<int>(std::floor(*pose.originX + toCrop.x))
                                : static_cast<int>(std::floor((feetLeft + feetRight) / 2.0));
    const int oy = pose.originY ? static_cast<int>(std::floor(*pose.originY + toCrop.y))
                                : std::max(footB.y2, footF.y2);
    FrameGeometry& g = out.geometry;
    g.originX = static_cast<float>(ox);
    g.originY = static_cast<float>(oy);
    // Both ends are pixel indices and inclusive, so a single pixel gives a rectangle with equal
    // corners.
    const auto relative = [ox, oy](int x1, int y1, int x2, int y2) {
        return FrameRect{static_cast<float>(x1 - ox), static_cast<float>(y1 - oy),
                         static_cast<float>(x2 - ox), static_cast<float>(y2 - oy)};
    };
    // The y values are not top and bottom: the first is the lowest row of the back foot and the
    // second that of the front foot, so the first can be the larger.
    g.feet = relative(feetLeft, back.y2, feetRight, front.y2);

    const PixelBox crash = CoveredBounds(out.bodyAlpha, cw, ch);
    if (crash.Empty()) Fault(m_style, pose, "the body covers no pixel");
    g.crash = relative(crash.x1, crash.y1, crash.x2, crash.y2);
    const int crashWidth = crash.x2 - crash.x1 + 1;
    // Rounded up so that the column computed below stays under kCrashColumns; with 8 columns, a
    // width of 20 gives cells of 3 and a last column of 19 / 3 = 6.
    const int cellWidth = (crashWidth + kCrashColumns - 1) / kCrashColumns;
    // Also rounded up, as y2 - y1 is the height less one; a partly filled last row gets its own
    // entry.
    const int rows = (crash.y2 - crash.y1 + kCrashCellHeight) / kCrashCellHeight;
    g.crashCellWidth = static_cast<float>(cellWidth);
    g.crashCellHeight = static_cast<float>(kCrashCellHeight);
    g.crashRows.assign(static_cast<size_t>(rows), 0);
    for (int y = crash.y1; y <= crash.y2; ++y) {
        for (int x = crash.x1; x <= crash.x2; ++x) {
            if (out.bodyAlpha[static_cast<size_t>(y) * cw + x] < kCoveredAlpha) continue;
            const int column = (x - crash.x1) / cellWidth;
            // One covered pixel is enough to set its cell's bit; the highest bit is the leftmost
            // column.
            g.crashRows[static_cast<size_t>((y - crash.y1) / kCrashCellHeight)] |=
                static_cast<uint8_t>(0x80 >> column);
        }
    }

    switch (pose.role) {
        case Pose::Role::None:
            break;
        case Pose::Role::Attack: {
            PixelBox strike;
            for (const std::string& name : pose.strike) {
                const auto it = out.bounds.find(name);
                // A name that was not drawn, such as a hidden prop, is an error, while one that
                // was drawn but covers no pixel is passed over as long as another gives a box.
                if (it == out.bounds.end())
                    Fault(m_style, pose, "the striking \"" + name + "\" is not drawn");
                if (it->second.Empty()) continue;
                // Two opposite corners are enough to extend the union by a whole box.
                strike.Add(it->second.x1, it->second.y1);
                strike.Add(it->second.x2, it->second.y2);
            }
            if (strike.Empty()) Fault(m_style, pose, "the striking parts cover no pixel");
            g.attack = relative(strike.x1, strike.y1, strike.x2, strike.y2);
            break;
        }
        case Pose::Role::Ledge: {
            const PixelBox hand = out.bounds[pose.hand];
            if (hand.Empty()) Fault(m_style, pose, "the hand covers no pixel");
            // The attack rectangle carries the hand's bounds for this role, not a strike.
            g.attack = relative(hand.x1, hand.y1, hand.x2, hand.y2);
            break;
        }
        case Pose::Role::Bar: {
            const PixelBox hand = out.bounds[pose.hand];
            if (hand.Empty()) Fault(m_style, pose, "the hand covers no pixel");
            const Vec2 grip = out.points[pose.hand == "hand_b" ? "grip_b" : "grip_f"];
            const int gx = static_cast<int>(std::floor(grip.x));
            const int gy = static_cast<int>(std::floor(grip.y));
            // The lower right corner is the grip pixel itself, and the upper left is the hand's
            // corner, or the grip where that lies further left or up. The rectangle therefore
            // cannot turn inside out.
            g.attack = relative(std::min(hand.x1, gx), std::min(hand.y1, gy), gx, gy);
            break;
        }
    }
    return out;
}

}  // namespace content
