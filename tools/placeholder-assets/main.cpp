// sidestrike-placeholder-assets OUTDIR APPLAUSE_WAV
//
// Writes stand-in packaged media under the file names the game loads, until the content
// compiler builds the real ones: the intro image and the effect sounds into OUTDIR, and the
// applause as a WAV file at APPLAUSE_WAV for the build to encode as the MP3 music. Everything
// is synthesised from fixed seeds, so every run writes the same bytes.

#include <exception>
#include <filesystem>
#include <iostream>

#include "placeholder-assets/EffectRecipes.h"
#include "placeholder-assets/TitleCard.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: sidestrike-placeholder-assets OUTDIR APPLAUSE_WAV\n";
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    const std::filesystem::path applausePath = argv[2];
    try {
        std::filesystem::create_directories(outDir);
        if (applausePath.has_parent_path()) {
            std::filesystem::create_directories(applausePath.parent_path());
        }
        placeholder::DrawTitleCard().RotatedAnticlockwise().WritePng(outDir / "Default~iphone.png");
        for (const placeholder::NamedSound& effect : placeholder::MakeEffects()) {
            effect.sound.WriteWav(outDir / effect.fileName);
        }
        placeholder::MakeApplause().WriteWav(applausePath);
    } catch (const std::exception& e) {
        std::cerr << "sidestrike-placeholder-assets: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
