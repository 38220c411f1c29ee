/*
 * Loads and releases the resource sets and maps the scenes use, and reads and writes the player's
 * options, stage clears and map records. Sheets, actions, pattern sets and maps load in that
 * order, because each later kind is handed pointers to the earlier ones. The common set has to be
 * loaded before the others, whose loads put its items ahead of their own but do not load it.
 * SetMapIndexToLoad picks the map before a menu or game load. Saved data starts from defaults in
 * memory, is overlaid by a load, and reaches the disk only through the save methods.
 */
#include "data/CXFileManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "data/ResourceSetNames.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "format/ByteReader.h"
#include "map/CXMap.h"
#include "resource/CXAction.h"
#include "resource/CXFrame.h"
#include "resource/CXPatternMgr.h"

namespace {

// Default button places: in from the window's sides and up from its bottom edge.
constexpr float kButtonInsetX = 104;
// In a 480 by 320 window these insets put the left button at (104, 254) and the right one at (376,
// 254).
constexpr float kButtonInsetBottom = 66;

// The file that unlocks the stages reaches every stage but the last, each just inside the
// 3-minute clock.
constexpr int32_t kAllClearReachedCount = kStageCount - 1;
// Counted in seconds, one short of 3 * 60 = 180.
constexpr int32_t kAllClearTime = 179;

// The sets' sizes are part of the content's contract: pattern sets and maps index these arrays.
static_assert(std::size(kCommonFrameNames) == 6 && std::size(kCommonActionNames) == 20 &&
              std::size(kCommonPatternNames) == 8);
// The three menu maps are picked directly by the map index to load, so their order in the table
// matters as much as their number.
static_assert(std::size(kMenuFrameNames) == 4 && std::size(kMenuActionNames) == 13 &&
              std::size(kMenuPatternNames) == 10 && std::size(kMenuMapNames) == 3);
static_assert(std::size(kGameFrameNames) == 3 && std::size(kGameActionNames) == 11 &&
              std::size(kGamePatternNames) == 10);
// The 2 extra entries are the background map (entry 0) and the result map (entry 1). LoadMap
// relies on both standing ahead of the playable maps in either list.
static_assert(std::size(kStageModeMapNames) == 2 + kStageCount &&
              std::size(kMapModeMapNames) == 2 + kMapRecordCount);
// There is one preview per map record, so a single index can serve both the preview and its
// record.
static_assert(std::size(kPreviewFrameNames) == 1 && std::size(kPreviewActionNames) == 6 &&
              std::size(kPreviewMapNames) == kMapRecordCount);

// The actions, pattern sets and maps of a set see the common items followed by the set's own and
// take the first name that matches, so a common item wins a name both sets have.
template <typename T>
std::vector<T*> Combine(const ResourceArray<T>& common, const ResourceArray<T>& own) {
    // This is a copy of the pointers only. The items stay owned by their ResourceArray, so the
    // result must not be used after either array is released.
    std::vector<T*> all = common.Items();
    all.insert(all.end(), own.Items().begin(), own.Items().end());
    return all;
}

// The loaders treat the two failures differently: Missing lets them write a fresh file, while
// Unreadable must never lead to a write, since the player's data may still be there.
enum class SavedFileState { Missing, Read, Unreadable };

// Reads at most maxSize bytes of a saved file: the layouts have no use for more. Something
// under the name that cannot be opened or read is logged with what the caller does about it.
SavedFileState ReadSavedFile(const std::string& path, size_t maxSize, const char* consequence,
                             std::vector<uint8_t>* bytes) {
    bytes->clear();
    errno = 0;
    FILE* file = std::fopen(path.c_str(), "rb");
    // Saved at once, because later library calls, those made for logging included, may change
    // errno.
    const int openError = errno;
    // ENOTDIR: the writable directory is not a directory, so nothing was ever saved there.
    if (!file && (openError == ENOENT || openError == ENOTDIR)) return SavedFileState::Missing;
    if (!file) {
        engine::Log::Write("%s cannot be opened (%s); %s", path.c_str(), std::strerror(openError),
                           consequence);
        return SavedFileState::Unreadable;
    }
    // The buffer is sized to the limit for fread and then cut to what arrived. A short file gives
    // a short vector and a longer one loses its tail without a message; both count as Read, and
    // the parsers deal with missing fields.
    bytes->resize(maxSize);
    bytes->resize(std::fread(bytes->data(), 1, maxSize, file));
    const int readError = errno;
    // fread returns a short count both at the end of the file and on an error, and only ferror
    // tells them apart. On Linux a directory under the name opens for reading and fails here. The
    // stream's state has to be taken before fclose.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        engine::Log::Write("%s cannot be read (%s); %s", path.c_str(), std::strerror(readError),
                           consequence);
        // Drops whatever arrived before the error, so that no caller parses half a file as if it
        // were whole.
        bytes->clear();
        return SavedFileState::Unreadable;
    }
    return SavedFileState::Read;
}

// Pairs with FromOptionFileDesc. LoadOption sends the defaults through both, so a new option has
// to be added to both functions or it is lost on the way to or from the file.
OptionFileDesc ToOptionFileDesc(const S_OPTION_USED_FS& o) {
    OptionFileDesc d;
    d.soundOn = o.soundOn ? 1 : 0;
    d.volume = o.volume;
    d.volumeCopy = o.volumeCopy;
    d.backgroundShown = o.backgroundShown ? 1 : 0;
    d.viewScale = o.viewScale;
    d.attackButtonScale = o.attackButtonScale;
    d.leftButtonX = o.leftButton.x;
    d.leftButtonY = o.leftButton.y;
    d.rightButtonX = o.rightButton.x;
    d.rightButtonY = o.rightButton.y;
    d.buttonsFollowTouch = o.buttonsFollowTouch;
    return d;
}

// Any non-zero switch byte reads as on, while ToOptionFileDesc writes only 0 or 1. Numbers pass
// through unchecked; LoadOption tests the ones that have a range afterwards.
S_OPTION_USED_FS FromOptionFileDesc(const OptionFileDesc& d) {
    S_OPTION_USED_FS o;
    o.soundOn = d.soundOn != 0;
    o.volume = d.volume;
    o.volumeCopy = d.volumeCopy;
    o.backgroundShown = d.backgroundShown != 0;
    o.viewScale = d.viewScale;
    o.attackButtonScale = d.attackButtonScale;
    o.leftButton = {d.leftButtonX, d.leftButtonY};
    o.rightButton = {d.rightButtonX, d.rightButtonY};
    o.buttonsFollowTouch = d.buttonsFollowTouch;
    return o;
}

// Half-open: in a window 480 wide, 0 is inside and 480 is not. NaN fails both comparisons and so
// is never inside.
bool IsInside(float value, float limit) {
    return value >= 0 && value < limit;
}

// Closed ranges; NaN is never within.
bool IsWithin(float value, float lo, float hi) {
    return value >= lo && value <= hi;
}

// The ranges the game can use: volumes as the mixer takes them, the zoom as play clamps it (0
// marks a record play never filled in), the button size as the in-play menu sets it.
constexpr float kMaxViewScale = 2;
// The lower bound is above zero, so unlike the view scale a button scale of 0 is replaced by its
// default.
constexpr float kMinButtonScale = 0.1f;
constexpr float kMaxButtonScale = 2;

}  // namespace

// The size, directory and reason are taken once, so the engine must have its view and file utility
// set up before the manager is made. A later change of the window size does not reach m_winSize.
CXFileManager::CXFileManager()
    : CXFileManager(
          [] {
              const engine::Size size = engine::Engine::Get()->GetView().GetWinSize();
              return SIZE_WH{size.width, size.height};
          }(),
          engine::Engine::Get()->GetFileUtils().GetWritablePath(),
          engine::Engine::Get()->GetFileUtils().GetSavingOffReason()) {}

CXFileManager::CXFileManager(SIZE_WH winSize, std::string writableDir, std::string savingOffReason)
    : m_winSize(winSize),
      m_writablePath(std::move(writableDir)),
      m_savingOffReason(std::move(savingOffReason)) {
    // An empty directory gets no slash: adding one would turn the relative name into a path at the
    // file system's root.
    if (!m_writablePath.empty() && m_writablePath.back() != '/') m_writablePath += '/';
    // Stores spans, not copies, so the name tables must outlive the manager; the constant tables
    // passed here do.
    const auto names = [this](Set set, std::span<const char* const> frames,
                              std::span<const char* const> actions,
                              std::span<const char* const> patterns) {
        SetArrays& arrays = Arrays(set);
        arrays.frameNames = frames;
        arrays.actionNames = actions;
        arrays.patternNames = patterns;
    };
    names(Set::Common, kCommonFrameNames, kCommonActionNames, kCommonPatternNames);
    names(Set::Menu, kMenuFrameNames, kMenuActionNames, kMenuPatternNames);
    names(Set::Game, kGameFrameNames, kGameActionNames, kGamePatternNames);
    // The empty pattern list makes the preview's pattern kind complete without loading anything,
    // so LoadSetKinds needs no special case for this set.
    names(Set::Preview, kPreviewFrameNames, kPreviewActionNames, {});
    // Said once, here, rather than at every save the player makes.
    if (!IsSavingOn()) {
        engine::Log::Write("saving is off: %s; the game plays on without saving",
                           m_savingOffReason.c_str());
    }
    // Progress getters thus give usable values before any load. The options are not prepared here:
    // the button places that depend on the window are set only through SetDefaultOption, which
    // LoadOption calls.
    SetDefaultStageClearInfo();
    SetDefaultMapRecordInfo();
}

// The common set goes after the three sets that were loaded with pointers to its items. The object
// types go last because maps were handed the address of that list.
CXFileManager::~CXFileManager() {
    ReleaseObjectPreviewMap();
    ReleaseObjectMenu();
    ReleaseObjectGame();
    ReleaseObject();
    ReleaseObjTypeInMap();
}

// The index starts at -1, so a first kMapIndexNext gives 0. Nothing is checked here; an index past
// the end is refused by LoadMap when the load is tried.
void CXFileManager::SetMapIndexToLoad(int index) {
    if (index == kMapIndexNext) {
        ++m_mapIndexToLoad;
    } else {
        m_mapIndexToLoad = index;
    }
}

std::string CXFileManager::GetSavedFilePath(const char* name) const {
    return m_writablePath + name;
}

int CXFileManager::WriteSavedFile(const char* name, const std::vector<uint8_t>& bytes) const {
    // Silent, because the constructor has already logged the reason once.
    if (!IsSavingOn()) return 0;
    const std::string path = GetSavedFilePath(name);
    std::string error;
    if (!engine::FileUtils::WriteFileAtomically(path, bytes.data(), bytes.size(), &error)) {
        engine::Log::Write("%s cannot be written (%s); any previous file is kept", path.c_str(),
                           error.c_str());
        return 0;
    }
    return 1;
}

// ---- Resource sets

int CXFileManager::LoadFrame(ResourceArray<CXFrame>* out, std::span<const char* const> names) {
    out->Release();
    for (const char* name : names) {
        if (!out->Add()->InitData(name)) return 0;
    }
    out->SetComplete();
    return 1;
}

int CXFileManager::LoadAction(ResourceArray<CXAction>* out, std::span<const char* const> names,
                              const std::vector<CXFrame*>& sheets) {
    out->Release();
    for (const char* name : names) {
        if (!out->Add()->InitData(name, sheets.data(), static_cast<int>(sheets.size()))) return 0;
    }
    out->SetComplete();
    return 1;
}

// An empty name list succeeds at once and is marked complete, which is the preview set's case.
int CXFileManager::LoadPattern(ResourceArray<CXPatternMgr>* out, std::span<const char* const> names,
                               const std::vector<CXFrame*>& sheets,
                               const std::vector<CXAction*>& actions) {
    out->Release();
    for (const char* name : names) {
        if (!out->Add()->InitData(name, sheets.data(), static_cast<int>(sheets.size()),
                                  actions.data(), static_cast<int>(actions.size()))) {
            return 0;
        }
    }
    out->SetComplete();
    return 1;
}

// The member pointer selects the kind, so one body serves sheets, actions and pattern sets. The
// list is a snapshot: it has to be taken after that kind has loaded, and again after any reload.
template <typename T>
std::vector<T*> CXFileManager::Visible(Set set, ResourceArray<T> SetArrays::*kind) const {
    const ResourceArray<T>& own = Arrays(set).*kind;
    if (set == Set::Common) return own.Items();
    return Combine(Arrays(Set::Common).*kind, own);
}

int CXFileManager::LoadSetKinds(Set set) {
    SetArrays& arrays = Arrays(set);
    // Runs on every call, even when all three kinds are complete, so a failed check yields 0
    // whatever is already in memory.
    if (!CheckSetFiles(arrays.frameNames, arrays.actionNames, arrays.patternNames)) return 0;
    if (!arrays.frames.IsComplete()) {
        if (!LoadFrame(&arrays.frames, arrays.frameNames)) return 0;
    }
    // Must follow the sheet load above, which may have replaced the set's own sheets; an earlier
    // list would hold released pointers.
    const std::vector<CXFrame*> frames = Visible(set, &SetArrays::frames);
    if (!arrays.actions.IsComplete()) {
        if (!LoadAction(&arrays.actions, arrays.actionNames, frames)) return 0;
    }
    if (!arrays.patternMgrs.IsComplete()) {
        if (!LoadPattern(&arrays.patternMgrs, arrays.patternNames, frames,
                         Visible(set, &SetArrays::actions))) {
            return 0;
        }
    }
    return 1;
}

bool CXFileManager::CheckSetFiles(std::span<const char* const> sheets,
                                  std::span<const char* const> actions,
                                  std::span<const char* const> patternSets) {
    const engine::FileUtils& files = engine::Engine::Get()->GetFileUtils();
    m_contentCheck.Refresh(files);
    // Every file is checked, so one run names all that are damaged.
    bool ok = true;
    // In these loops the check stands to the left of &&, so it still runs once ok is false. The
    // other way round, the first damaged file would hide the rest.
    for (const char* name : sheets)
        ok = m_contentCheck.CheckSheet(files, name) && ok;
    for (const char* name : actions)
        ok = m_contentCheck.CheckFile(files, std::string(name) + ".act") && ok;
    for (const char* name : patternSets)
        ok = m_contentCheck.CheckFile(files, std::string(name) + ".pts") && ok;
    return ok;
}

int CXFileManager::LoadObject() {
    // Pattern sets are the last kind to load, so their being complete means the sheets and actions
    // are too.
    if (Arrays(Set::Common).patternMgrs.IsComplete()) return 1;
    // What an earlier, failed load left is loaded again from the start.
    ReleaseObject();
    return LoadSetKinds(Set::Common);
}

// Picks the map by m_mapIndexToLoad without an offset, so SetMapIndexToLoad must have been called
// with 0, 1 or 2; the initial -1 is refused by LoadMap. If the set fails to load, the maps held
// before are left in place.
int CXFileManager::LoadObjOnlyMenu() {
    if (!LoadSetKinds(Set::Menu)) return 0;
    // Maps go before LoadMap runs, because the current and menu maps were given a pointer to
    // m_objTypes, which LoadMap clears and fills again.
    m_resultMap.reset();
    m_bgMap.reset();
    m_curMap.reset();
    m_menuMap.reset();
    const std::vector<CXFrame*> frames = Visible(Set::Menu, &SetArrays::frames);
    const std::vector<CXAction*> actions = Visible(Set::Menu, &SetArrays::actions);
    const std::vector<CXPatternMgr*> patternSets = Visible(Set::Menu, &SetArrays::patternMgrs);
    return LoadMap(kMenuMapNames, m_mapIndexToLoad, frames.data(), static_cast<int>(frames.size()),
                   actions.data(), static_cast<int>(actions.size()), patternSets.data(),
                   static_cast<int>(patternSets.size()), kMapKindMenu);
}

// With keepResources the set is neither checked nor loaded, so an earlier call must have loaded
// it; only the maps are replaced, as when going on to another map of the same mode or replaying
// one.
int CXFileManager::LoadObjOnlyGame(bool keepResources, int mapMode) {
    if (!keepResources) {
        // Loading over a game set still held (never done by the scenes) first lets go of the
        // maps that point into it, then of the set; the set is then loaded whole.
        const SetArrays& game = Arrays(Set::Game);
        if (game.frames.Count() || game.actions.Count() || game.patternMgrs.Count() ||
            game.frames.IsComplete()) {
            ReleaseObjectGame();
        }
        if (!LoadSetKinds(Set::Game)) return 0;
    }

    m_resultMap.reset();
    m_bgMap.reset();
    m_curMap.reset();
    const std::vector<CXFrame*> frames = Visible(Set::Game, &SetArrays::frames);
    const std::vector<CXAction*> actions = Visible(Set::Game, &SetArrays::actions);
    const std::vector<CXPatternMgr*> patternSets = Visible(Set::Game, &SetArrays::patternMgrs);
    const std::span<const char* const> names =
        mapMode != 0 ? std::span<const char* const>(kMapModeMapNames)
                     : std::span<const char* const>(kStageModeMapNames);
    // Two steps of one skip the background and result entries: map index 0 is passed as 1, and
    // LoadMap plays entry 2. With 5 score maps the list has 7 entries, so index 4 plays entry 6
    // and index 5 is refused.
    return LoadMap(names, m_mapIndexToLoad + 1, frames.data(), static_cast<int>(frames.size()),
                   actions.data(), static_cast<int>(actions.size()), patternSets.data(),
                   static_cast<int>(patternSets.size()), kMapKindGame);
}

int CXFileManager::LoadObjOnlyPreviewMap(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kPreviewMapNames))) {
        engine::Log::Write("LoadObjOnlyPreviewMap: no score map %d", index);
        return 0;
    }
    // m_previewIndex also holds an index whose map failed, so a repeat of that request yields -1
    // rather than 0. A caller has to note the failure from the first call.
    if (index == m_previewIndex) return -1;
    // A failure here returns before the index is remembered, so unlike a failed map, a failed set
    // is tried again on the next call.
    if (!LoadSetKinds(Set::Preview)) return 0;
    // Dropped first, so that if LoadMap refuses the files there is no preview map at all instead
    // of the one for another index.
    m_previewMap.reset();
    const std::vector<CXFrame*> frames = Visible(Set::Preview, &SetArrays::frames);
    const std::vector<CXAction*> actions = Visible(Set::Preview, &SetArrays::actions);
    const int result =
        LoadMap(kPreviewMapNames, index, frames.data(), static_cast<int>(frames.size()),
                actions.data(), static_cast<int>(actions.size()), nullptr, 0, kMapKindPreview);
    m_previewIndex = index;
    return result;
}

int CXFileManager::LoadMap(std::span<const char* const> names, int index, CXFrame* const* sheets,
                           int sheetCount, CXAction* const* actions, int actionCount,
                           CXPatternMgr* const* patternSets, int patternSetCount, int kind) {
    // A game load also reads entries 0 and 1 and plays entry index + 1.
    const int count = static_cast<int>(names.size());
    // For a game load the lower bound is 1, because index 0 would play entry 1, the result map.
    // With 20 entries the highest index is 18, which plays entry 19. This test must come before
    // the names are indexed below.
    const bool inList =
        kind == kMapKindGame ? index >= 1 && index + 1 < count : index >= 0 && index < count;
    if (!inList || kind < kMapKindGame || kind > kMapKindPreview) {
        engine::Log::Write("LoadMap: map %d of kind %d lies outside its list of %d", index, kind,
                           count);
        return 0;
    }

    // The maps this kind loads, and their object types, against the manifest.
    const engine::FileUtils& files = engine::Engine::Get()->GetFileUtils();
    m_contentCheck.Refresh(files);
    bool filesOk = true;
    if (kind == kMapKindGame) {
        // Lists the same three entries that the game case below loads, and has to change along
        // with it.
        for (const int entry : {index + 1, 0, 1})
            filesOk = m_contentCheck.CheckMap(files, names[static_cast<size_t>(entry)]) && filesOk;
    } else {
        filesOk = m_contentCheck.CheckMap(files, names[static_cast<size_t>(index)]);
    }
    if (kind != kMapKindPreview) {
        const char* typeFile = kind == kMapKindMenu ? kMenuObjTypeFileName : kStageObjTypeFileName;
        filesOk = m_contentCheck.CheckFile(files, typeFile) && filesOk;
    }
    // Until this point only the content check has been touched. From here on the object types are
    // replaced, and a failure no longer leaves the earlier ones in place.
    if (!filesOk) return 0;

    // The preview has no placements, so it leaves the object types of the other maps alone.
    if (kind != kMapKindPreview) {
        ReleaseObjTypeInMap();
        const char* typeFile = kind == kMapKindMenu ? kMenuObjTypeFileName : kStageObjTypeFileName;
        if (!CXObjTypeInMap::LoadList(typeFile, &m_objTypes)) return 0;
    }
    const SIZE_WH screenSize = m_winSize;
    // Yields 0 when InitData fails and otherwise what MakeMapObjArrWithLevel returns; callers
    // count only 1 as success. The new map is stored before it is loaded, so a failed one stays in
    // its pointer and a non-null map getter does not prove a good load.
    const auto load = [&](std::unique_ptr<CXMap>& map, int entry, bool withTypes) {
        map = std::make_unique<CXMap>();
        if (!map->InitData(names[static_cast<size_t>(entry)], sheets, sheetCount, actions,
                           actionCount, patternSets, patternSetCount,
                           withTypes ? &m_objTypes : nullptr, screenSize)) {
            return 0;
        }
        return map->MakeMapObjArrWithLevel();
    };

    switch (kind) {
        case kMapKindPreview:
            m_previewMap = std::make_unique<CXMap>();
            // Stops after InitData: the preview has no placements, so MakeMapObjArrWithLevel is
            // not called for it.
            return m_previewMap->InitData(names[static_cast<size_t>(index)], sheets, sheetCount,
                                          actions, actionCount, patternSets, patternSetCount,
                                          nullptr, screenSize);
        case kMapKindMenu:
            return load(m_menuMap, index, true) == 1 ? 1 : 0;
        default:
            // Only the played map gets the object types; the background and result maps load with
            // a null list. When one fails, those after it are not tried, and after
            // LoadObjOnlyGame's resets they are null.
            if (load(m_curMap, index + 1, true) != 1) return 0;
            if (load(m_bgMap, 0, false) != 1) return 0;
            return load(m_resultMap, 1, false) == 1 ? 1 : 0;
    }
}

void CXFileManager::ReleaseObject() {
    SetArrays& common = Arrays(Set::Common);
    common.patternMgrs.Release();
    common.frames.Release();
    common.actions.Release();
}

void CXFileManager::ReleaseObjectMenu() {
    SetArrays& menu = Arrays(Set::Menu);
    menu.patternMgrs.Release();
    menu.frames.Release();
    menu.actions.Release();
    m_menuMap.reset();
}

void CXFileManager::ReleaseObjectGame() {
    SetArrays& game = Arrays(Set::Game);
    game.patternMgrs.Release();
    game.frames.Release();
    game.actions.Release();
    m_resultMap.reset();
    m_bgMap.reset();
    m_curMap.reset();
}

void CXFileManager::ReleaseObjectPreviewMap() {
    SetArrays& preview = Arrays(Set::Preview);
    m_previewMap.reset();
    preview.actions.Release();
    preview.frames.Release();
    preview.patternMgrs.Release();
    // Without this, asking for the same index after a release would yield -1 and leave no preview
    // map.
    m_previewIndex = -1;
}

void CXFileManager::ReleaseObjTypeInMap() {
    m_objTypes.clear();
}

CXPatternMgr* CXFileManager::GetPatternMgrWithCode(uint32_t code) const {
    // The order decides when two sets share a code: the common one wins, then the game one. The
    // preview set is left out because it has no pattern sets.
    for (const Set set : {Set::Common, Set::Game, Set::Menu}) {
        for (CXPatternMgr* patternSet : GetPatternMgrs(set).Items()) {
            if (patternSet->GetPatternCode() == code) return patternSet;
        }
    }
    return nullptr;
}

int CXFileManager::GetCountObjTypeInMap() const {
    return static_cast<int>(m_objTypes.size());
}

// ---- Options

void CXFileManager::SetDefaultButtons() {
    m_option.leftButton = {kButtonInsetX, m_winSize.height - kButtonInsetBottom};
    m_option.rightButton = {m_winSize.width - kButtonInsetX, m_winSize.height - kButtonInsetBottom};
}

// The buttons are a separate step because their places depend on the window, which the record's
// own initial values cannot know.
void CXFileManager::SetDefaultOption() {
    m_option = S_OPTION_USED_FS{};
    SetDefaultButtons();
}

int CXFileManager::LoadOption() {
    const std::string path = GetSavedFilePath(kOptionFileName);
    std::vector<uint8_t> bytes;
    // Something that cannot be read may still hold the player's options, so it is left alone
    // rather than replaced, and the defaults serve for this run.
    const SavedFileState state =
        ReadSavedFile(path, kOptionFileSize, "using default options", &bytes);
    // Set before the state is looked at, since all three outcomes build on it: a missing file
    // saves these values, a read one overlays them, and an unreadable one keeps them.
    SetDefaultOption();
    if (state == SavedFileState::Missing) {
        // A failed write has been logged; the defaults serve this run all the same.
        SaveOption();
        return 1;
    }
    // Taken before parsing, as m_option is about to be overwritten and the range checks below need
    // the original values to fall back on.
    const S_OPTION_USED_FS defaults = m_option;

    // Fields the file does not supply keep their defaults.
    OptionFileDesc desc = ToOptionFileDesc(m_option);
    ByteReader reader(bytes, path);
    if (state == SavedFileState::Read) ParseOptionFile(reader, &desc);
    m_option = FromOptionFileDesc(desc);

    // A value the game cannot use (NaN, infinite, out of its range, a button off the screen)
    // takes its default; one line names them all. Written as "not inside" so NaN fails too.
    std::string replaced;
    // Tests one value at a time, so a bad field costs only itself. The name goes into the log line
    // with the rejected value, which is why the text is built before the fallback is stored. Only
    // memory is corrected; the file keeps its old content until the next SaveOption.
    auto keep = [&replaced](float* value, float fallback, bool usable, const char* name) {
        if (usable) return;
        char text[96];
        std::snprintf(text, sizeof text, "%s%s %g", replaced.empty() ? "" : ", ", name, *value);
        replaced += text;
        *value = fallback;
    };
    S_OPTION_USED_FS& o = m_option;
    const float w = m_winSize.width;
    const float h = m_winSize.height;
    keep(&o.volume, defaults.volume, IsWithin(o.volume, 0, 1), "volume");
    keep(&o.volumeCopy, defaults.volumeCopy, IsWithin(o.volumeCopy, 0, 1), "volume copy");
    // Zero has to pass this test, because the check for an unfilled record further down looks for
    // it.
    keep(&o.viewScale, defaults.viewScale, IsWithin(o.viewScale, 0, kMaxViewScale), "view scale");
    keep(&o.attackButtonScale, defaults.attackButtonScale,
         IsWithin(o.attackButtonScale, kMinButtonScale, kMaxButtonScale), "attack button scale");
    // Each coordinate is judged alone: in a 480 by 320 window a right button at (500, 200) becomes
    // (376, 200). The fallbacks repeat the places SetDefaultButtons computes and must stay equal
    // to them.
    keep(&o.leftButton.x, kButtonInsetX, IsInside(o.leftButton.x, w), "left button x");
    keep(&o.rightButton.x, w - kButtonInsetX, IsInside(o.rightButton.x, w), "right button x");
    keep(&o.leftButton.y, h - kButtonInsetBottom, IsInside(o.leftButton.y, h), "left button y");
    keep(&o.rightButton.y, h - kButtonInsetBottom, IsInside(o.rightButton.y, h), "right button y");
    if (!replaced.empty()) {
        engine::Log::Write("%s: %s cannot be used; the defaults are used instead", path.c_str(),
                           replaced.c_str());
    }

    // A zero scale marks a record that play never filled in; only the two switches are trusted.
    if (m_option.viewScale == 0) {
        // Both switches are held in locals because SetDefaultOption overwrites the whole record,
        // volumes and button places included.
        const bool soundOn = m_option.soundOn;
        const bool backgroundShown = m_option.backgroundShown;
        SetDefaultOption();
        m_option.soundOn = soundOn;
        m_option.backgroundShown = backgroundShown;
    }
    return 1;
}

int CXFileManager::SaveOption() {
    return WriteSavedFile(kOptionFileName, WriteOptionFile(ToOptionFileDesc(m_option)));
}

// ---- Stage clear information

void CXFileManager::SetDefaultStageClearInfo() {
    m_stageClearInfo.fill(0);
}

int CXFileManager::LoadStageClearInfo() {
    const std::string path = GetSavedFilePath(kStageClearFileName);
    std::vector<uint8_t> bytes;
    const SavedFileState state = ReadSavedFile(
        path, kStageClearFileMaxSize, "the stage clear information is left as it was", &bytes);
    // Returns before the defaults are set, so what is in memory survives a file that cannot be
    // read.
    if (state == SavedFileState::Unreadable) return 0;

    // The file is the whole truth: nothing of an earlier state survives a load.
    SetDefaultStageClearInfo();
    if (state == SavedFileState::Missing) {
        // Stage 0 records no clear, so this only writes a file with a reached count of 0 and no
        // times. A failed write is logged and does not change the result.
        SaveStageClearInfo(0, -1);
        return 1;
    }
    ByteReader reader(bytes, path);
    StageClearFileDesc desc;
    ParseStageClearFile(reader, &desc);
    m_stageClearInfo[0] = desc.reachedCount;
    // Shifted by one because element 0 is the reached count. Stages the file gives no time for
    // keep the 0 set above. The list may hold at most kStageCount times.
    for (size_t i = 0; i < desc.clearTimes.size(); ++i)
        m_stageClearInfo[1 + i] = desc.clearTimes[i];
    return 1;
}

int CXFileManager::SaveStageClearInfo(int stage, int time) {
    if (stage > kStageCount) {
        engine::Log::Write(
            "SaveStageClearInfo: stage %d lies past the last stage (%d); no clear "
            "recorded",
            stage, kStageCount);
        // Stage 0 passes through the updates below without effect, so the call still writes the
        // file, with the progress unchanged.
        stage = 0;
    }
    int& reached = m_stageClearInfo[0];
    bool newlyReached = false;
    if (reached < stage) {
        reached = stage;
        newlyReached = true;
    }
    if (stage >= 1) {
        int& best = m_stageClearInfo[static_cast<size_t>(stage)];
        // An unreached stage holds 0, and no real time is below that, so the flag is what lets the
        // first time in. With 3 stages reached, clearing stage 4 in 90 stores 90; a later 95 is
        // ignored and an 80 replaces it.
        if (time < best || newlyReached) best = time;
    }

    StageClearFileDesc desc;
    desc.reachedCount = reached;
    // Only reached stages get a time in the file, so the list's length equals the reached count.
    // That count must lie between 0 and kStageCount for the range to stay inside the array.
    desc.clearTimes.assign(m_stageClearInfo.begin() + 1, m_stageClearInfo.begin() + 1 + reached);
    return WriteSavedFile(kStageClearFileName, WriteStageClearFile(desc));
}

// Call LoadStageClearInfo afterwards to bring the unlocked stages into memory. A
// SaveStageClearInfo made before that load writes the old progress back over this file.
int CXFileManager::SaveAllStageClear() {
    StageClearFileDesc desc;
    desc.reachedCount = kAllClearReachedCount;
    desc.clearTimes.assign(kAllClearReachedCount, kAllClearTime);
    return WriteSavedFile(kStageClearFileName, WriteStageClearFile(desc));
}

// ---- Map records

void CXFileManager::SetDefaultMapRecordInfo() {
    // Each record carries its own position as map index, with -1 for both the play type and the
    // value.
    for (size_t i = 0; i < m_mapRecordInfo.size(); ++i)
        m_mapRecordInfo[i] = S_MAP_RECORD_INFO{static_cast<int>(i), -1, -1};
}

int CXFileManager::LoadMapRecordInfo() {
    const std::string path = GetSavedFilePath(kMapRecordFileName);
    std::vector<uint8_t> bytes;
    const SavedFileState state =
        ReadSavedFile(path, kMapRecordFileSize, "the map records are left as they were", &bytes);
    if (state == SavedFileState::Unreadable) return 0;

    SetDefaultMapRecordInfo();
    if (state == SavedFileState::Missing) {
        SaveMapRecordInfo();
        return 1;
    }
    ByteReader reader(bytes, path);
    MapRecordFileDesc desc;
    ParseMapRecordFile(reader, &desc);
    // Records are placed by their position in the file, and GetMapRecordInfo looks them up by
    // position too; the stored map index is carried along but selects nothing.
    for (size_t i = 0; i < desc.records.size(); ++i) {
        const MapRecordFileRecord& record = desc.records[i];
        m_mapRecordInfo[i] =
            S_MAP_RECORD_INFO{record.mapIndex, record.playType, record.recordValue};
    }
    return 1;
}

// Replaces the old value without comparing, so a caller that wants to keep the better result has
// to decide before calling. Only memory changes until SaveMapRecordInfo is called.
void CXFileManager::SetMapRecordInfo(int mapIndex, int playType, int value) {
    S_MAP_RECORD_INFO* record = GetMapRecordInfo(mapIndex);
    if (!record) return;
    record->playType = playType;
    record->recordValue = value;
}

int CXFileManager::SaveMapRecordInfo() {
    MapRecordFileDesc desc;
    desc.recordCount = kMapRecordCount;
    for (const S_MAP_RECORD_INFO& record : m_mapRecordInfo)
        desc.records.push_back({record.mapIndex, record.playType, record.recordValue});
    return WriteSavedFile(kMapRecordFileName, WriteMapRecordFile(desc));
}

// Points into the manager's own array, so it stays valid as long as the manager does, and edits
// made through it are included in the next SaveMapRecordInfo. A load overwrites the same record in
// place.
S_MAP_RECORD_INFO* CXFileManager::GetMapRecordInfo(int mapIndex) {
    if (mapIndex < 0 || mapIndex >= kMapRecordCount) return nullptr;
    return &m_mapRecordInfo[static_cast<size_t>(mapIndex)];
}
