/*
 * Composes each source in the images folder into one opaque PNG. CompileImage fills the
 * background, draws the layers in file order over it, makes each pixel opaque, applies the
 * optional turn and adds the encoded result to the context. Frame layers cut their picture out of
 * the sheet files and textures that an earlier stage left in the context's outputs, so the sheets
 * must be compiled first. Figure layers instead load the figure's own source and paint it afresh
 * at the wanted size. Both are positioned by Place, which puts a picture's origin on the layer's
 * point.
 */
#include "content/compiler/ImageStage.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/art/Canvas.h"
#include "content/art/FigurePainter.h"
#include "content/art/FigureStyle.h"
#include "content/art/PngReader.h"
#include "content/art/PngWriter.h"
#include "content/art/Pose.h"
#include "content/compiler/CompileContext.h"
#include "content/compiler/Drawing.h"
#include "format/ByteReader.h"
#include "format/FrameSheetFile.h"

namespace content {

namespace {

namespace fs = std::filesystem;

constexpr int kLargestImage = 4096;
// A figure drawn larger than this is a typing slip.
constexpr float kLargestFigureScale = 16;

// Multiplies every number inside a value (coordinates, radii, widths); names stay.
void ScaleNumbers(nlohmann::json& value, float k) {
    // Whole numbers become floating point here, so 3 scaled by 1.5 gives 4.5 and is not cut to 4.
    // Strings, booleans and nulls pass through unchanged.
    if (value.is_number()) {
        value = value.get<double>() * k;
    } else if (value.is_array() || value.is_object()) {
        for (nlohmann::json& element : value)
            ScaleNumbers(element, k);
    }
}

// The figure kind's source with every length multiplied by k: the painter then draws the
// figure k times larger with crisp edges, where enlarging a painted frame would blur it.
nlohmann::json ScaledStyle(nlohmann::json style, float k) {
    // Scales only the listed keys and quietly skips values that are absent or not in an object,
    // leaving it to FigureStyle::FromJson to judge a malformed source. A length stored under a key
    // not listed in this function keeps its old size when the figure is enlarged, so a new one
    // must be added here.
    const auto scale = [k](nlohmann::json& object, std::initializer_list<const char*> keys) {
        if (!object.is_object()) return;
        for (const char* key : keys) {
            if (object.contains(key)) ScaleNumbers(object[key], k);
        }
    };
    scale(style, {"grip"});
    if (style.contains("outline")) scale(style["outline"], {"width"});
    if (style.contains("shading")) scale(style["shading"], {"highlight", "shadow"});
    if (style.contains("joints") && style["joints"].is_array()) {
        for (nlohmann::json& joint : style["joints"])
            scale(joint, {"at", "at_b", "at_f"});
    }
    if (style.contains("parts") && style["parts"].is_array()) {
        for (nlohmann::json& part : style["parts"]) {
            if (!part.is_object() || !part.contains("shapes")) continue;
            for (nlohmann::json& shape : part["shapes"]) {
                scale(shape, {"capsule", "ellipse", "circle", "polygon", "stroke", "radius",
                              "round", "width"});
            }
        }
    }
    return style;
}

Canvas Background(const JsonCursor& at, const Drawing::Palette& palette, int width, int height) {
    // Anything but an object is read as a single colour; an object is a vertical gradient.
    if (!at.IsObject()) return Canvas(width, height, Drawing::ReadColour(at, palette));
    at.AllowOnly({"top", "bottom"});
    const Rgba top = Drawing::ReadColour(at["top"], palette);
    const Rgba bottom = Drawing::ReadColour(at["bottom"], palette);
    Canvas canvas(width, height);
    for (int y = 0; y < height; ++y) {
        // The first row gets t = 0 and the last t = 1; with 5 rows the steps are 0, 0.25, 0.5,
        // 0.75 and 1. A picture one row high would divide by 0, so it takes t = 0.
        const float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0;
        const Rgba row = MixColor(top, bottom, t);
        for (int x = 0; x < width; ++x)
            canvas.Set(x, y, row);
    }
    return canvas;
}

// A position in image pixels. It may be fractional, and Place rounds only after subtracting the
// origin, so the two fractions are not rounded separately.
struct Point {
    float x = 0;
    float y = 0;
};

Point ReadAt(const JsonCursor& layer) {
    const JsonCursor at = layer["at"];
    if (!at.IsArray() || at.Size() != 2) at.Fail("expected [x, y]");
    return {at[0].Float(), at[1].Float()};
}

// Draws a picture with its origin (ox, oy) on the point; a mirrored picture keeps its origin.
void Place(Canvas& image, const Canvas& picture, float ox, float oy, Point at, bool flip) {
    // Mirroring moves the origin to the same distance from the other edge. A picture 40 wide with
    // its origin at 10 has it at 30 once flipped, so for x = 100 it is drawn from 70 instead of
    // 90.
    const float left = flip ? static_cast<float>(picture.Width()) - ox : ox;
    image.Draw(picture, static_cast<int>(std::lround(at.x - left)),
               static_cast<int>(std::lround(at.y - oy)), 1, flip);
}

// A frame of a sheet compiled before: its picture cut from the sheet's texture, drawn as the
// game draws it, with its origin on the point.
void DrawFrame(CompileContext& context, const JsonCursor& layer, Canvas& image) {
    layer.AllowOnly({"frame", "sheet", "at", "flip"});
    const JsonCursor sheetAt = layer["sheet"];
    const std::string sheetName = sheetAt.Name();
    // The symbol table gives the frame's index, which is also its position in the frame list of
    // the compiled sheet parsed below.
    const int index = context.GetSymbols().Frame(sheetName, layer["frame"].Name(), layer["frame"]);
    const std::vector<uint8_t>& anf = context.Outputs().at(sheetName + ".anf");
    ByteReader reader(anf, sheetName + ".anf");
    FrameSheetDesc sheet;
    if (!ParseFrameSheetFile(reader, &sheet))
        sheetAt.Fail("sheet " + sheetName + " cannot be read");
    const FrameSheetFrameDesc& f = sheet.frames[static_cast<size_t>(index)];
    char page[32];
    // Textures are named after the sheet with a page number of at least two digits: page 3 of
    // sheet X is X03.png. This must match the names under which the sheet's pages were added to
    // the outputs.
    std::snprintf(page, sizeof page, "%02d.png", f.textureIndex);
    const Canvas texture = DecodePng(context.Outputs().at(sheetName + page));
    const Canvas picture = texture.Crop(static_cast<int>(f.rectX), static_cast<int>(f.rectY),
                                        static_cast<int>(f.width), static_cast<int>(f.height));
    Place(image, picture, f.frameInfo[0], f.frameInfo[1], ReadAt(layer),
          layer.BoolOr("flip", false));
}

// A figure kind posed as in a sheet's figure frame and painted `scale` times its size, with
// its origin (the middle of its feet on the ground line) on the point.
void DrawFigure(CompileContext& context, const JsonCursor& layer, Canvas& image) {
    layer.AllowOnly({"figure", "variant", "angles", "root", "props", "scale", "at", "flip"});
    const JsonCursor figureAt = layer["figure"];
    const std::string figure = figureAt.Name();
    const fs::path file = context.SourceDir() / "figures" / (figure + ".json");
    std::error_code ec;
    // Checked here so that the message points at the layer's "figure" value; LoadJson would only
    // say that the file cannot be read.
    if (!fs::is_regular_file(file, ec)) {
        figureAt.Fail("no figure named \"" + figure + "\" (" + context.DisplayName(file) +
                      " does not exist)");
    }
    float scale = 1;
    if (auto at = layer.Optional("scale")) {
        scale = at->Float();
        if (!(scale > 0) || scale > kLargestFigureScale)
            at->Fail("expected a scale above 0, up to 16");
    }
    // ScaledStyle works on a copy, since the parsed source stays in the context and another layer
    // may want the same figure at another scale.
    const FigureStyle style = FigureStyle::FromJson(
        ScaledStyle(nlohmann::json(context.LoadJson(file)), scale), context.DisplayName(file));
    int variant = 0;
    if (auto at = layer.Optional("variant")) {
        const std::string name = at->String();
        // -1 marks a name not yet found. Without a "variant" key the figure's variant 0 is used.
        variant = -1;
        for (int v = 0; v < style.VariantCount(); ++v) {
            if (style.VariantName(v) == name) variant = v;
        }
        if (variant < 0) at->Fail("figure " + figure + " has no variant \"" + name + "\"");
    }
    nlohmann::json pose = nlohmann::json::object();
    // The pose is put together from the layer's own keys under the figure's name, and keys the
    // layer leaves out are left out here too.
    pose["name"] = figure;
    for (const char* key : {"angles", "root", "props"}) {
        if (auto at = layer.Optional(key)) pose[key] = nlohmann::json(at->Value());
    }
    // The root must grow with the figure's lengths, so a 3 in it becomes 12 at scale 4. Angles do
    // not depend on size and stay as written.
    if (pose.contains("root")) ScaleNumbers(pose["root"], scale);
    PaintedFigure painted;
    try {
        painted =
            FigurePainter(style).Paint(Pose::FromJson(pose, layer.File(), layer.Path()), variant);
    } catch (const std::invalid_argument& e) {
        // Rethrown through the cursor so that the message names the file and the layer;
        // RunBuildCommand catches only ContentError.
        layer.Fail(e.what());
    }
    Place(image, painted.image, painted.geometry.originX, painted.geometry.originY, ReadAt(layer),
          layer.BoolOr("flip", false));
}

Canvas TurnedAnticlockwise(const Canvas& image) {
    Canvas turned(image.Height(), image.Width());
    for (int y = 0; y < turned.Height(); ++y) {
        // The source's right column becomes the top row. For an image 3 wide and 2 high the result
        // is 2 wide and 3 high, and its pixel (0, 0) comes from (2, 0), the old top right corner.
        for (int x = 0; x < turned.Width(); ++x)
            turned.Set(x, y, image.At(image.Width() - 1 - y, x));
    }
    return turned;
}

Canvas TurnedClockwise(const Canvas& image) {
    Canvas turned(image.Height(), image.Width());
    for (int y = 0; y < turned.Height(); ++y) {
        // The source's left column, read from the bottom up, becomes the top row. For an image 3
        // wide and 2 high, pixel (0, 0) comes from (0, 1), the old bottom left corner.
        for (int x = 0; x < turned.Width(); ++x)
            turned.Set(x, y, image.At(y, image.Height() - 1 - x));
    }
    return turned;
}

void CompileImage(CompileContext& context, const fs::path& file) {
    const JsonCursor root = context.Root(file);
    if (!root.IsObject()) root.Fail("expected an image object");
    root.AllowOnly({"size", "turn", "palette", "background", "layers"});
    const JsonCursor size = root["size"];
    if (!size.IsArray() || size.Size() != 2) size.Fail("expected [width, height]");
    const int width = size[0].Int(1, kLargestImage);
    const int height = size[1].Int(1, kLargestImage);

    Drawing::Palette palette;
    if (auto colours = root.Optional("palette")) {
        for (const auto& [key, value] : colours->Members()) {
            // Palette entries must be hex colours; one entry cannot name another.
            const auto colour = ParseHexColor(value.String());
            if (!colour) value.Fail("expected \"#RRGGBB\" or \"#RRGGBBAA\"");
            palette[key] = *colour;
        }
    }
    Canvas image = Background(root["background"], palette, width, height);
    if (auto layers = root.Optional("layers")) {
        for (const JsonCursor& layer : layers->Elements()) {
            if (!layer.IsObject()) layer.Fail("expected a layer object");
            if (layer.Has("shapes")) {
                layer.AllowOnly({"shapes"});
                // The shapes are painted on a transparent canvas of the full image size and laid
                // on at (0, 0), so their coordinates are those of the image.
                image.Draw(Drawing::FromJson(layer["shapes"], palette).Paint(width, height), 0, 0);
            } else if (layer.Has("frame")) {
                DrawFrame(context, layer, image);
            } else if (layer.Has("figure")) {
                DrawFigure(context, layer, image);
            } else {
                layer.Fail("expected a layer of \"shapes\", a \"frame\" or a \"figure\"");
            }
        }
    }
    // The picture is shown on black; a see-through pixel would show the black through.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba c = image.At(x, y);
            // Only the alpha changes; the colour channels keep the values the layers left.
            c.a = 255;
            image.Set(x, y, c);
        }
    }
    // The turn comes last, so sizes and positions in the source all refer to the picture before
    // turning. A source of size [800, 480] with a turn gives a PNG 480 wide and 800 high.
    if (auto turn = root.Optional("turn")) {
        const std::string way = turn->String();
        if (way == "anticlockwise") {
            image = TurnedAnticlockwise(image);
        } else if (way == "clockwise") {
            image = TurnedClockwise(image);
        } else {
            turn->Fail("expected \"anticlockwise\" or \"clockwise\"");
        }
    }
    // Images share one set of output names with the sheet textures, so a source called X00.json
    // clashes with page 0 of a sheet X and fails as produced twice.
    context.AddOutput(file.stem().string() + ".png", EncodePng(image), root);
}

}  // namespace

void CompileImages(CompileContext& context) {
    for (const fs::path& file : context.SourcesIn("images"))
        CompileImage(context, file);
}

}  // namespace content
