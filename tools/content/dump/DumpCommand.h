#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace content {

// `sidestrike-content dump FILE...`: prints each packaged or saved file as one JSON document
// (its "file" and "kind", then its content), chosen by the file's extension. A file that cannot
// be read or parsed, or whose type is unknown, gets one line on err ("FILE: offset N: what" for
// a parse) and the others are still dumped. While it runs, the debug log (through which the
// parsers report) goes to err instead of stderr. Returns 0 when every file was dumped, 1 when
// one was not, 2 on a usage error.
int RunDumpCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace content
