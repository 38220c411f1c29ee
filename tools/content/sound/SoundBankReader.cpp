/*
 * Turns the JSON text of a sound bank into checked recipes and stops at the first fault.
 * ReadSoundBank loads the text and passes it to ParseSoundBank, which parses it with
 * DuplicateKeyCheck listening and then lets BankReader walk the finished tree, from sounds to
 * layers to their filters, pitches, envelopes and repeats. The methods that convert a value also
 * receive its JSON path, extended by Child or Element on the way down, so that an error can name
 * the exact spot. Repeated keys must be caught during parsing, because the tree no longer shows
 * them.
 */
#include "content/sound/SoundBankReader.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "content/Diagnostics.h"
#include "content/sound/SoundRenderer.h"

namespace content {

namespace {

using nlohmann::json;

// Limits single times through kTime and kDuration and also the whole sound in Sound. The messages
// of those two rules spell out the 30, so they must change together with it.
constexpr double kMaxSoundSeconds = 30.0;
constexpr int kMaxRepeatCount = 10000;

// A range whose ends are separately open or closed, with the reason given when a value falls
// outside. The message repeats the bounds in words, so a changed bound needs a changed message.
struct NumberRule {
    double min;
    bool minIncluded;
    double max;
    bool maxIncluded;
    const char* message;
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Just below half the sample rate: the filters and oscillators need room under it.
constexpr NumberRule kFrequency{0, false, 20000, true,
                                "must be a positive number of Hz, at most 20000"};
constexpr NumberRule kTime{0, true, kMaxSoundSeconds, true,
                           "must be a number of seconds from 0 to 30"};
// Differs from kTime in refusing 0; it is used for the time of a glide, which needs a real span
// between its two frequencies.
constexpr NumberRule kDuration{0, false, kMaxSoundSeconds, true,
                               "must be a positive number of seconds, at most 30"};
constexpr NumberRule kLevel{0, true, 1, true, "must be a number from 0 to 1"};
constexpr NumberRule kPeak{0, false, 1, true, "must be a number above 0 and at most 1"};
// The infinite upper end means that gain has no largest value; Number still refuses anything that
// is not finite.
constexpr NumberRule kGain{0, false, kInfinity, false, "must be a positive number"};
constexpr NumberRule kCurve{-20, true, 20, true, "must be a number from -20 to 20"};
constexpr NumberRule kQ{0.1, true, 40, true, "must be a number from 0.1 to 40"};

// The root has an empty path, so a top-level key gets no leading dot: "" and "sounds" give
// "sounds", then "A.wav" gives "sounds.A.wav".
std::string Child(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::string Element(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// Rejects a key met twice in one object while the text is parsed: the parsed object keeps
// only one of them, and a copied recipe whose name was not changed would silently replace the
// original.
class DuplicateKeyCheck {
public:
    explicit DuplicateKeyCheck(const std::string& file) : m_file(file) {}

    // The parser calls this for each event while it reads. The result true keeps the value in the
    // tree; a fault leaves by exception instead. The depth is not needed because m_frames tracks
    // the nesting.
    bool operator()(int /*depth*/, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                // NextPath is evaluated before the push, while the last frame is still the parent.
                // It must run once per container, because it also counts the array slot being
                // filled.
                m_frames.push_back(
                    {event == json::parse_event_t::object_start, {}, NextPath(), {}, 0});
                break;
            case json::parse_event_t::key: {
                // A key can only occur inside an object, whose start event has already pushed a
                // frame, so back() is valid here.
                Frame& top = m_frames.back();
                top.lastKey = parsed.get<std::string>();
                if (!top.keys.insert(top.lastKey).second)
                    throw ContentError(m_file, Child(top.path, top.lastKey), "appears twice");
                break;
            }
            case json::parse_event_t::value:
                // Counts plain values in an array; nested containers are counted by NextPath. In
                // [5, {...}] the 5 moves the index to 1, so the object's path ends in [1]. A plain
                // value at the root has no frame to count in.
                if (!m_frames.empty() && !m_frames.back().isObject) ++m_frames.back().index;
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                m_frames.pop_back();
                break;
        }
        return true;
    }

private:
    // One container that is still open. The keys and lastKey serve objects, and index, the next
    // free slot, serves arrays.
    struct Frame {
        bool isObject;
        std::set<std::string> keys;
        std::string path;
        std::string lastKey;
        size_t index;
    };

    // The path of a container that is starting, from the object key or array slot it fills.
    std::string NextPath() {
        if (m_frames.empty()) return "";
        Frame& parent = m_frames.back();
        if (parent.isObject) return Child(parent.path, parent.lastKey);
        // The old index names this container and the increment prepares for its next sibling.
        return Element(parent.path, parent.index++);
    }

    const std::string& m_file;
    // Open containers from the outermost to the innermost. Start events push and end events pop,
    // so the last one is the container being filled.
    std::vector<Frame> m_frames;
};

// Converts the parsed tree into recipes. The reader keeps no state besides the file name, and its
// conversion methods either return a value that passed their checks or leave through Fail, so
// callers need no error handling of their own.
class BankReader {
public:
    explicit BankReader(const std::string& file) : m_file(file) {}

    SoundBank Read(const json& root) const {
        RequireObject(root, "", "must be an object with \"sounds\"");
        CheckKeys(root, "", {"sounds"});
        const json& sounds = Require(root, "", "sounds");
        if (!sounds.is_object() || sounds.empty())
            Fail("sounds", "must be an object of sounds by file name, with at least one");
        SoundBank bank;
        bank.sourceFile = m_file;
        // The json type keeps its object keys sorted, so the bank lists its sounds in order of
        // name, whatever their order in the source.
        for (const auto& [name, value] : sounds.items())
            bank.sounds.push_back(Sound(name, value, Child("sounds", name)));
        return bank;
    }

private:
    // Being noreturn, it lets a method such as Curve end in a Fail without a return value after
    // it.
    [[noreturn]] void Fail(const std::string& path, const std::string& reason) const {
        throw ContentError(m_file, path, reason);
    }

    void RequireObject(const json& v, const std::string& path, const std::string& reason) const {
        if (!v.is_object()) Fail(path, reason);
    }

    // Every object accepts "note", a remark for whoever tunes the recipe next.
    void CheckKeys(const json& object, const std::string& path,
                   std::initializer_list<const char*> known) const {
        for (const auto& [key, value] : object.items()) {
            if (key == "note") {
                if (!value.is_string()) Fail(Child(path, key), "must be a string");
                continue;
            }
            bool found = false;
            std::string list;
            // Runs to the end even after a match, because the same loop builds the list of known
            // keys for the message.
            for (const char* k : known) {
                found = found || key == k;
                list += (list.empty() ? "" : ", ") + std::string(k);
            }
            if (!found) Fail(Child(path, key), "is not a known key (known: " + list + ", note)");
        }
    }

    // Returns a pointer into the tree, valid as long as the tree is, or null for an absent key. A
    // key written with the value null is still found, so it fails its type check instead of
    // counting as left out.
    static const json* Find(const json& object, const char* key) {
        const auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    const json& Require(const json& object, const std::string& path, const char* key) const {
        const json* value = Find(object, key);
        if (value == nullptr) Fail(Child(path, key), "is missing");
        return *value;
    }

    double Number(const json& v, const std::string& path, const NumberRule& rule) const {
        if (!v.is_number()) Fail(path, rule.message);
        const double x = v.get<double>();
        // The rule decides whether each bound itself passes: kFrequency refuses 0 but accepts
        // 20000, while kLevel accepts both 0 and 1.
        const bool aboveMin = rule.minIncluded ? x >= rule.min : x > rule.min;
        const bool belowMax = rule.maxIncluded ? x <= rule.max : x < rule.max;
        if (!std::isfinite(x) || !aboveMin || !belowMax) Fail(path, rule.message);
        return x;
    }

    double RequiredNumber(const json& object, const std::string& path, const char* key,
                          const NumberRule& rule) const {
        return Number(Require(object, path, key), Child(path, key), rule);
    }

    double OptionalNumber(const json& object, const std::string& path, const char* key,
                          const NumberRule& rule, double fallback) const {
        // The fallback applies only to an absent key and is returned unchecked, so callers must
        // pass one that makes sense for the field. A value that is present but wrong still fails.
        const json* value = Find(object, key);
        return value == nullptr ? fallback : Number(*value, Child(path, key), rule);
    }

    int64_t WholeNumber(const json& v, const std::string& path, int64_t min, int64_t max) const {
        const std::string reason =
            "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max);
        // Goes by how the number is written: 3 passes, while 3.0 is a floating-point value in the
        // tree and is refused.
        if (!v.is_number_integer()) Fail(path, reason);
        // Unsigned values beyond the signed range are out of every range used here.
        if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(max))
            Fail(path, reason);
        // Larger unsigned values have already failed, so this conversion can't wrap;
        // 18446744073709551615 would otherwise come out as -1.
        const int64_t x = v.get<int64_t>();
        if (x < min || x > max) Fail(path, reason);
        return x;
    }

    uint32_t Seed(const json& v, const std::string& path) const {
        // NoiseGenerator turns seed 0 into 1, so allowing 0 would let two different seeds give the
        // same noise. The upper limit is the largest uint32_t, so the cast loses nothing.
        return static_cast<uint32_t>(WholeNumber(v, path, 1, 4294967295LL));
    }

    // A pair [time, value] of a list of points.
    std::pair<double, double> Point(const json& v, const std::string& path, const char* what,
                                    const NumberRule& valueRule) const {
        if (!v.is_array() || v.size() != 2)
            Fail(path, std::string("must be a pair [time, ") + what + "]");
        // A braced list is evaluated from left to right, so a bad time is reported before a bad
        // value.
        return {Number(v[0], Element(path, 0), kTime), Number(v[1], Element(path, 1), valueRule)};
    }

    SoundCurve Curve(const json& v, const std::string& path) const {
        // A plain number is a constant frequency. Otherwise the key "points" or "from" selects the
        // form, in that order, and CheckKeys then refuses keys of the other form, so an object
        // with both "points" and "from" fails on "from".
        if (v.is_number()) return SoundCurve::Constant(Number(v, path, kFrequency));
        if (v.is_object() && v.contains("points")) {
            CheckKeys(v, path, {"points"});
            const json& list = v["points"];
            const std::string listPath = Child(path, "points");
            if (!list.is_array() || list.empty())
                Fail(listPath, "must be a non-empty list of [time, Hz] pairs");
            std::vector<SoundCurve::Point> points;
            for (size_t i = 0; i < list.size(); ++i) {
                const std::string at = Element(listPath, i);
                const auto [time, value] = Point(list[i], at, "Hz", kFrequency);
                // Equal times are refused as well as falling ones. With [[0, 200], [0.1, 150],
                // [0.1, 90]] the error points at points[2][0].
                if (!points.empty() && time <= points.back().time)
                    Fail(Element(at, 0), "must be later than the point before");
                points.push_back({time, value});
            }
            return SoundCurve::Points(std::move(points));
        }
        if (v.is_object() && v.contains("from")) {
            CheckKeys(v, path, {"from", "to", "time"});
            return SoundCurve::Glide(RequiredNumber(v, path, "from", kFrequency),
                                     RequiredNumber(v, path, "to", kFrequency),
                                     RequiredNumber(v, path, "time", kDuration));
        }
        Fail(path, std::string(kFrequency.message) + ", a glide {from, to, time} or {points}");
    }

    AmplitudeEnvelope Envelope(const json& v, const std::string& path) const {
        RequireObject(v, path,
                      "must be an object: {attack, decay, sustain, hold, release, curve} or "
                      "{points, curve}");
        // The key "points" alone decides the form. Mixing it with a key such as "attack" fails in
        // PointEnvelope, which does not know that key.
        if (v.contains("points")) return PointEnvelope(v, path);
        CheckKeys(v, path, {"attack", "decay", "sustain", "hold", "release", "curve"});
        const double attack = OptionalNumber(v, path, "attack", kTime, 0);
        const double decay = OptionalNumber(v, path, "decay", kTime, 0);
        const double sustain = OptionalNumber(v, path, "sustain", kLevel, 0);
        const double hold = OptionalNumber(v, path, "hold", kTime, 0);
        const double release = OptionalNumber(v, path, "release", kTime, 0);
        const double curve = OptionalNumber(v, path, "curve", kCurve, 0);
        // With sustain 0 the decay is what makes sound: Adsr reaches 1 only when there is a decay,
        // and otherwise rises just to sustain. An attack of 0.01 and a decay of 0.3 pass and end
        // at 0 after 0.31 s. A hold or release would merely lengthen the silence.
        if (sustain == 0) {
            if (decay == 0)
                Fail(path, "never rises above 0: give a decay, or a sustain with a release");
            if (hold > 0) Fail(Child(path, "hold"), "has no effect when sustain is 0");
            if (release > 0) Fail(Child(path, "release"), "has no effect when sustain is 0");
        } else if (release == 0) {
            // Without a release the last breakpoint would sit at the sustain level, and
            // AmplitudeEnvelope::At keeps the last level for any later time.
            Fail(Child(path, "release"),
                 "must be above 0 when sustain is above 0, so the sound ends in silence");
        }
        return AmplitudeEnvelope::Adsr(attack, decay, sustain, hold, release, curve);
    }

    AmplitudeEnvelope PointEnvelope(const json& v, const std::string& path) const {
        CheckKeys(v, path, {"points", "curve"});
        const double curve = OptionalNumber(v, path, "curve", kCurve, 0);
        const json& list = v["points"];
        const std::string listPath = Child(path, "points");
        // One point can't be enough: the last level must be 0, so a lone point would be silent.
        if (!list.is_array() || list.size() < 2)
            Fail(listPath, "must be a list of at least two [time, level] pairs");
        std::vector<AmplitudeEnvelope::Point> points;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = Element(listPath, i);
            const auto [time, level] = Point(list[i], at, "level", kLevel);
            if (i == 0 && time != 0)
                Fail(Element(at, 0), "must be 0: an envelope starts with its layer");
            // Strictly increasing times are what At needs: its binary search relies on the order,
            // and it divides by the time between neighbouring points.
            if (i > 0 && time <= points.back().time)
                Fail(Element(at, 0), "must be later than the point before");
            // One curve serves the whole envelope. A point's curve shapes the segment ending
            // there, so the copy on the first point has no effect.
            points.push_back({time, level, curve});
        }
        if (points.back().level != 0)
            Fail(Element(Element(listPath, list.size() - 1), 1),
                 "must be 0, so the sound ends in silence");
        // The points are moved away here, so the loudness check below asks the envelope instead.
        // It catches lists such as [[0, 0], [1, 0]], which pass the checks before it.
        AmplitudeEnvelope envelope(std::move(points));
        if (envelope.GetMaxLevel() == 0) Fail(listPath, "never rises above 0");
        return envelope;
    }

    SoundFilterRecipe Filter(const json& v, const std::string& path) const {
        RequireObject(v, path, "must be an object {type, cutoff, q}");
        CheckKeys(v, path, {"type", "cutoff", "q"});
        SoundFilterRecipe filter;
        const json& type = Require(v, path, "type");
        // Comparing the JSON value with text is true only for a string with exactly these
        // characters, so a number or "LowPass" ends in the error below.
        if (type == "lowpass") {
            filter.mode = FilterMode::LowPass;
        } else if (type == "bandpass") {
            filter.mode = FilterMode::BandPass;
        } else if (type == "highpass") {
            filter.mode = FilterMode::HighPass;
        } else {
            Fail(Child(path, "type"), "must be one of lowpass, bandpass, highpass");
        }
        filter.cutoff = Curve(Require(v, path, "cutoff"), Child(path, "cutoff"));
        // The default depends on the filter type, so the type must be read first. Both defaults
        // lie within the range of kQ, which OptionalNumber does not check for a fallback.
        const double defaultQ = filter.mode == FilterMode::BandPass ? 1.0 : 0.7071;
        filter.q = OptionalNumber(v, path, "q", kQ, defaultQ);
        return filter;
    }

    SoundRepeat Repeat(const json& v, const std::string& path) const {
        RequireObject(v, path, "must be an object {count, every, jitter, gainJitter, seed}");
        CheckKeys(v, path, {"count", "every", "jitter", "gainJitter", "seed"});
        SoundRepeat repeat;
        // The limit of kMaxRepeatCount keeps the value well inside int, so the cast is exact. The
        // smallest count is 1, not 0.
        repeat.count = static_cast<int>(
            WholeNumber(Require(v, path, "count"), Child(path, "count"), 1, kMaxRepeatCount));
        repeat.every = RequiredNumber(v, path, "every", kTime);
        repeat.jitter = OptionalNumber(v, path, "jitter", kTime, 0);
        repeat.gainJitter = OptionalNumber(v, path, "gainJitter", kLevel, 0);
        const json* seed = Find(v, "seed");
        // A seed is demanded once either kind of jitter is above 0. Without jitter it may be left
        // out, but one that is given is still checked and stored.
        if (seed != nullptr) {
            repeat.seed = Seed(*seed, Child(path, "seed"));
        } else if (repeat.jitter > 0 || repeat.gainJitter > 0) {
            Fail(Child(path, "seed"), "is missing: a repeat with jitter needs its own seed");
        }
        return repeat;
    }

    SoundLayer Layer(const json& v, const std::string& path) const {
        RequireObject(v, path, "must be an object (a layer)");
        SoundLayer layer;
        const json& source = Require(v, path, "source");
        const std::pair<const char*, SoundSource> kSources[] = {
            {"sine", SoundSource::Sine},        {"triangle", SoundSource::Triangle},
            {"square", SoundSource::Square},    {"saw", SoundSource::Saw},
            {"white", SoundSource::WhiteNoise}, {"pink", SoundSource::PinkNoise}};
        bool known = false;
        for (const auto& [name, kind] : kSources) {
            if (source == name) {
                layer.source = kind;
                known = true;
            }
        }
        if (!known)
            Fail(Child(path, "source"), "must be one of sine, triangle, square, saw, white, pink");

        // Decides between seed and pitch: noise must have a seed and an oscillator must have a
        // pitch. Both names are in the known keys below, so the misplaced one has to be refused
        // separately, with a message that says why.
        const bool noise = IsNoise(layer.source);
        if (noise && v.contains("pitch"))
            Fail(Child(path, "pitch"), "only an oscillator has a pitch; noise has no single one");
        if (!noise && v.contains("seed"))
            Fail(Child(path, "seed"), "only a noise source has a seed");
        CheckKeys(v, path,
                  {"source", "pitch", "seed", "filters", "envelope", "gain", "start", "repeat"});

        if (noise) {
            layer.seed = Seed(Require(v, path, "seed"), Child(path, "seed"));
        } else {
            layer.pitch = Curve(Require(v, path, "pitch"), Child(path, "pitch"));
        }
        // Filters are optional and keep the order in which they are listed. An empty list is
        // accepted and means the same as none.
        if (const json* filters = Find(v, "filters")) {
            const std::string filtersPath = Child(path, "filters");
            if (!filters->is_array()) Fail(filtersPath, "must be a list of filters");
            for (size_t i = 0; i < filters->size(); ++i)
                layer.filters.push_back(Filter((*filters)[i], Element(filtersPath, i)));
        }
        layer.envelope = Envelope(Require(v, path, "envelope"), Child(path, "envelope"));
        layer.gain = OptionalNumber(v, path, "gain", kGain, 1);
        layer.start = OptionalNumber(v, path, "start", kTime, 0);
        if (const json* repeat = Find(v, "repeat"))
            layer.repeat = Repeat(*repeat, Child(path, "repeat"));
        return layer;
    }

    SoundRecipe Sound(const std::string& name, const json& v, const std::string& path) const {
        const std::string kExtension = ".wav";
        // The length test refuses a bare ".wav", and the comparison is case-sensitive, so "A.WAV"
        // fails. Slashes of both kinds are refused, which keeps the key a plain file name without
        // a folder.
        if (name.size() <= kExtension.size() || !name.ends_with(kExtension) ||
            name.find_first_of("/\\") != std::string::npos) {
            Fail(path, "must be a file name ending in .wav");
        }
        RequireObject(v, path, "must be an object {peak, layers, envelope}");
        CheckKeys(v, path, {"peak", "layers", "envelope"});
        SoundRecipe recipe;
        recipe.fileName = name;
        recipe.peak = RequiredNumber(v, path, "peak", kPeak);
        const json& layers = Require(v, path, "layers");
        const std::string layersPath = Child(path, "layers");
        if (!layers.is_array() || layers.empty())
            Fail(layersPath, "must be a non-empty list of layers");
        for (size_t i = 0; i < layers.size(); ++i)
            recipe.layers.push_back(Layer(layers[i], Element(layersPath, i)));
        if (const json* envelope = Find(v, "envelope"))
            recipe.envelope = Envelope(*envelope, Child(path, "envelope"));

        // Measured on the finished recipe, because limits on single times don't limit their sum:
        // an attack of 20 and a decay of 20 each pass kTime but make an envelope of 40 s.
        const double seconds = GetSoundSeconds(recipe);
        if (seconds > kMaxSoundSeconds) {
            std::ostringstream reason;
            reason << "lasts " << seconds << " s; a sound may last at most " << kMaxSoundSeconds
                   << " s";
            Fail(path, reason.str());
        }
        return recipe;
    }

    // Held by reference, so the name must outlive the reader; ParseSoundBank uses the reader
    // within a single statement.
    const std::string& m_file;
};

}  // namespace

SoundBank ParseSoundBank(const std::string& text, const std::string& fileName) {
    json root;
    try {
        root = json::parse(text, DuplicateKeyCheck(fileName));
    } catch (const json::parse_error& e) {
        // Drop the library's "[json.exception.parse_error.101] " tag; the position stays.
        std::string message = e.what();
        // A message without the tag is kept whole; the 2 covers the bracket and the space after
        // it.
        if (const size_t tagEnd = message.find("] "); tagEnd != std::string::npos)
            message.erase(0, tagEnd + 2);
        throw ContentError(fileName, "", "is not valid JSON: " + message);
    }
    return BankReader(fileName).Read(root);
}

SoundBank ReadSoundBank(const std::string& path) {
    // Binary mode passes the bytes on without translating line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path, "", "cannot be read");
    // The extra parentheses around the first iterator are needed: without them this line would
    // declare a function named text.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ContentError(path, "", "cannot be read");
    return ParseSoundBank(text, path);
}

}  // namespace content
