#pragma once

#include <string>
#include <vector>

namespace content {

// `sound BANK.json -o OUTDIR`: renders every sound of the bank and writes it as OUTDIR/NAME
// (OUTDIR is created when missing). args are the words after the program name; a leading
// command word "sound" is skipped, so either the whole command line or only its operands may be
// passed. Returns 0 on success, 1 when the bank is faulty or a file cannot be written (one
// line "file: path: reason" on stderr), 2 for a usage mistake.
int RunSoundCommand(const std::vector<std::string>& args);

// Renders every sound of the bank at bankPath and writes the WAV files into outDir; returns
// their paths in the bank's order. Throws ContentError for a faulty bank and
// std::runtime_error when a file cannot be written.
std::vector<std::string> WriteSoundBank(const std::string& bankPath, const std::string& outDir);

}  // namespace content
