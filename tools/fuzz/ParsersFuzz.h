#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fuzz {

// Every parser of a packaged or saved file, one input at a time. Each input goes to every
// chosen parser; when one accepts it, the writer's bytes must parse again and write back
// unchanged, so a parser and its writer that disagree about a layout are found as well as reads
// out of bounds. With the inspector step on, the inspector's JSON is made from each accepted
// description too (it costs most of the time of a run, so it is off unless asked for).
class ParsersFuzz {
public:
    // formats: a comma-separated list of anf, act, pts, xmm, xor, xom, xtg, xoi, fop, fss,
    // fms; empty for all. False (with *error) when it names none of them.
    bool Choose(const std::string& formats, std::string* error);
    void SetInspectorStep(bool on) { m_inspector = on; }
    // Aborts with a line on stderr when a parser or writer misbehaves.
    void Run(std::span<const uint8_t> input) const;

    struct Parser;

private:
    std::vector<const Parser*> m_parsers;
    bool m_inspector = false;
};

}  // namespace fuzz
