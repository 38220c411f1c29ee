/*
 * Turns each object-type source into a .xoi file and a table of type symbols. CompileList appends
 * one record to the file description and one to the symbol list per type, in step, so a type has
 * the same index in both. Pattern sets are looked up by name in the symbols, so they have to be
 * registered before this runs.
 */
#include "content/compiler/ObjectTypeStage.h"

#include <limits>
#include <string>

#include "content/compiler/CompileContext.h"
#include "content/compiler/MapStageReading.h"
#include "content/compiler/MapStageResourceSets.h"
#include "format/ObjectTypeListFile.h"
#include "map/ObjTypeAttr.h"
#include "map/ObjTypeKind.h"

namespace content {
namespace {

// A kind by name, or a number for the further fighters that have none.
int32_t ReadKind(const JsonCursor& at) {
    if (!at.Value().is_string()) return at.Int(0, std::numeric_limits<int32_t>::max());
    const std::string name = at.String();
    for (const NamedBit& kind : kObjTypeKindNames) {
        if (name == kind.name) return static_cast<int32_t>(kind.bit);
    }
    // Only reached when no name matched; the list of known kinds is built just for the message.
    std::string known;
    for (const NamedBit& kind : kObjTypeKindNames)
        known += std::string(known.empty() ? "" : ", ") + kind.name;
    at.Fail("unknown kind \"" + name + "\" (known: " + known + ", or a number)");
}

void CompileList(CompileContext& context, const std::filesystem::path& file) {
    const JsonCursor root = context.Root(file);
    const Symbols& symbols = context.GetSymbols();
    ObjectTypeListSymbols list;
    list.name = file.stem().string();
    const auto loadedSets = ObjectTypePatternSets(list.name);

    root.AllowOnly({"types"});
    ObjectTypeListDesc desc;
    for (const JsonCursor& t : root["types"].Elements()) {
        t.AllowOnly({"name", "kind", "patternSet", "attributes", "hitPoints", "npcImage"});
        ObjectTypeSymbols type;
        type.name = t["name"].Name();
        // The index stored is the place the type takes when it is pushed onto list.entries below,
        // so the lookup must come before that push.
        if (!list.types.emplace(type.name, static_cast<int>(list.entries.size())).second) {
            t["name"].Fail("a type named \"" + type.name + "\" is defined twice");
        }
        type.kind = ReadKind(t["kind"]);
        const JsonCursor setAt = t["patternSet"];
        type.patternSet = setAt.Name();
        const PatternSetSymbols& set = symbols.PatternSet(type.patternSet, setAt);
        // A list that no resource set uses has no loadedSets, and its types may then name any
        // registered pattern set.
        if (loadedSets && !IsListed(*loadedSets, type.patternSet)) {
            setAt.Fail("pattern set \"" + type.patternSet + "\" is not loaded with the maps of " +
                       list.name + ".xoi");
        }

        ObjectTypeDesc record;
        record.type = type.kind;
        record.attr = t.BitsOr("attributes", kObjTypeAttrNames);
        record.patternCode = set.code;
        record.hitPoint = t.IntOr("hitPoints", 0);
        record.npcImageIndex = t.IntOr("npcImage", 0);
        desc.types.push_back(record);
        list.entries.push_back(std::move(type));
    }
    // The output comes first because list.name is still needed here; the next call moves the list
    // away.
    context.AddOutput(list.name + ".xoi", WriteObjectTypeListFile(desc), root);
    context.GetSymbols().AddObjectTypeList(std::move(list), root);
}

}  // namespace

void CompileObjectTypeLists(CompileContext& context) {
    for (const std::filesystem::path& file : context.SourcesIn("objtypes"))
        CompileList(context, file);
}

}  // namespace content
