// sidestrike-content: builds the packaged content from its readable sources and inspects
// packaged and saved files.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "content/AttackSheet.h"
#include "content/ContactSheet.h"
#include "content/compiler/BuildCommand.h"
#include "content/compiler/PreviewCommand.h"
#include "content/dump/DumpCommand.h"
#include "content/sound/SoundCommand.h"
#include "engine/Log.h"

namespace {

// Both the requested help and the usage errors go to stderr, so text piped from stdout holds only
// what a command itself writes there.
void PrintUsage() {
    std::fputs(
        "usage: sidestrike-content COMMAND ...\n"
        "commands:\n"
        "  build SRC -o OUT     compile the content sources in SRC into the assets directory OUT\n"
        "  dump FILE...         print packaged or saved files as JSON\n"
        "  sound BANK -o OUT    synthesise a sound bank's WAV files into OUT\n"
        "  preview MAP.xmm -o FILE.png [--scale S]\n"
        "                       draw a compiled map's geometry, objects and placements\n"
        "  overview MAP.xmm... -o FILE.png [--width W] [--columns N]\n"
        "                       the previews of many maps on one sheet\n"
        "  sheet SHEET.anf -o FILE.png [--scale N]\n"
        "                       draw a contact sheet of a frame sheet with its geometry\n"
        "  attacks SET.pts --target TARGET.pts -o FILE.png [--scale N]\n"
        "                       draw what each attack route of a fighter's standing pattern\n"
        "                       hits: its judged frames and the blow beside the target\n",
        stderr);
}

}  // namespace

// The first argument picks the command and the rest is handed over unchanged; whatever the command
// returns becomes the exit status of the process.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        PrintUsage();
        // Help that was asked for is a success and returns 0; a call without arguments is a usage
        // error and returns 2, like an unknown command below.
        return args.empty() ? 2 : 0;
    }
    // Forming begin() + 1 relies on the check above having dealt with an empty list. For "dump a
    // b", rest is {"a", "b"}; for a bare "dump" it is empty.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // Handled before the log is switched off, so a build keeps its log lines on stderr. The sound
    // and dump commands keep them too, because the condition below doesn't name them.
    if (args[0] == "build") return content::RunBuildCommand(rest, stdout, stderr);
    // These print a failing file's reason themselves; the loaders' log line would repeat it.
    if (args[0] == "preview" || args[0] == "overview" || args[0] == "sheet" || args[0] == "attacks")
        engine::Log::SetStderrEnabled(false);
    if (args[0] == "preview") return content::RunPreviewCommand(rest, stdout, stderr);
    if (args[0] == "overview") return content::RunOverviewCommand(rest, stdout, stderr);
    if (args[0] == "sheet") return content::RunSheetCommand(rest);
    if (args[0] == "attacks") return content::RunAttackSheetCommand(rest);
    if (args[0] == "sound") return content::RunSoundCommand(rest);
    if (args[0] == "dump") return content::RunDumpCommand(rest, stdout, stderr);
    // Reached only when no name matched, since every match above returns. The bad name is printed
    // before the long usage text.
    std::fprintf(stderr, "sidestrike-content: unknown command %s\n", args[0].c_str());
    PrintUsage();
    return 2;
}
