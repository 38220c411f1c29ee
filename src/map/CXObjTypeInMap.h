#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ObjectTypeDesc;

// A kind of character that map placements name by index: hero, enemy, interface or menu object
// (kObjType*), with the pattern set that drives it and its hit points.
class CXObjTypeInMap {
public:
    // Builds the type from its parsed record (instead of a pointer into the file); returns the 61
    // bytes the record takes.
    int InitData(const ObjectTypeDesc& record);

    // Reads a whole object-type list file ("Menu.xoi", "Stage.xoi") into out, replacing what it
    // held. Returns 1, or 0 (one log line, out empty) when the file is missing or corrupt.
    static int LoadList(const std::string& fileName, std::vector<CXObjTypeInMap>* out);

    int GetType() const { return m_type; }
    uint32_t GetAttr() const { return m_attr; }
    uint32_t GetPatternCode() const { return m_patternCode; }
    int GetHitPoint() const { return m_hitPoint; }
    int GetNPCImageIndex() const { return m_npcImageIndex; }

private:
    int m_type = 0;
    uint32_t m_attr = 0;
    uint32_t m_patternCode = 0;
    int m_hitPoint = 0;
    int m_npcImageIndex = 0;
};
