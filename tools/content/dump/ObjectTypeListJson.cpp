/*
 * Lists the object types of a parsed description in stored order, each with its position, so that
 * a placement's objType number can be looked up here.
 */
#include "content/dump/ObjectTypeListJson.h"

#include "map/ObjTypeAttr.h"
#include "map/ObjTypeKind.h"

namespace content {

OrderedJson ObjectTypeListToJson(const ObjectTypeListDesc& desc) {
    OrderedJson types = OrderedJson::array();
    for (size_t i = 0; i < desc.types.size(); ++i) {
        const ObjectTypeDesc& t = desc.types[i];
        OrderedJson type;
        type["index"] = i;
        type["type"] = ValueToJson(t.type, kObjTypeKindNames);
        type["attr"] = BitsToOrderedJson(t.attr, kObjTypeAttrNames);
        // No "unused" key means that the bytes are all zero.
        if (!AllZero(t.unused)) type["unused"] = BytesToJson(t.unused);
        type["patternCode"] = t.patternCode;
        type["hitPoint"] = t.hitPoint;
        type["npcImage"] = t.npcImageIndex;
        types.push_back(std::move(type));
    }
    OrderedJson out;
    out["types"] = std::move(types);
    return out;
}

}  // namespace content
