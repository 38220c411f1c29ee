#pragma once

// The packaged sound files, played by name, and the effect numbers the sets are built from.
// Header-only, so the content compiler can name the same files without linking the manager.

constexpr int kEffectFileCount = 21;
constexpr int kBGMFileCount = 1;

// Effects are addressed by their index here.
inline constexpr const char* garrEffectFileName[kEffectFileCount] = {
    "BeatX01.wav", "BeatB01.wav", "BeatB02.wav",   "BeatB03.wav",   "BeatB04.wav", "BeatD01.wav",
    "BeatD02.wav", "BeatD03.wav", "RockRollB.wav", "RockRollD.wav", "temp.wav",    "TrainWind.wav",
    "X_Run.wav",   "AttackL.wav", "AttackR.wav",   "Drop.wav",      "B_Run.wav",   "D_Run.wav",
    "Touch1.wav",  "Touch2.wav",  "Warning.wav",
};

inline constexpr const char* garrBGMFileName[kBGMFileCount] = {"Applause.mp3"};

// Effect indices the sets are built from.
constexpr int kEffectPlayFirst = 0;
constexpr int kEffectPlayLast = 17;
constexpr int kEffectMenuFirst = 18;
constexpr int kEffectMenuLast = 19;
constexpr int kEffectWarning = 20;  // loaded with every set
