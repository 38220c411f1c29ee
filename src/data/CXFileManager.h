#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/SharedTypes.h"
#include "data/ContentCheck.h"
#include "data/ResourceArray.h"
#include "data/S_MAP_RECORD_INFO.h"
#include "data/S_OPTION_USED_FS.h"
#include "format/SavedFiles.h"
#include "map/CXObjTypeInMap.h"

class CXAction;
class CXFrame;
class CXMap;
class CXPatternMgr;

// The run's file manager. It owns every loaded resource, grouped in the sets the scenes load
// and release as they come and go: the common set (characters, digits, gauges; kept for the
// whole run), the menu set with the menu map, the game set with the played, background and
// result maps, and the preview set of the map select. Everything else refers to these by plain
// pointers. It also keeps the player's options and progress: "FS.fop", "stgClr.fss" and
// "mRcd.fms" in the writable directory.
class CXFileManager {
public:
    // The sets, for the read-only array accessors.
    enum class Set { Common, Menu, Game, Preview };
    // LoadMap's kinds: which map it loads and with which object-type list.
    static constexpr int kMapKindGame = 0;
    static constexpr int kMapKindMenu = 1;
    static constexpr int kMapKindPreview = 2;

    // Takes the window size from the engine's view (after screen fitting) and the writable
    // directory, and whether saving is on there, from the engine's file utility.
    CXFileManager();
    // A non-empty savingOffReason switches saving off for the manager's life: one log line says
    // so and why, loads read what the directory holds (defaults where nothing can be read), and
    // every save yields 0 without touching the directory.
    CXFileManager(SIZE_WH winSize, std::string writableDir, std::string savingOffReason = {});
    CXFileManager(const CXFileManager&) = delete;
    CXFileManager& operator=(const CXFileManager&) = delete;
    // Releases the preview set, the menu set, the game set, the common set, then the object types.
    ~CXFileManager();

    // ---- Resource sets. Loads yield 1, or 0 at the first file that fails (logged); what was
    // built stays owned here until the matching release, and a part-loaded kind is loaded again
    // from its start when next asked for. Before a set loads, its packaged files are checked
    // against the content manifest (ContentCheck): every file missing, short or changed is
    // named and the load yields 0 without building anything.

    // The common set: sheets, actions, pattern sets. Does nothing when its pattern sets are
    // already loaded.
    int LoadObject();
    // The menu sheets, actions and pattern sets, each kind unless already loaded; then, after
    // releasing any result, background, current and menu map, the menu map numbered by the map
    // index to load (0 main menu, 1 stage select, 2 map select) with "Menu.xoi".
    int LoadObjOnlyMenu();
    // Unless keepResources, the game sheets, actions and pattern sets; then, after releasing the
    // result, background and current map, the maps of the map index to load from the stage list,
    // or the score-map list when mapMode is non-zero, with "Stage.xoi".
    int LoadObjOnlyGame(bool keepResources, int mapMode);
    // The preview sheet and actions unless loaded, then map index (0 … 4) of the score maps
    // without pattern sets or object types, replacing the previous preview. Yields 1 loaded,
    // 0 failed, -1 when that index is the one loaded already (nothing changes). The index is
    // remembered once its map has been tried, so a map that fails is not tried again every frame.
    int LoadObjOnlyPreviewMap(int index);
    // Pattern sets, sheets, actions of the common set.
    void ReleaseObject();
    // Pattern sets, sheets, actions of the menu set, then the menu map.
    void ReleaseObjectMenu();
    // Pattern sets, sheets, actions of the game set, then the result, background and current map.
    void ReleaseObjectGame();
    // The preview map, actions, sheets; then no preview index is loaded.
    void ReleaseObjectPreviewMap();
    void ReleaseObjTypeInMap();

    // Replace out with the named items, created and loaded in order; the first failure stops
    // the load with 0. Actions find their sheet among sheets; pattern sets their sheet and actions.
    static int LoadFrame(ResourceArray<CXFrame>* out, std::span<const char* const> names);
    static int LoadAction(ResourceArray<CXAction>* out, std::span<const char* const> names,
                          const std::vector<CXFrame*>& sheets);
    static int LoadPattern(ResourceArray<CXPatternMgr>* out, std::span<const char* const> names,
                           const std::vector<CXFrame*>& sheets,
                           const std::vector<CXAction*>& actions);
    // Loads maps of a name list against the given resources; kind kMapKindGame loads entry
    // index + 1 as the current map, entry 0 as the background and entry 1 as the result map
    // (stopping at the first that fails); kMapKindMenu entry index as the menu map;
    // kMapKindPreview entry index as the preview map, without object types. A map that fails
    // stays as the manager's map, part-loaded, until released.
    int LoadMap(std::span<const char* const> names, int index, CXFrame* const* sheets,
                int sheetCount, CXAction* const* actions, int actionCount,
                CXPatternMgr* const* patternSets, int patternSetCount, int kind);

    // The first pattern set with that code among the common, then the game, then the menu
    // pattern sets; null when none has it.
    CXPatternMgr* GetPatternMgrWithCode(uint32_t code) const;

    // Null when not loaded.
    CXMap* GetCurMap() const { return m_curMap.get(); }
    CXMap* GetBGMap() const { return m_bgMap.get(); }
    CXMap* GetResultMap() const { return m_resultMap.get(); }
    CXMap* GetCurMapMenu() const { return m_menuMap.get(); }
    CXMap* GetCurMapPreview() const { return m_previewMap.get(); }
    CXPatternMgr* const* GetPatternMgrPP() const { return GetPatternMgrs(Set::Common).Data(); }
    int GetCountPatternMgr() const { return GetPatternMgrs(Set::Common).Count(); }
    CXPatternMgr* const* GetPatternMgrPPMenu() const { return GetPatternMgrs(Set::Menu).Data(); }
    int GetCountPatternMgrMenu() const { return GetPatternMgrs(Set::Menu).Count(); }
    CXPatternMgr* const* GetPatternMgrPPGame() const { return GetPatternMgrs(Set::Game).Data(); }
    int GetCountPatternMgrGame() const { return GetPatternMgrs(Set::Game).Count(); }
    // What a set holds, in the order of its name tables (the preview set has no pattern sets).
    const ResourceArray<CXFrame>& GetFrames(Set set) const { return Arrays(set).frames; }
    const ResourceArray<CXAction>& GetActions(Set set) const { return Arrays(set).actions; }
    const ResourceArray<CXPatternMgr>& GetPatternMgrs(Set set) const {
        return Arrays(set).patternMgrs;
    }
    // The object types of the last menu or game map loaded.
    const std::vector<CXObjTypeInMap>& GetObjTypeInMap() const { return m_objTypes; }
    int GetCountObjTypeInMap() const;

    // ---- Saved data

    // Reads the options; when the file does not exist, takes the defaults and writes them. A
    // short or unreadable file yields the missing fields at their defaults, and an unreadable
    // one is left as it is. Always yields 1: a game that cannot save still plays.
    int LoadOption();
    // Replaces the file in one step, so a failed write keeps the previous one. Yields 1, or 0
    // when the file could not be written (a log line names it and the system's reason) or
    // saving is off.
    int SaveOption();
    // The record itself; the play scene changes it in place. Never null.
    S_OPTION_USED_FS* GetOption() { return &m_option; }
    void SetSoundOption(bool on) { m_option.soundOn = on; }

    // Replaces the stage clear information with the file's (what a damaged file lacks takes the
    // defaults); a missing file is written with no stage reached. Yields 1, or 0 (with a log
    // line, nothing changed, nothing written) when something exists under the name but cannot
    // be read, so the player's progress is never replaced because of a passing fault.
    int LoadStageClearInfo();
    // Records a clear of stage (1 … 18) in time seconds: a stage reached for the first time takes
    // the time, a stage reached before keeps the smaller one. Stages below 1 and above 18 change
    // nothing. Then writes the file; yields 1, or 0 (with a log line) when it could not be
    // written, the previous file being kept.
    int SaveStageClearInfo(int stage, int time);
    // Writes a file in which every stage but the last is reached; what is in memory stays as it
    // is until the file is loaded again. Yields 1 or 0 as SaveStageClearInfo does.
    int SaveAllStageClear();
    // The reached count, then the clear time of stages 1 … 18: element s is stage s. Never null.
    int* GetStageClearInfo() { return m_stageClearInfo.data(); }

    // As LoadStageClearInfo, for the map records; a missing file is written from memory.
    int LoadMapRecordInfo();
    // Sets the play type and value of record mapIndex (0 … 4; others are ignored).
    void SetMapRecordInfo(int mapIndex, int playType, int value);
    // Writes all five records; yields 1, or 0 (with a log line) when the file could not be
    // written, the previous file being kept.
    int SaveMapRecordInfo();
    // The record itself; the map-select scene changes its play type in place. Null outside 0 … 4.
    S_MAP_RECORD_INFO* GetMapRecordInfo(int mapIndex);

    // 0 stage mode, 1 map mode.
    void SetPlayMode(int mode) { m_playMode = mode; }
    int GetPlayMode() const { return m_playMode; }
    // kMapIndexNext moves on to the next map; any other value replaces the index.
    void SetMapIndexToLoad(int index);
    int GetMapIndexToLoad() const { return m_mapIndexToLoad; }
    // Whether saves reach the writable directory (see the constructor).
    bool IsSavingOn() const { return m_savingOffReason.empty(); }

    static constexpr int kMapIndexNext = 1000;

private:
    // The sheets (with their textures), actions and pattern sets of a set against the manifest.
    bool CheckSetFiles(std::span<const char* const> sheets, std::span<const char* const> actions,
                       std::span<const char* const> patternSets);
    std::string GetSavedFilePath(const char* name) const;
    // Replaces the file in one step; logs and yields 0 when that fails.
    int WriteSavedFile(const char* name, const std::vector<uint8_t>& bytes) const;
    void SetDefaultOption();
    void SetDefaultButtons();
    void SetDefaultStageClearInfo();
    void SetDefaultMapRecordInfo();

    // Per set: sheets, actions and (but for the preview) pattern sets.
    // One set's loaded files and the name tables they come from.
    struct SetArrays {
        std::span<const char* const> frameNames;
        std::span<const char* const> actionNames;
        std::span<const char* const> patternNames;  // none for the preview set
        ResourceArray<CXFrame> frames;
        ResourceArray<CXAction> actions;
        ResourceArray<CXPatternMgr> patternMgrs;
    };
    SetArrays& Arrays(Set set) { return m_sets[static_cast<size_t>(set)]; }
    const SetArrays& Arrays(Set set) const { return m_sets[static_cast<size_t>(set)]; }
    // Loads the kinds of the set that are not complete, in the order sheets, actions, pattern
    // sets; a set other than the common one finds what it names among the common set's
    // resources first, then its own. A kind is incomplete only after a failed load, when the
    // kinds after it are incomplete too, so each kind loaded again is followed by the later ones.
    int LoadSetKinds(Set set);
    // The resources a set's files and maps may name: the common set's, then the set's own.
    template <typename T>
    std::vector<T*> Visible(Set set, ResourceArray<T> SetArrays::*kind) const;

    std::array<SetArrays, 4> m_sets;
    std::vector<CXObjTypeInMap> m_objTypes;
    std::unique_ptr<CXMap> m_curMap;
    std::unique_ptr<CXMap> m_bgMap;
    std::unique_ptr<CXMap> m_resultMap;
    std::unique_ptr<CXMap> m_menuMap;
    std::unique_ptr<CXMap> m_previewMap;
    int m_previewIndex = -1;
    ContentCheck m_contentCheck;

    S_OPTION_USED_FS m_option;
    std::array<int, 1 + kStageCount> m_stageClearInfo{};
    std::array<S_MAP_RECORD_INFO, kMapRecordCount> m_mapRecordInfo;
    int m_playMode = 0;
    int m_mapIndexToLoad = -1;
    SIZE_WH m_winSize;
    std::string m_writablePath;  // with a trailing '/', or empty for the working directory
    std::string m_savingOffReason;
};
