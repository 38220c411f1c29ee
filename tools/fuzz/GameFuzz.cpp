/*
 * Runs the main menu against a scratch copy of the pack in which one file has been replaced. The
 * constructor copies the pack, keeps the original bytes of each replaceable file and builds the
 * engine and the managers behind the game's global pointers. Run then overwrites one file, plays
 * the menu briefly and restores that file. Because those globals are shared by the whole process,
 * only one instance should be alive at a time.
 */
#include "fuzz/GameFuzz.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/CXUtilForHW.h"
#include "app/Globals.h"
#include "base/GameRandom.h"
#include "data/CXFileManager.h"
#include "data/ResourceSetNames.h"
#include "engine/Engine.h"
#include "engine/NullRenderer.h"
#include "engine/PngHeaderTextureFactory.h"
#include "engine/RecordingAudioPlayer.h"
#include "format/ContentManifest.h"
#include "scene/CMainMenuScene.h"
#include "sound/CSoundManager.h"

namespace fuzz {
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The order fixes what byte 0 of an input means, so inserting or reordering names makes saved
// inputs hit other files.
std::vector<std::string> MakeFiles() {
    std::vector<std::string> files;
    for (const char* name : kMenuFrameNames)
        files.push_back(std::string(name) + ".anf");
    for (const char* name : kMenuActionNames)
        files.push_back(std::string(name) + ".act");
    for (const char* name : kMenuPatternNames)
        files.push_back(std::string(name) + ".pts");
    for (const char* extension : {".xmm", ".xom", ".xtg", ".xor"})
        files.push_back(std::string(kMenuMapNames[0]) + extension);
    files.push_back(kMenuObjTypeFileName);
    return files;
}

}  // namespace

struct GameFuzz::State {
    fs::path root;
    fs::path assets;
    std::vector<std::vector<uint8_t>> originals;  // by file number; empty when not packaged
    std::unique_ptr<engine::Engine> engine;
    engine::NullRenderer renderer;
    std::unique_ptr<CXFileManager> files;
    std::unique_ptr<CSoundManager> sound;
    std::unique_ptr<CXUtilForHW> util;
    bool ok = false;

    // Also runs after a constructor that returned early, hence the test for the engine. The
    // director is purged while the managers and globals still exist, the globals are cleared
    // before their objects go, and the objects go in the reverse order of their making, so the
    // sound manager is gone before the engine whose audio it was given.
    ~State() {
        if (engine) engine->GetDirector().Purge();
        gpFileManager = nullptr;
        gpSoundManager = nullptr;
        gpUtilForHW = nullptr;
        util.reset();
        sound.reset();
        files.reset();
        engine.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

const std::vector<std::string>& GameFuzz::Files() {
    static const std::vector<std::string> files = MakeFiles();
    return files;
}

// Builds what Run takes apart. The index is stored in one byte, so it has to be below 256 to
// survive.
std::vector<uint8_t> GameFuzz::MakeInput(size_t index, std::span<const uint8_t> bytes) {
    std::vector<uint8_t> input;
    input.reserve(bytes.size() + 1);
    input.push_back(static_cast<uint8_t>(index));
    input.insert(input.end(), bytes.begin(), bytes.end());
    return input;
}

GameFuzz::GameFuzz(const std::string& packDir) : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    std::string pattern = (fs::temp_directory_path() / "sidestrike-gamefuzz-XXXXXX").string();
    // Replaces the X characters in pattern's own buffer with the name of the folder it created. On
    // failure ok stays false and Run does nothing.
    if (!mkdtemp(pattern.data())) return;
    s.root = pattern;
    s.assets = s.root / "assets";
    std::error_code ec;
    fs::copy(packDir, s.assets, fs::copy_options::recursive, ec);
    if (ec) return;
    fs::remove(s.assets / kContentManifestName, ec);
    // Follows the order of Files(), so one index serves both lists. A file that cannot be opened
    // reads as empty, which Run later takes to mean that the pack had none.
    for (const std::string& name : Files())
        s.originals.push_back(ReadAll(s.assets / name));

    const engine::Size size{1280, 720};
    s.engine = std::make_unique<engine::Engine>(
        size, engine::FileUtils(s.assets.string(), (s.root / "data").string()),
        std::make_unique<engine::PngHeaderTextureFactory>(),
        std::make_unique<engine::RecordingAudioPlayer>());
    const engine::Size win = s.engine->GetView().GetWinSize();
    s.files =
        std::make_unique<CXFileManager>(SIZE_WH{win.width, win.height}, (s.root / "data").string());
    s.sound = std::make_unique<CSoundManager>(s.engine->GetAudio());
    s.util = std::make_unique<CXUtilForHW>(SIZE_WH{win.width, win.height});
    gpFileManager = s.files.get();
    gpSoundManager = s.sound.get();
    gpUtilForHW = s.util.get();
    s.ok = s.files->LoadObject() == 1;
}

GameFuzz::~GameFuzz() = default;

bool GameFuzz::Ok() const {
    return m_state->ok;
}

void GameFuzz::Run(std::span<const uint8_t> input) {
    State& s = *m_state;
    if (!s.ok || input.empty()) return;
    // The modulo lets every byte value pick a file: a byte equal to the number of files wraps
    // round to the first.
    const size_t index = input[0] % Files().size();
    const fs::path path = s.assets / Files()[index];
    WriteAll(path, input.subspan(1));

    // The same seed before each input makes a failure repeatable from that input alone.
    GameRandom::Seed(1);
    s.files->ReleaseObjectMenu();
    s.files->SetMapIndexToLoad(0);
    engine::Director& director = s.engine->GetDirector();
    // A null scene is an accepted outcome for a damaged file; the purge and the restoring below
    // still take place.
    if (std::unique_ptr<engine::Scene> scene = CMainMenuScene::CreateScene()) {
        director.RunWithScene(std::move(scene));
        // Twelve steps of 1/60 s make 0.2 s of game time.
        for (int i = 0; i < kFrames; ++i)
            director.MainLoop(1 / 60.0f, &s.renderer);
    }
    director.Purge();

    // Without an original the file is deleted, as leaving it would carry this input's bytes into
    // later runs.
    if (s.originals[index].empty()) {
        std::error_code ec;
        fs::remove(path, ec);
    } else {
        WriteAll(path, s.originals[index]);
    }
}

}  // namespace fuzz
