/*
 * Compiles the JSON sources under "actions" into one .act file each and records every action's
 * motions as symbols in the context. Each source passes down from action to motion to frame, and a
 * motion hands its frames their defaults and a running total of their moves. Frame names become
 * indices into the sheet the action names, and durations are checked against the steps the game
 * will make of them. The code relies on Fail not returning: what follows a failed check uses the
 * value as if it were good.
 */
#include "content/compiler/ActionStage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "content/Diagnostics.h"
#include "content/compiler/CompileContext.h"
#include "format/ActionFile.h"
#include "resource/MotionAttr.h"
#include "resource/MotionDelay.h"
#include "resource/MotionFrameAttr.h"
#include "resource/MotionFrameOption.h"
#include "sound/SoundFiles.h"

namespace content {

namespace {

namespace fs = std::filesystem;

// Longer than anything plays; keeps a motion's total in steps far from overflowing.
constexpr int32_t kMostSteps = 1000000;
// How far seconds / 0.033 may lie from a whole number and still count as meant to be one.
constexpr float kStepTolerance = 1e-3f;

// A misspelt key must not fall back to a default without a word.
std::pair<int32_t, int32_t> ReadIntPair(const JsonCursor& at) {
    if (!at.IsArray() || at.Size() != 2) at.Fail("expected [x, y]");
    return {at[0].Int(), at[1].Int()};
}

// "%g" drops trailing zeros, so messages say 0.1 rather than 0.100000.
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// A duration as the file stores it (seconds) and the steps the game makes of it.
struct Duration {
    float seconds = 0;
    int steps = 0;
};

// Reads "seconds" or "steps" from an object (a frame, or a motion's default for its frames);
// nothing when it has neither.
std::optional<Duration> ReadDuration(const JsonCursor& object, Diagnostics& diagnostics) {
    // The two keys exclude each other, so neither can silently win. Zero is accepted for both.
    const std::optional<JsonCursor> seconds = object.Optional("seconds");
    const std::optional<JsonCursor> steps = object.Optional("steps");
    if (seconds && steps) steps->Fail("give \"seconds\" or \"steps\", not both");
    if (steps) {
        const int32_t n = steps->Int(0, kMostSteps);
        // The file stores seconds only, so a step count is turned into a float that converts back
        // to exactly n.
        return Duration{SecondsForSteps(n), n};
    }
    if (!seconds) return std::nullopt;
    Duration d;
    d.seconds = seconds->Float();
    if (d.seconds < 0) seconds->Fail("must not be negative");
    // The step count is capped as well as the conversion checked, because later sums rely on the
    // cap. The limit in the message comes to 33000 s.
    if (!ConvertSecondsToDelay(d.seconds, &d.steps) || d.steps > kMostSteps) {
        seconds->Fail("must be at most " + Number(kMostSteps * 0.033) + " s");
    }
    // The same float division the game makes, so the warning tells what it will play.
    const float exact = d.seconds / kMotionSecondsPerStep;
    const float nearest = std::round(exact);
    // 0.1 s gives about 3.03, which is 0.03 from 3 and so beyond the tolerance: it warns. The
    // second test catches a value that lies within the tolerance but converts to a neighbouring
    // step count, as one a hair below a whole number can when it is truncated.
    if (std::fabs(exact - nearest) > kStepTolerance || static_cast<int>(nearest) != d.steps) {
        char detail[64];
        std::snprintf(detail, sizeof detail, "%.4g", static_cast<double>(exact));
        diagnostics.Warn(seconds->File(), seconds->Path(),
                         Number(seconds->Value().get<double>()) +
                             " s is not a whole number of 0.033 s steps: it lasts " +
                             std::to_string(d.steps) + (d.steps == 1 ? " step (" : " steps (") +
                             detail + " truncated)");
    }
    return d;
}

// Returns an index into garrEffectFileName, given either as a number in range or as a name with or
// without its extension. Names must match exactly, including case. The list of known names is
// gathered during the search and serves only the failure message.
int32_t ReadEffect(const JsonCursor& at) {
    if (!at.Value().is_string()) return at.Int(0, kEffectFileCount - 1);
    const std::string name = at.String();
    std::string known;
    for (int i = 0; i < kEffectFileCount; ++i) {
        const std::string file = garrEffectFileName[i];
        const std::string stem = file.substr(0, file.rfind('.'));
        if (name == file || name == stem) return i;
        known += (known.empty() ? "" : ", ") + stem;
    }
    at.Fail("no effect named \"" + name + "\" (known: " + known + ")");
}

// What a motion passes to each of its frames. The sheet is borrowed and must be set before a frame
// is read; without a duration, each frame has to bring its own.
struct MotionContext {
    const SheetSymbols* sheet = nullptr;
    uint32_t frameAttr = 0;
    std::optional<Duration> duration;
    bool offsetsFromMoves = false;
};

int FrameIndex(const SheetSymbols& sheet, const JsonCursor& at) {
    const std::string name = at.String();
    auto it = sheet.frames.find(name);
    if (it == sheet.frames.end()) at.Fail("no frame named \"" + name + "\" in sheet " + sheet.name);
    return it->second;
}

// Reads a frame written as a bare sheet frame name, which takes the motion's defaults, or as an
// object that can override them. moved is the sum of the motion's moves so far; it is read and
// updated here, so frames must be read in playing order.
MotionFrameDesc ReadMotionFrame(const JsonCursor& frame, const MotionContext& motion,
                                Diagnostics& diagnostics, std::pair<int32_t, int32_t>* moved) {
    MotionFrameDesc out;
    if (frame.Value().is_string()) {
        out.frameIndex = FrameIndex(*motion.sheet, frame);
        if (!motion.duration) {
            frame.Fail(
                "the frame has no duration: give the motion \"seconds\" or \"steps\", or "
                "write the frame as an object with its own");
        }
        out.seconds = motion.duration->seconds;
        out.attr = motion.frameAttr;
        // A bare name has no move of its own, so it keeps the offset that earlier moves added up
        // to.
        if (motion.offsetsFromMoves) std::tie(out.offsetX, out.offsetY) = *moved;
        return out;
    }
    if (!frame.IsObject()) frame.Fail("expected a frame name or a frame object");
    frame.AllowOnly({"frame", "label", "note", "seconds", "steps", "move", "offset", "attr",
                     "secondary", "sound", "quietInAir"});
    out.frameIndex = FrameIndex(*motion.sheet, frame["frame"]);
    if (auto move = frame.Optional("move")) std::tie(out.moveX, out.moveY) = ReadIntPair(*move);
    // The total grows before the offset is taken from it, so a frame's own move counts: moves of
    // [4, 0] and then [3, 0] give offsets of (4, 0) and (7, 0).
    moved->first += out.moveX;
    moved->second += out.moveY;
    // An explicit offset wins for this frame only; the running total goes on unchanged to the
    // next.
    if (auto offset = frame.Optional("offset")) {
        std::tie(out.offsetX, out.offsetY) = ReadIntPair(*offset);
    } else if (motion.offsetsFromMoves) {
        std::tie(out.offsetX, out.offsetY) = *moved;
    }
    std::optional<Duration> duration = ReadDuration(frame, diagnostics);
    if (!duration) duration = motion.duration;
    if (!duration) {
        frame.Fail(
            "the frame has no duration: give it \"seconds\" or \"steps\" (or the motion a "
            "default)");
    }
    out.seconds = duration->seconds;
    // A frame's "attr" replaces the motion's "frameAttr" and is not combined with it, so bits
    // still wanted must be repeated.
    out.attr = frame.Has("attr") ? frame["attr"].Bits(kMotionFrameAttrNames) : motion.frameAttr;

    if (auto quiet = frame.Optional("quietInAir")) {
        // An array turns the option on and supplies its four values; true turns it on with the
        // values left at their defaults, and false is the same as leaving the key out.
        if (quiet->IsArray()) {
            if (quiet->Size() != 4) quiet->Fail("expected true or four 32-bit values");
            out.optionFlags |= kFrameOptionQuietInAir;
            for (size_t i = 0; i < 4; ++i)
                out.optionValues[i] = (*quiet)[i].UInt();
        } else if (quiet->Bool()) {
            out.optionFlags |= kFrameOptionQuietInAir;
        }
    }
    if (auto sound = frame.Optional("sound")) {
        // The flag is what marks a sound as present, since effect number 0 is a valid one.
        out.optionFlags |= kFrameOptionSound;
        if (sound->IsObject()) {
            sound->AllowOnly({"effect", "byte", "note"});
            out.soundNumber = ReadEffect((*sound)["effect"]);
            out.soundByte =
                static_cast<uint8_t>(sound->Has("byte") ? (*sound)["byte"].Int(0, 255) : 0);
        } else {
            out.soundNumber = ReadEffect(*sound);
        }
    }
    if (auto secondary = frame.Optional("secondary")) {
        if (!secondary->IsObject()) secondary->Fail("expected {\"frame\": name, ...}");
        secondary->AllowOnly({"frame", "offset", "front", "note"});
        out.optionFlags |= kFrameOptionSecondary;
        const JsonCursor name = (*secondary)["frame"];
        out.frameIndex2 = FrameIndex(*motion.sheet, name);
        if (auto offset = secondary->Optional("offset")) {
            std::tie(out.offsetX2, out.offsetY2) = ReadIntPair(*offset);
        }
        if (secondary->BoolOr("front", false)) {
            // The stored index's sign is the drawing order, and 0 has none.
            if (out.frameIndex2 == 0) {
                name.Fail("frame \"" + name.String() + "\" is the sheet's first frame (index 0), " +
                          "which cannot be drawn in front: the front is marked by a negative " +
                          "index; move it to a later place in sheet " + motion.sheet->name);
            }
            // Frame 5 drawn in front is stored as -5, so whoever needs the sheet index has to take
            // the absolute value, as ReadMotion does.
            out.frameIndex2 = -out.frameIndex2;
        }
    }
    return out;
}

// Fills two results in step: the description that is written to the file, and the symbols that
// keep steps, labels and sheet frames. The caller passes empty symbols, since entries are appended
// to them.
MotionDesc ReadMotion(const JsonCursor& source, const SheetSymbols& sheet, Diagnostics& diagnostics,
                      MotionSymbols* symbols) {
    if (!source.IsObject()) source.Fail("expected a motion object");
    source.AllowOnly(
        {"name", "note", "attr", "frameAttr", "seconds", "steps", "offsetsFromMoves", "frames"});
    MotionDesc out;
    out.name = source["name"].Name();
    out.attr = source.BitsOr("attr", kMotionAttrNames);
    MotionContext motion;
    motion.sheet = &sheet;
    motion.frameAttr = source.BitsOr("frameAttr", kMotionFrameAttrNames);
    motion.duration = ReadDuration(source, diagnostics);
    motion.offsetsFromMoves = source.BoolOr("offsetsFromMoves", false);

    const JsonCursor frames = source["frames"];
    if (!frames.IsArray() || frames.Size() == 0) {
        frames.Fail("a motion needs an array of at least one frame");
    }
    symbols->name = out.name;
    // Starts from zero for every motion, so moves never carry over from one motion to the next.
    std::pair<int32_t, int32_t> moved{0, 0};
    // Kept in 64 bits so the sum can pass the 32-bit limit and be noticed: 2147 frames of 1000000
    // steps still fit, and the next one fails.
    int64_t totalSteps = 0;
    for (const JsonCursor& frame : frames.Elements()) {
        MotionFrameDesc f = ReadMotionFrame(frame, motion, diagnostics, &moved);
        int steps = 0;
        // Steps are worked out again from the seconds the file will hold, whichever key they came
        // from.
        ConvertSecondsToDelay(f.seconds, &steps);
        totalSteps += steps;
        if (totalSteps > std::numeric_limits<int32_t>::max()) {
            frame.Fail("the motion lasts more steps than the game counts");
        }
        if (auto label = frame.IsObject() ? frame.Optional("label") : std::nullopt) {
            const std::string name = label->Name();
            // The frame is not in out.frames yet, so the current size is its index. emplace leaves
            // an existing label alone and reports it, which is how a repeat is found.
            if (!symbols->frames.emplace(name, static_cast<int>(out.frames.size())).second) {
                label->Fail("the label \"" + name + "\" is used twice in motion " + out.name);
            }
        }
        symbols->frameData.push_back({steps, f.moveX, f.moveY, f.offsetX, f.offsetY, f.attr});
        out.frames.push_back(f);
    }
    for (const MotionFrameDesc& f : out.frames)
        symbols->sheetFrames.push_back(f.frameIndex);
    // Secondary frames follow after all the main ones, so the first frameCount entries still line
    // up with the motion's frames. abs removes the sign that marks drawing in front.
    for (const MotionFrameDesc& f : out.frames) {
        if (f.optionFlags & kFrameOptionSecondary)
            symbols->sheetFrames.push_back(std::abs(f.frameIndex2));
    }
    symbols->frameCount = static_cast<int>(out.frames.size());
    symbols->attr = out.attr;
    return out;
}

void CompileAction(CompileContext& context, const fs::path& file) {
    const JsonCursor root = context.Root(file);
    if (!root.IsObject()) root.Fail("expected an action object");
    root.AllowOnly({"note", "sheet", "motions"});
    ActionFileDesc desc;
    desc.actionName = file.stem().string();
    if (desc.actionName.empty() || desc.actionName.size() > 63) {
        root.Fail("the action name (the file name) must have 1 to 63 bytes");
    }
    const JsonCursor sheetAt = root["sheet"];
    const SheetSymbols& sheet = context.GetSymbols().Sheet(sheetAt.String(), sheetAt);
    desc.sheetName = sheet.name;

    ActionSymbols symbols;
    symbols.name = desc.actionName;
    symbols.sheet = sheet.name;
    for (const JsonCursor& m : root["motions"].Elements()) {
        MotionSymbols motion;
        MotionDesc read = ReadMotion(m, sheet, context.GetDiagnostics(), &motion);
        // Checked before the motion joins the list, or it would find itself.
        if (symbols.FindMotion(motion.name) >= 0) {
            m["name"].Fail("a motion named \"" + motion.name + "\" is defined twice in action " +
                           desc.actionName);
        }
        symbols.motions.push_back(std::move(motion));
        desc.motions.push_back(std::move(read));
    }
    // The symbols are given away here; the output below uses desc, which has its own copies of the
    // names and motions.
    context.GetSymbols().AddAction(std::move(symbols), root);
    context.AddOutput(desc.actionName + ".act", WriteActionFile(desc), root);
}

}  // namespace

// Starts from the plain product and moves one float at a time until the conversion gives back the
// wanted count: up while it falls short, then down while it is over. Both loops also stop if the
// conversion fails.
float SecondsForSteps(int32_t steps) {
    float seconds = static_cast<float>(steps * 0.033);
    // The product can land a hair either side of the step the division gives back.
    int got = 0;
    // Both arguments must be floats. With a double, nextafter would take a double-sized step that
    // rounds back to the same float, and the loop would not end.
    while (ConvertSecondsToDelay(seconds, &got) && got < steps)
        seconds = std::nextafter(seconds, std::numeric_limits<float>::infinity());
    while (ConvertSecondsToDelay(seconds, &got) && got > steps)
        seconds = std::nextafter(seconds, 0.0f);
    return seconds;
}

void CompileActions(CompileContext& context) {
    for (const fs::path& file : context.SourcesIn("actions"))
        CompileAction(context, file);
}

}  // namespace content
