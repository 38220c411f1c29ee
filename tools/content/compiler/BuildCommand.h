#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "content/compiler/CompileStage.h"

namespace content {

// build SRC -o OUT: compiles every source under SRC and writes the packaged files into OUT.
// Files whose bytes did not change are left alone, files an earlier build wrote that are no
// longer produced are removed (the list lives in OUT/.content-manifest, which gives each file's
// size and checksum for the game to check its sets against), and OUT/.content-stamp is touched
// last so a build system can depend on it. Returns the process exit code: 0, 1 for a
// content error (printed as "file: path: reason"), 2 for bad arguments.
int RunBuildCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
// The same with other stages in place of the build's own (a test's stage, say).
int RunBuildCommand(const std::vector<std::string>& args, std::span<const Stage> stages,
                    std::FILE* out, std::FILE* err);

}  // namespace content
