#include "map/CXMapObjEventPattern.h"

#include <string>

#include "format/ByteReader.h"
#include "format/MapFile.h"
#include "resource/CXPatternMgr.h"

int CXMapObjEventPattern::InitData(const MapObjEventPatternDesc& record,
                                   CXPatternMgr* const* patternSets, int patternSetCount,
                                   ByteReader& report) {
    *this = CXMapObjEventPattern{};
    m_offsetX = static_cast<float>(record.offsetX);
    m_offsetY = static_cast<float>(record.offsetY);
    for (int i = 0; i < patternSetCount && !m_patternMgr; ++i) {
        if (patternSets[i]->GetPatternCode() == record.patternCode) m_patternMgr = patternSets[i];
    }
    if (!m_patternMgr) {
        report.FailAt(record.offset, "event pattern: pattern code " +
                                         std::to_string(record.patternCode) +
                                         " matches no loaded pattern set");
        return -1;
    }
    const int count = m_patternMgr->GetCountPattern();
    if (record.startPatternIndex < 0 || record.startPatternIndex >= count) {
        report.FailAt(record.offset, "event pattern: start pattern " +
                                         std::to_string(record.startPatternIndex) +
                                         " outside the " + std::to_string(count) +
                                         " patterns of set " + std::to_string(record.patternCode));
        return -1;
    }
    m_startPattern = m_patternMgr->GetPattern(record.startPatternIndex);
    return static_cast<int>(kMapObjEventPatternSize);
}
