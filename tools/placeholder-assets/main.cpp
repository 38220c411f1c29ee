// sidestrike-placeholder-assets OUTDIR
//
// Writes the intro image under the name the game loads, "Default~iphone.png", until the content
// compiler draws its images itself. It is drawn from fixed shapes, so every run writes the same
// bytes.

#include <exception>
#include <filesystem>
#include <iostream>

#include "placeholder-assets/TitleCard.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sidestrike-placeholder-assets OUTDIR\n";
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    try {
        std::filesystem::create_directories(outDir);
        placeholder::DrawTitleCard().RotatedAnticlockwise().WritePng(outDir / "Default~iphone.png");
    } catch (const std::exception& e) {
        std::cerr << "sidestrike-placeholder-assets: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
