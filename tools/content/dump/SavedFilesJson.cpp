/*
 * Prints the saved files, namely the options, the stage progress and the map records, field by
 * field with their stored values, passing floats through the shared converters so that they print
 * short and non-finite ones survive as strings.
 */
#include "content/dump/SavedFilesJson.h"

namespace content {

OrderedJson OptionFileToJson(const OptionFileDesc& desc) {
    OrderedJson out;
    out["soundOn"] = desc.soundOn;
    out["volume"] = FloatToJson(desc.volume);
    // Printed beside volume rather than compared with it, so a difference between the two shows in
    // the dump.
    out["volumeCopy"] = FloatToJson(desc.volumeCopy);
    out["backgroundShown"] = desc.backgroundShown;
    out["viewScale"] = FloatToJson(desc.viewScale);
    out["attackButtonScale"] = FloatToJson(desc.attackButtonScale);
    out["leftButton"] = FloatsToJson({desc.leftButtonX, desc.leftButtonY});
    out["rightButton"] = FloatsToJson({desc.rightButtonX, desc.rightButtonY});
    out["buttonsFollowTouch"] = desc.buttonsFollowTouch;
    return out;
}

OrderedJson StageClearFileToJson(const StageClearFileDesc& desc) {
    OrderedJson out;
    out["reachedCount"] = desc.reachedCount;
    out["clearTimes"] = IntsToJson(desc.clearTimes);
    return out;
}

OrderedJson MapRecordFileToJson(const MapRecordFileDesc& desc) {
    OrderedJson out;
    // The count as stored, not the size of the records array, so the two can be compared.
    out["recordCount"] = desc.recordCount;
    out["formatMark"] = DoubleToJson(desc.formatMark);
    out["recordSize"] = desc.recordSize;
    OrderedJson records = OrderedJson::array();
    for (const MapRecordFileRecord& r : desc.records) {
        OrderedJson record;
        record["mapIndex"] = r.mapIndex;
        record["playType"] = r.playType;
        record["recordValue"] = r.recordValue;
        records.push_back(std::move(record));
    }
    out["records"] = std::move(records);
    return out;
}

}  // namespace content
