// sidestrike-content: builds the packaged content from its readable sources and inspects
// packaged and saved files.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void PrintUsage() {
    std::fputs(
        "usage: sidestrike-content COMMAND ...\n"
        "commands:\n"
        "  (none yet)\n",
        stderr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        PrintUsage();
        return args.empty() ? 2 : 0;
    }
    std::fprintf(stderr, "sidestrike-content: unknown command %s\n", args[0].c_str());
    PrintUsage();
    return 2;
}
