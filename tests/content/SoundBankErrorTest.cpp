// Faulty sound banks: every fault names the file, the JSON path of the value and why, and the
// command turns it into one line and a failing exit code without writing anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/Diagnostics.h"
#include "content/sound/SoundBankReader.h"
#include "content/sound/SoundCommand.h"
#include "content/sound/SoundRenderer.h"
#include "support/TestEngine.h"

namespace {

// A layer that parses without fault. Its decay with no sustain brings it back to silence, and
// since it is a sine it needs a pitch but may carry no seed.
const char* const kGoodLayer =
    R"({"source": "sine", "pitch": 440, "envelope": {"attack": 0.001, "decay": 0.1}})";

// A bank with one sound, A.wav, whose layers are a good one and then the given one.
std::string WithLayer(const std::string& layer) {
    // The good layer goes first so that the given one lands at index 1, the index written in
    // kLayer. A reader that always reported layers[0] would therefore fail the table. The text is
    // spliced in raw, so it must be a whole JSON object, and a key written twice in it reaches the
    // parser as it stands.
    return R"({"sounds": {"A.wav": {"peak": 0.5, "layers": [)" + std::string(kGoodLayer) + ", " +
           layer + "]}}}";
}

// A bank with one sound whose body (without braces) is given.
std::string WithSound(const std::string& name, const std::string& body) {
    // Name and body are pasted in unescaped, and the three closing braces end the sound, the
    // sounds object and the bank. The body brings its own commas between keys.
    return R"({"sounds": {")" + name + R"(": {)" + body + "}}}";
}

// Returns a body without braces, so a caller can add a further key after it, as the "note" case
// does with a leading comma, or paste it twice into one bank to build a duplicate name.
std::string GoodSound() {
    return R"("peak": 0.5, "layers": [)" + std::string(kGoodLayer) + "]";
}

// One faulty bank and the error expected for it. Parsing stops at a thrown error, so a text should
// hold a single fault, or the reported one depends on the order of the checks.
struct ErrorCase {
    std::string text;
    // Compared in full, unlike the reason. It is empty when the fault lies in the document as a
    // whole, as with cut-off JSON or a list at the top. Dots and slashes in a sound's name are
    // kept as they are, as in sounds.sub/A.wav.
    std::string path;
    std::string reason;  // a part of the reason
};

// Must stay above kErrorCases: globals in one source file are initialised in order of definition,
// and the table builds its paths from this string.
const std::string kLayer = "sounds.A.wav.layers[1]";

// A missing key is reported at the path it would have had, so white noise without a seed fails at
// .seed. A fault that comes from several values together is reported at what encloses them: start
// 10 plus hold 25 plus release 0.1 makes 35.1 s, over the 30 s limit, so the path is the sound
// itself. When adding a case, keep the rest of its text valid, so that no other check fires first.
const ErrorCase kErrorCases[] = {
    // Layers.
    {WithLayer(R"({"source": "sine", "pitch": 440, "filters": [{"type": "lowpass", "cutoff": -5}],
                   "envelope": {"decay": 0.1}})"),
     kLayer + ".filters[0].cutoff", "must be a positive number"},
    {WithLayer(
         R"({"source": "sine", "pitch": 440, "filters": [{"type": "lowpass", "cutoff": "high"}],
                   "envelope": {"decay": 0.1}})"),
     kLayer + ".filters[0].cutoff", "must be a positive number"},
    {WithLayer(R"({"source": "sine", "pitch": 30000, "envelope": {"decay": 0.1}})"),
     kLayer + ".pitch", "at most 20000"},
    {WithLayer(R"({"source": "sqaure", "pitch": 440, "envelope": {"decay": 0.1}})"),
     kLayer + ".source", "must be one of sine, triangle, square, saw, white, pink"},
    {WithLayer(R"({"source": "white", "envelope": {"decay": 0.1}})"), kLayer + ".seed",
     "is missing"},
    {WithLayer(R"({"source": "white", "seed": 0, "envelope": {"decay": 0.1}})"), kLayer + ".seed",
     "must be a whole number from 1 to 4294967295"},
    {WithLayer(R"({"source": "pink", "seed": 3, "pitch": 440, "envelope": {"decay": 0.1}})"),
     kLayer + ".pitch", "only an oscillator has a pitch"},
    {WithLayer(R"({"source": "sine", "seed": 3, "pitch": 440, "envelope": {"decay": 0.1}})"),
     kLayer + ".seed", "only a noise source has a seed"},
    {WithLayer(R"({"source": "sine", "envelope": {"decay": 0.1}})"), kLayer + ".pitch",
     "is missing"},
    {WithLayer(R"({"source": "sine", "pitch": 440, "envelope": {"decay": 0.1}, "gian": 2})"),
     kLayer + ".gian", "is not a known key"},
    {WithLayer(R"({"source": "sine", "pitch": 440})"), kLayer + ".envelope", "is missing"},
    {WithLayer(R"({"source": "sine", "pitch": 440, "envelope": {"decay": 0.1}, "gain": 0})"),
     kLayer + ".gain", "must be a positive number"},
    {WithLayer(R"({"source": "sine", "pitch": 440, "envelope": {"decay": 0.1}, "start": -1})"),
     kLayer + ".start", "must be a number of seconds from 0 to 30"},
    // Curves.
    {WithLayer(R"({"source": "sine", "pitch": {"points": [[0, 100], [0, 200]]},
                   "envelope": {"decay": 0.1}})"),
     kLayer + ".pitch.points[1][0]", "must be later than the point before"},
    {WithLayer(
         R"({"source": "sine", "pitch": {"points": [[0, 100, 3]]}, "envelope": {"decay": 0.1}})"),
     kLayer + ".pitch.points[0]", "must be a pair [time, Hz]"},
    {WithLayer(
         R"({"source": "sine", "pitch": {"from": 400, "to": 100}, "envelope": {"decay": 0.1}})"),
     kLayer + ".pitch.time", "is missing"},
    {WithLayer(R"({"source": "sine", "pitch": {"start": 400}, "envelope": {"decay": 0.1}})"),
     kLayer + ".pitch", "a glide {from, to, time} or {points}"},
    // Filters.
    {WithLayer(R"({"source": "sine", "pitch": 440, "filters": [{"type": "notch", "cutoff": 400}],
                   "envelope": {"decay": 0.1}})"),
     kLayer + ".filters[0].type", "must be one of lowpass, bandpass, highpass"},
    {WithLayer(
         R"({"source": "sine", "pitch": 440, "filters": [{"type": "bandpass", "cutoff": 400, "q": 0}],
                   "envelope": {"decay": 0.1}})"),
     kLayer + ".filters[0].q", "must be a number from 0.1 to 40"},
    {WithLayer(R"({"source": "sine", "pitch": 440, "filters": {"type": "lowpass", "cutoff": 400},
                   "envelope": {"decay": 0.1}})"),
     kLayer + ".filters", "must be a list of filters"},
    // Envelopes.
    {WithLayer(R"({"source": "sine", "pitch": 440, "envelope": {"points": [[0, 0], [0.1, 0.2]]}})"),
     kLayer + ".envelope.points[1][1]", "must be 0, so the sound ends in silence"},
    {WithLayer(R"({"source": "sine", "pitch": 440, "envelope": {"points": [[0.1, 1], [0.2, 0]]}})"),
     kLayer + ".envelope.points[0][0]", "must be 0"},
    {WithLayer(R"({"source": "sine", "pitch": 440,
                   "envelope": {"points": [[0, 0], [0.1, 1], [0.1, 0]]}})"),
     kLayer + ".envelope.points[2][0]", "must be later than the point before"},
    {WithLayer(
         R"({"source": "sine", "pitch": 440, "envelope": {"points": [[0, 0], [0.1, 1.5], [0.2, 0]]}})"),
     kLayer + ".envelope.points[1][1]", "must be a number from 0 to 1"},
    {WithLayer(R"({"source": "sine", "pitch": 440, "envelope": {"points": [[0, 0], [0.1, 0]]}})"),
     kLayer + ".envelope.points", "never rises above 0"},
    {WithLayer(R"({"source": "sine", "pitch": 440, "envelope": {"sustain": 0.5, "hold": 0.1}})"),
     kLayer + ".envelope.release", "must be above 0 when sustain is above 0"},
    {WithLayer(R"({"source": "sine", "pitch": 440, "envelope": {"decay": 0.1, "release": 0.1}})"),
     kLayer + ".envelope.release", "has no effect when sustain is 0"},
    {WithLayer(R"({"source": "sine", "pitch": 440, "envelope": {}})"), kLayer + ".envelope",
     "never rises above 0"},
    {WithLayer(R"({"source": "sine", "pitch": 440, "envelope": {"decay": 0.1, "curve": 50}})"),
     kLayer + ".envelope.curve", "must be a number from -20 to 20"},
    // Repeats.
    {WithLayer(R"({"source": "sine", "pitch": 440, "envelope": {"decay": 0.1},
                   "repeat": {"count": 3, "every": 0.1, "jitter": 0.02}})"),
     kLayer + ".repeat.seed", "a repeat with jitter needs its own seed"},
    {WithLayer(R"({"source": "sine", "pitch": 440, "envelope": {"decay": 0.1},
                   "repeat": {"count": 2.5, "every": 0.1}})"),
     kLayer + ".repeat.count", "must be a whole number from 1 to 10000"},
    {WithLayer(
         R"({"source": "sine", "pitch": 440, "envelope": {"decay": 0.1}, "repeat": {"count": 2}})"),
     kLayer + ".repeat.every", "is missing"},
    // Sounds.
    {WithSound("A.wav", R"("layers": [)" + std::string(kGoodLayer) + "]"), "sounds.A.wav.peak",
     "is missing"},
    {WithSound("A.wav", R"("peak": 1.5, "layers": [)" + std::string(kGoodLayer) + "]"),
     "sounds.A.wav.peak", "must be a number above 0 and at most 1"},
    {WithSound("A.wav", R"("peak": 0.5, "layers": [])"), "sounds.A.wav.layers",
     "must be a non-empty list of layers"},
    {WithSound("A.mp3", GoodSound()), "sounds.A.mp3", "must be a file name ending in .wav"},
    {WithSound("sub/A.wav", GoodSound()), "sounds.sub/A.wav", "must be a file name ending in .wav"},
    {WithSound("A.wav", GoodSound() + R"(, "note": 3)"), "sounds.A.wav.note", "must be a string"},
    {WithSound("A.wav", R"("peak": 0.5, "layers": [{"source": "sine", "pitch": 440,
                          "envelope": {"sustain": 1, "hold": 25, "release": 0.1}, "start": 10}])"),
     "sounds.A.wav", "a sound may last at most 30 s"},
    // The bank.
    {R"({"sounds": {"A.wav": {)" + GoodSound() + R"(}, "A.wav": {)" + GoodSound() + "}}}",
     "sounds.A.wav", "appears twice"},
    {WithLayer(
         R"({"source": "sine", "pitch": 440, "gain": 1, "envelope": {"decay": 0.1}, "gain": 2})"),
     kLayer + ".gain", "appears twice"},
    {R"({"sounds": {"A.wav": {"peak": 0.5,)", "", "is not valid JSON"},
    {R"({"sound": {}})", "sound", "is not a known key"},
    {R"({})", "sounds", "is missing"},
    {R"({"sounds": {}})", "sounds", "with at least one"},
    {R"([1, 2])", "", "must be an object"},
};

// Runs each table text through the parser and checks the parts of the thrown error one by one,
// then the message put together from them. An exception of another type is not caught here and
// fails the test.
TEST(SoundBankErrors, NameFilePathAndReason) {
    for (const ErrorCase& c : kErrorCases) {
        // The cases have no names, so the bank text is attached to each failure to show which one
        // broke.
        SCOPED_TRACE(c.text);
        try {
            content::ParseSoundBank(c.text, "content/sounds/bad.json");
            // Reached only if the parser threw nothing. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const content::ContentError& e) {
            EXPECT_EQ(e.File(), "content/sounds/bad.json");
            EXPECT_EQ(e.Path(), c.path);
            // Only a part has to match, so the wording around it may change freely. The full
            // reason is printed when the part is not found.
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.Reason();
            // Ties what() to the separate parts, so the printed line cannot drift from File, Path
            // and Reason.
            EXPECT_EQ(std::string(e.what()),
                      content::FormatLocation(e.File(), e.Path()) + ": " + e.Reason());
        }
    }
}

// Only known once rendered: nothing is heard under the sound's own envelope.
TEST(SoundBankErrors, SilentSoundIsRefusedWhenRendered) {
    // Each value is valid alone, but the sound's envelope is back at 0 after 0.2 s while the layer
    // starts only at 0.5 s, so nothing is left to hear. Parsing stays outside the try block: a
    // ContentError thrown here would fail the test instead of passing for the renderer's refusal.
    const content::SoundBank bank = content::ParseSoundBank(
        WithSound("A.wav", R"("peak": 0.5, "envelope": {"points": [[0, 0], [0.1, 1], [0.2, 0]]},
                              "layers": [{"source": "sine", "pitch": 440, "start": 0.5,
                                          "envelope": {"decay": 0.1}}])"),
        "bad.json");
    try {
        // The bank's file name is handed over separately so that an error found while rendering
        // can still name the file.
        content::RenderSound(bank.sounds.at(0), bank.sourceFile);
        ADD_FAILURE() << "rendered";
    } catch (const content::ContentError& e) {
        EXPECT_EQ(e.File(), "bad.json");
        // No single value is to blame, so the path stops at the sound.
        EXPECT_EQ(e.Path(), "sounds.A.wav");
        EXPECT_NE(e.Reason().find("is silent"), std::string::npos);
    }
}

TEST(SoundBankErrors, MissingFileCannotBeRead) {
    try {
        content::ReadSoundBank("/nonexistent/bank.json");
        ADD_FAILURE() << "read";
    } catch (const content::ContentError& e) {
        // The whole message is compared: with no JSON value to point at, the reason follows the
        // file name directly.
        EXPECT_EQ(std::string(e.what()), "/nonexistent/bank.json: cannot be read");
    }
}

// Exit code 2 is for a wrong command line, apart from the 1 that a faulty or unreadable bank
// gives.
TEST(SoundCommand, UsageMistakesExitWithTwo) {
    // In order: no arguments, no output option, no bank, an option without its value, an unknown
    // option, and two banks.
    const std::vector<std::vector<std::string>> cases = {{},
                                                         {"bank.json"},
                                                         {"-o", "out"},
                                                         {"bank.json", "-o"},
                                                         {"bank.json", "-x", "out"},
                                                         {"a.json", "b.json", "-o", "out"}};
    for (const auto& args : cases) {
        // Capturing has to start before the call. GetCapturedStderr ends it and restores the
        // stream, so each pass needs a capture of its own.
        testing::internal::CaptureStderr();
        EXPECT_EQ(content::RunSoundCommand(args), 2) << args.size();
        EXPECT_NE(testing::internal::GetCapturedStderr().find("usage:"), std::string::npos);
    }
}

// Checks the exit code, the exact error output and the absence of output, first for a bank with a
// fault and then for one that does not exist.
TEST(SoundCommand, FaultyBankPrintsOneLineWritesNothingAndExitsWithOne) {
    testing_support::TempDir dir;
    // The bank is written through a temporary stream, which is flushed and closed at the end of
    // its statement, so the command reads a complete file.
    const std::string bankPath = dir.File("bank.json");
    // The first sound is fine, the second faulty: neither may be written.
    std::ofstream(bankPath) << R"({"sounds": {"A.wav": {)" << GoodSound()
                            << R"(}, "B.wav": {"layers": []}}})";
    // Only a path so far. The directory is not created here, so the check below also shows that
    // the command did not create it.
    const std::string out = dir.File("out");
    testing::internal::CaptureStderr();
    // The leading word "sound" is accepted here, while the second call leaves it out, so both
    // forms are covered.
    EXPECT_EQ(content::RunSoundCommand({"sound", bankPath, "-o", out}), 1);
    // Equality rather than a search proves that there is just one line. B.wav lacks a peak and
    // also has an empty layer list, yet only the peak is reported.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              bankPath + ": sounds.B.wav.peak: is missing\n");
    // A command that wrote each sound as soon as it was ready would have left A.wav behind here.
    EXPECT_FALSE(std::filesystem::exists(out));

    testing::internal::CaptureStderr();
    EXPECT_EQ(content::RunSoundCommand({dir.File("missing.json"), "-o", out}), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              dir.File("missing.json") + ": cannot be read\n");
}

}  // namespace
