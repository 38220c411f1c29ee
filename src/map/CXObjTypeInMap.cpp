/*
 * Turns the parsed records of an object-type list into the objects that placements refer to by
 * index, one object per record in file order.
 */
#include "map/CXObjTypeInMap.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "format/AssetBytes.h"
#include "format/ByteReader.h"
#include "format/ObjectTypeListFile.h"

int CXObjTypeInMap::InitData(const ObjectTypeDesc& record) {
    m_type = record.type;
    m_attr = record.attr;
    m_patternCode = record.patternCode;
    m_hitPoint = record.hitPoint;
    m_npcImageIndex = record.npcImageIndex;
    return static_cast<int>(kObjectTypeRecordSize);
}

int CXObjTypeInMap::LoadList(const std::string& fileName, std::vector<CXObjTypeInMap>* out) {
    out->clear();
    const auto bytes = ReadAssetOrLog(fileName);
    if (!bytes) return 0;
    ByteReader r(*bytes, fileName);
    ObjectTypeListDesc desc;
    if (!ParseObjectTypeListFile(r, &desc)) return 0;
    // The file is parsed in full before out grows, so a failed parse leaves it empty rather than
    // partly filled.
    out->resize(desc.types.size());
    for (size_t i = 0; i < desc.types.size(); ++i)
        (*out)[i].InitData(desc.types[i]);
    return 1;
}
