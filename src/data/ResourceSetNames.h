#pragma once

// The files of each resource set, by base name (N stands for "N.anf", "N.act", "N.pts" or
// "N.xmm" with its companions). The order is the order of the loaded arrays, which pattern
// sets and maps index, so it never changes.

inline constexpr const char* kCommonFrameNames[] = {"Debug", "Text", "X", "B", "D", "Number"};
inline constexpr const char* kCommonActionNames[] = {
    "B_Appear", "B_Attack",  "B_Attack2", "B_Avoid",  "B_Damage",  "B_Move",  "D_Move",
    "D_Damage", "D_Attack",  "D_Avoid",   "X_Attack", "X_Attack2", "X_Avoid", "X_Damage",
    "X_Move",   "Text_Stay", "Text_TV",   "Number",   "Time",      "Hp"};
inline constexpr const char* kCommonPatternNames[] = {"B",    "D",  "X",   "Number",
                                                      "Time", "Hp", "HpB", "HpD"};

inline constexpr const char* kMenuFrameNames[] = {"Title", "MI", "A", "MapIcon"};
inline constexpr const char* kMenuActionNames[] = {
    "Title",     "MI_BtnText", "MI_Button", "MI_Plant", "MI_TV",     "A_Appear", "A_Attack",
    "A_Attack2", "A_Avoid",    "A_Damage",  "A_Move",   "A_ForMenu", "MapIcon"};
inline constexpr const char* kMenuPatternNames[] = {
    "MI_StageBtn",    "MI_ScoreBtn", "MI_TV",      "MI_TVGoMain", "MI_BTV",
    "MI_TVGoGCenter", "MI_Beam",     "MI_MapType", "MA",          "MapIcon"};
// By the menu map number: 0 main menu, 1 stage select, 2 map select.
inline constexpr const char* kMenuMapNames[] = {"MainMenu", "SelectStage", "SelectMap"};

inline constexpr const char* kGameFrameNames[] = {"In", "M1", "M3"};
inline constexpr const char* kGameActionNames[] = {
    "In_MoveTo", "In_Attack",  "In_MenuPlay", "In_RemainNPC", "M1_Stay", "M1_Move2",
    "M1_Move3",  "M1_MoveArm", "M3_Stay",     "M1_Emblem",    "M1_Scff"};
inline constexpr const char* kGamePatternNames[] = {
    "In_MoveTo", "In_Attack", "In_RNpcB", "In_RNpcD", "M1001",
    "M1002",     "M1003",     "M1004",    "M1011",    "MenuOnPlay"};
// Entry 0 is the background map, entry 1 the result map; map index i plays entry i + 2.
inline constexpr const char* kStageModeMapNames[] = {
    "BGMap",   "StageResult", "Stage01", "Stage02", "Stage03", "Stage04", "Stage05",
    "Stage06", "Stage07",     "Stage08", "Stage09", "Stage10", "Stage11", "Stage12",
    "Stage13", "Stage14",     "Stage15", "Stage16", "Stage17", "Stage18"};
inline constexpr const char* kMapModeMapNames[] = {"BGMap", "RecordResult", "SCP1", "SCP2",
                                                   "SCP3",  "SCP4",         "SCP5"};

inline constexpr const char* kPreviewFrameNames[] = {"M1"};
inline constexpr const char* kPreviewActionNames[] = {"M1_Stay",    "M1_Move2",  "M1_Move3",
                                                      "M1_MoveArm", "M1_Emblem", "M1_Scff"};
inline constexpr const char* kPreviewMapNames[] = {"SCP1", "SCP2", "SCP3", "SCP4", "SCP5"};

// The object types of the placements in menu maps and in game maps.
inline constexpr const char* kMenuObjTypeFileName = "Menu.xoi";
inline constexpr const char* kStageObjTypeFileName = "Stage.xoi";
