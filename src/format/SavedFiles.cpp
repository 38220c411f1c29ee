#include "format/SavedFiles.h"

#include <algorithm>
#include <bit>
#include <string>

#include "engine/Log.h"
#include "format/ByteWriter.h"

namespace {

// Reads the fixed fields of a saved file in order. The first field the file no longer holds
// whole fails the reader with a line that says how short the file is, and every later read is
// refused, so the fields from there on keep the values the caller gave them.
class SavedFieldReader {
public:
    SavedFieldReader(ByteReader& r, size_t wholeSize) : m_r(r), m_wholeSize(wholeSize) {}

    // The length the file should have, once a count read from it has told.
    void SetWholeSize(size_t size) { m_wholeSize = size; }

    bool I32(int32_t* out) {
        if (!Holds(4)) return false;
        *out = m_r.ReadI32();
        return true;
    }
    bool F32(float* out) {
        if (!Holds(4)) return false;
        *out = m_r.ReadF32();
        return true;
    }
    bool F64(double* out) {
        if (!Holds(8)) return false;
        const uint64_t low = m_r.ReadU32();
        const uint64_t high = m_r.ReadU32();
        *out = std::bit_cast<double>(low | high << 32);
        return true;
    }
    bool Skip(size_t size) { return Holds(size) && m_r.Skip(size); }

private:
    bool Holds(size_t size) {
        if (!m_r.Ok()) return false;
        if (m_r.Remaining() >= size) return true;
        m_r.Fail("short (" + std::to_string(m_r.Size()) + " of " + std::to_string(m_wholeSize) +
                 " bytes); what is missing keeps its defaults");
        return false;
    }

    ByteReader& m_r;
    size_t m_wholeSize;
};

// Bounds a count read from a saved file to what its layout holds, with one log line when it had
// to. The count sits at the start of both files that have one.
int32_t ClampCount(const ByteReader& r, int32_t count, int32_t limit, const char* what) {
    const int32_t clamped = std::clamp(count, 0, limit);
    if (clamped != count) {
        engine::Log::WriteLine(r.GetFileName() + ": offset 0: " + what + " " +
                               std::to_string(count) + " lies outside 0 … " +
                               std::to_string(limit) + "; taken as " + std::to_string(clamped));
    }
    return clamped;
}

void WriteF64(ByteWriter& w, double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    w.WriteU32(static_cast<uint32_t>(bits));
    w.WriteU32(static_cast<uint32_t>(bits >> 32));
}

}  // namespace

bool ParseOptionFile(ByteReader& r, OptionFileDesc* out) {
    SavedFieldReader f(r, kOptionFileSize);
    return f.Skip(4) && f.I32(&out->soundOn) && f.Skip(4) && f.F32(&out->volume) &&
           f.F32(&out->volumeCopy) && f.I32(&out->backgroundShown) && f.F32(&out->viewScale) &&
           f.Skip(12) && f.F32(&out->attackButtonScale) && f.F32(&out->leftButtonX) &&
           f.F32(&out->leftButtonY) && f.F32(&out->rightButtonX) && f.F32(&out->rightButtonY) &&
           f.I32(&out->buttonsFollowTouch) && f.Skip(60);
}

std::vector<uint8_t> WriteOptionFile(const OptionFileDesc& desc) {
    ByteWriter w;
    w.WriteZeros(4);
    w.WriteI32(desc.soundOn);
    w.WriteZeros(4);
    w.WriteF32(desc.volume);
    w.WriteF32(desc.volumeCopy);
    w.WriteI32(desc.backgroundShown);
    w.WriteF32(desc.viewScale);
    w.WriteZeros(12);
    w.WriteF32(desc.attackButtonScale);
    w.WriteF32(desc.leftButtonX);
    w.WriteF32(desc.leftButtonY);
    w.WriteF32(desc.rightButtonX);
    w.WriteF32(desc.rightButtonY);
    w.WriteI32(desc.buttonsFollowTouch);
    w.WriteZeros(60);
    return w.Take();
}

bool ParseStageClearFile(ByteReader& r, StageClearFileDesc* out) {
    *out = StageClearFileDesc{};
    SavedFieldReader f(r, 4);
    int32_t count = 0;
    if (!f.I32(&count)) return false;
    out->reachedCount = ClampCount(r, count, kStageCount, "stage count");
    f.SetWholeSize(4 + 4 * static_cast<size_t>(out->reachedCount));
    out->clearTimes.reserve(static_cast<size_t>(out->reachedCount));
    for (int32_t i = 0; i < out->reachedCount; ++i) {
        int32_t time = 0;
        if (!f.I32(&time)) return false;
        out->clearTimes.push_back(time);
    }
    return true;
}

std::vector<uint8_t> WriteStageClearFile(const StageClearFileDesc& desc) {
    ByteWriter w;
    w.WriteI32(desc.reachedCount);
    for (const int32_t time : desc.clearTimes)
        w.WriteI32(time);
    return w.Take();
}

bool ParseMapRecordFile(ByteReader& r, MapRecordFileDesc* out) {
    *out = MapRecordFileDesc{};
    SavedFieldReader f(r, 16);
    int32_t count = 0;
    if (!f.I32(&count)) return false;
    out->recordCount = ClampCount(r, count, kMapRecordCount, "record count");
    f.SetWholeSize(16 + static_cast<size_t>(kMapRecordSize) * out->recordCount);
    if (!f.F64(&out->formatMark) || !f.I32(&out->recordSize)) return false;
    out->records.reserve(static_cast<size_t>(out->recordCount));
    for (int32_t i = 0; i < out->recordCount; ++i) {
        MapRecordFileRecord& record = out->records.emplace_back();
        record.mapIndex = i;
        if (!f.I32(&record.mapIndex) || !f.I32(&record.playType) || !f.I32(&record.recordValue)) {
            // A record the file did not reach at all is not part of what it holds.
            if (r.Offset() == 16 + static_cast<size_t>(kMapRecordSize) * i) out->records.pop_back();
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> WriteMapRecordFile(const MapRecordFileDesc& desc) {
    ByteWriter w;
    w.WriteI32(desc.recordCount);
    WriteF64(w, desc.formatMark);
    w.WriteI32(desc.recordSize);
    for (const MapRecordFileRecord& record : desc.records) {
        w.WriteI32(record.mapIndex);
        w.WriteI32(record.playType);
        w.WriteI32(record.recordValue);
    }
    return w.Take();
}
