#pragma once

#include <cstdint>
#include <memory>

#include "resource/S_PATTERN_LINK_INFO.h"

class ByteReader;
class PatternSetActionList;
struct PatternSetLinkDesc;

// One edge of the behaviour graph: on which pending events, and from which frames of the
// current motion, the owner switches to which pattern. Where it leads is its link info, carried
// by the link itself or borrowed from another link of the same pattern.
class CXPatternLink {
public:
    CXPatternLink() = default;
    ~CXPatternLink();
    CXPatternLink(const CXPatternLink&) = delete;
    CXPatternLink& operator=(const CXPatternLink&) = delete;

    // Builds the link from its parsed record (instead of a pointer into the file). A link with
    // its own info resolves its motion and checks its target frames against it; a sharing link
    // gets its info from the pattern once all links are read. Returns the bytes the record takes
    // (34 + 20 × entries with its own info, 14 when sharing), or -1 when an index lies outside
    // the loaded data (logged through report).
    int InitData(const PatternSetLinkDesc& record, const PatternSetActionList& actions,
                 ByteReader& report);
    // Frees the info only when the link carries it; a borrowed info belongs to its carrier.
    void ReleaseData();
    // Points a sharing link at the info of the link it names.
    void SetPatternLinkInfo(const S_PATTERN_LINK_INFO* info) { m_linkInfo = info; }

    // Negative when the link carries its own info, else the link whose info it shares.
    int GetSharedInfoIndex() const { return m_sharedInfoIndex; }
    const S_PATTERN_LINK_INFO* GetPatternLinkInfo() const { return m_linkInfo; }
    // 0: every trigger bit must be pending; non-zero: any one suffices.
    uint8_t GetOrEventTerms() const { return m_orEventTerms; }
    uint8_t GetEventTermsAttr() const { return m_eventTermsAttr; }
    uint32_t GetEventTriggerBit() const { return m_eventTriggerBit; }
    uint32_t GetEventTriggerBit(uint32_t mask) const { return m_eventTriggerBit & mask; }
    uint32_t GetAddOption() const { return m_addOption; }

private:
    int m_sharedInfoIndex = -1;
    const S_PATTERN_LINK_INFO* m_linkInfo = nullptr;
    std::unique_ptr<S_PATTERN_LINK_INFO> m_ownInfo;  // set only when the index is negative
    uint8_t m_orEventTerms = 0;
    uint8_t m_eventTermsAttr = 0;
    uint32_t m_eventTriggerBit = 0;
    uint32_t m_addOption = 0;
};
