#include "data/CXFileManager.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

constexpr const char* kOptionFileName = "FS.fop";
constexpr size_t kOptionFileSize = 124;

// Field offsets in the options file; the gaps between them are written as zeros.
constexpr size_t kOffsetSoundOn = 4;
constexpr size_t kOffsetVolume = 12;
constexpr size_t kOffsetVolumeCopy = 16;
constexpr size_t kOffsetBackgroundShown = 20;
constexpr size_t kOffsetViewScale = 24;
constexpr size_t kOffsetAttackButtonScale = 40;
constexpr size_t kOffsetLeftButtonX = 44;
constexpr size_t kOffsetLeftButtonY = 48;
constexpr size_t kOffsetRightButtonX = 52;
constexpr size_t kOffsetRightButtonY = 56;
constexpr size_t kOffsetButtonsFollowTouch = 60;

// Default button places: in from the window's sides and up from its bottom edge.
constexpr float kButtonInsetX = 104;
constexpr float kButtonInsetBottom = 66;

void PutU32(uint8_t* out, uint32_t value) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
    out[2] = static_cast<uint8_t>(value >> 16);
    out[3] = static_cast<uint8_t>(value >> 24);
}

void PutI32(uint8_t* out, int32_t value) {
    PutU32(out, static_cast<uint32_t>(value));
}

void PutF32(uint8_t* out, float value) {
    PutU32(out, std::bit_cast<uint32_t>(value));
}

uint32_t GetU32(const uint8_t* in) {
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
           static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
}

// Reads the 4-byte field at offset only when it lies wholly inside the bytes that were read.
class FieldReader {
public:
    FieldReader(const uint8_t* bytes, size_t length) : m_bytes(bytes), m_length(length) {}

    void I32(size_t offset, int32_t& out) const {
        if (Holds(offset)) out = static_cast<int32_t>(GetU32(m_bytes + offset));
    }
    void Bool(size_t offset, bool& out) const {
        if (Holds(offset)) out = GetU32(m_bytes + offset) != 0;
    }
    void F32(size_t offset, float& out) const {
        if (Holds(offset)) out = std::bit_cast<float>(GetU32(m_bytes + offset));
    }

private:
    bool Holds(size_t offset) const { return offset + 4 <= m_length; }

    const uint8_t* m_bytes;
    size_t m_length;
};

bool IsInside(float value, float limit) {
    return value >= 0 && value < limit;
}

}  // namespace

CXFileManager::CXFileManager()
    : CXFileManager(
          [] {
              const engine::Size size = engine::Engine::Get()->GetView().GetWinSize();
              return SIZE_WH{size.width, size.height};
          }(),
          engine::Engine::Get()->GetFileUtils().GetWritablePath()) {}

CXFileManager::CXFileManager(SIZE_WH winSize, std::string writableDir)
    : m_winSize(winSize), m_writablePath(std::move(writableDir)) {
    if (!m_writablePath.empty() && m_writablePath.back() != '/') m_writablePath += '/';
}

void CXFileManager::SetMapIndexToLoad(int index) {
    if (index == kMapIndexNext) {
        ++m_mapIndexToLoad;
    } else {
        m_mapIndexToLoad = index;
    }
}

std::string CXFileManager::GetOptionPath() const {
    return m_writablePath + kOptionFileName;
}

void CXFileManager::SetDefaultButtons() {
    m_option.leftButton = {kButtonInsetX, m_winSize.height - kButtonInsetBottom};
    m_option.rightButton = {m_winSize.width - kButtonInsetX, m_winSize.height - kButtonInsetBottom};
}

void CXFileManager::SetDefaultOption() {
    m_option = S_OPTION_USED_FS{};
    SetDefaultButtons();
}

void CXFileManager::ReadOptionBytes(const uint8_t* bytes, size_t length) {
    const FieldReader r(bytes, length);
    r.Bool(kOffsetSoundOn, m_option.soundOn);
    r.F32(kOffsetVolume, m_option.volume);
    r.F32(kOffsetVolumeCopy, m_option.volumeCopy);
    r.Bool(kOffsetBackgroundShown, m_option.backgroundShown);
    r.F32(kOffsetViewScale, m_option.viewScale);
    r.F32(kOffsetAttackButtonScale, m_option.attackButtonScale);
    r.F32(kOffsetLeftButtonX, m_option.leftButton.x);
    r.F32(kOffsetLeftButtonY, m_option.leftButton.y);
    r.F32(kOffsetRightButtonX, m_option.rightButton.x);
    r.F32(kOffsetRightButtonY, m_option.rightButton.y);
    r.I32(kOffsetButtonsFollowTouch, m_option.buttonsFollowTouch);
}

int CXFileManager::LoadOption() {
    const std::string path = GetOptionPath();
    errno = 0;
    FILE* file = std::fopen(path.c_str(), "rb");
    const int openError = errno;
    if (!file && openError == ENOENT) {
        SetDefaultOption();
        return SaveOption();
    }

    // Fields the file does not supply keep their defaults.
    SetDefaultOption();
    std::array<uint8_t, kOptionFileSize> bytes{};
    size_t length = 0;
    if (!file) {
        // Something is there that cannot be opened: it may still hold the player's options, so
        // it is left alone rather than replaced.
        engine::Log::Write("%s cannot be opened (%s); using default options", path.c_str(),
                           std::strerror(openError));
    } else {
        length = std::fread(bytes.data(), 1, bytes.size(), file);
        const bool failed = std::ferror(file) != 0;
        std::fclose(file);
        if (failed) {
            engine::Log::Write("%s cannot be read; using default options", path.c_str());
            length = 0;
        } else if (length < kOptionFileSize) {
            engine::Log::Write("%s is short (%zu of %zu bytes); missing options take defaults",
                               path.c_str(), length, kOptionFileSize);
        }
    }
    ReadOptionBytes(bytes.data(), length);

    // Written as "not inside" so that NaN is replaced too.
    const float w = m_winSize.width;
    const float h = m_winSize.height;
    if (!IsInside(m_option.leftButton.x, w)) m_option.leftButton.x = kButtonInsetX;
    if (!IsInside(m_option.rightButton.x, w)) m_option.rightButton.x = w - kButtonInsetX;
    if (!IsInside(m_option.leftButton.y, h)) m_option.leftButton.y = h - kButtonInsetBottom;
    if (!IsInside(m_option.rightButton.y, h)) m_option.rightButton.y = h - kButtonInsetBottom;

    // A zero scale marks a record that play never filled in; only the two switches are trusted.
    if (m_option.viewScale == 0) {
        const bool soundOn = m_option.soundOn;
        const bool backgroundShown = m_option.backgroundShown;
        SetDefaultOption();
        m_option.soundOn = soundOn;
        m_option.backgroundShown = backgroundShown;
    }
    return 1;
}

int CXFileManager::SaveOption() {
    std::array<uint8_t, kOptionFileSize> bytes{};
    PutI32(&bytes[kOffsetSoundOn], m_option.soundOn ? 1 : 0);
    PutF32(&bytes[kOffsetVolume], m_option.volume);
    PutF32(&bytes[kOffsetVolumeCopy], m_option.volumeCopy);
    PutI32(&bytes[kOffsetBackgroundShown], m_option.backgroundShown ? 1 : 0);
    PutF32(&bytes[kOffsetViewScale], m_option.viewScale);
    PutF32(&bytes[kOffsetAttackButtonScale], m_option.attackButtonScale);
    PutF32(&bytes[kOffsetLeftButtonX], m_option.leftButton.x);
    PutF32(&bytes[kOffsetLeftButtonY], m_option.leftButton.y);
    PutF32(&bytes[kOffsetRightButtonX], m_option.rightButton.x);
    PutF32(&bytes[kOffsetRightButtonY], m_option.rightButton.y);
    PutI32(&bytes[kOffsetButtonsFollowTouch], m_option.buttonsFollowTouch);

    const std::string path = GetOptionPath();
    if (!engine::FileUtils::WriteFileAtomically(path, bytes.data(), bytes.size())) {
        engine::Log::Write("%s cannot be written; any previous options file is kept", path.c_str());
        return 0;
    }
    return 1;
}
