/*
 * Compiles object type lists from JSON in a temporary content folder and checks both what the
 * compiler registers and what the game reads back from the .xoi output. The fixture writes one
 * source file, builds a new context with a few known pattern sets, and runs the stage. The good
 * list is then loaded through the game's own loader. Bad lists are made by changing one value of
 * the good one, and the whole error message is compared.
 */
#include "content/compiler/ObjectTypeStage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "ContentErrorOf.h"
#include "content/Json.h"
#include "content/compiler/CompileContext.h"
#include "map/CXObjTypeInMap.h"
#include "map/ObjTypeAttr.h"
#include "map/ObjTypeKind.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using json = content::Json;

// The four entries cover a kind given by name and by number, attributes present and left out, and
// optional fields left to their defaults. The error cases edit this text by position, so the order
// of the entries matters.
const char* const kStage = R"({
  "types": [
    {"name": "Hero", "kind": "Hero", "patternSet": "X", "hitPoints": 1000},
    {"name": "Soldier", "kind": "Enemy", "patternSet": "B", "attributes": ["Elite", "NoScatter"],
     "hitPoints": 300, "npcImage": 2},
    {"name": "Rival", "kind": 5, "patternSet": "D"},
    {"name": "Marker", "kind": "Interface", "patternSet": "In_MoveTo"}
  ]
})";

class ObjectTypeStageTest : public ::testing::Test {
protected:
    // Starts from an empty content folder and a new context on each call, so a test can compile
    // several times without seeing an older file, symbol or output. The list takes its name from
    // the file: "Stage" becomes Stage.json and then Stage.xoi.
    void Compile(const json& source, const std::string& name = "Stage") {
        fs::remove_all(m_content);
        fs::create_directories(m_content / "objtypes");
        std::ofstream(m_content / "objtypes" / (name + ".json")) << source.dump(2);
        m_diagnostics = content::Diagnostics{};
        m_context = std::make_unique<content::CompileContext>(m_content, m_diagnostics);
        static const json kAt = json::object();
        const content::JsonCursor at(kAt, "symbols");
        // The stage looks pattern sets up by name and stores their codes, so these must be
        // registered before it runs. The codes differ from the positions in this list, which shows
        // that the code is what gets stored.
        const std::pair<const char*, uint32_t> sets[] = {
            {"X", 3}, {"B", 1}, {"D", 2}, {"In_MoveTo", 10010}, {"MI_TV", 20}};
        for (const auto& [setName, code] : sets) {
            content::PatternSetSymbols set;
            set.name = setName;
            set.code = code;
            m_context->GetSymbols().AddPatternSet(set, at);
        }
        content::CompileObjectTypeLists(*m_context);
    }

    std::string Error(const json& source, const std::string& name = "Stage") {
        return ContentErrorOf([&] { Compile(source, name); });
    }

    // The folder must be declared before m_content, whose initializer asks it for its path.
    testing_support::TempDir m_dir;
    fs::path m_content = fs::path(m_dir.Path()) / "content";
    content::Diagnostics m_diagnostics;
    std::unique_ptr<content::CompileContext> m_context;
};

TEST_F(ObjectTypeStageTest, ListLoadsInTheGameAndItsNamesAreRegistered) {
    Compile(json::parse(kStage));
    testing_support::TempDir assets;
    testing_support::TestEngine engine({1280, 720}, assets.Path());
    ASSERT_EQ(m_context->Outputs().size(), 1u);
    engine.WriteAsset("Stage.xoi", m_context->Outputs().at("Stage.xoi"));
    std::vector<CXObjTypeInMap> types;
    ASSERT_EQ(CXObjTypeInMap::LoadList("Stage.xoi", &types), 1);
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types[0].GetType(), kObjTypeHero);
    EXPECT_EQ(types[0].GetPatternCode(), 3u);
    EXPECT_EQ(types[0].GetHitPoint(), 1000);
    EXPECT_EQ(types[0].GetAttr(), 0u);
    EXPECT_EQ(types[0].GetNPCImageIndex(), 0);
    EXPECT_EQ(types[1].GetType(), kObjTypeEnemy);
    EXPECT_EQ(types[1].GetAttr(), kObjTypeAttrElite | kObjTypeAttrNoScatter);
    EXPECT_EQ(types[1].GetPatternCode(), 1u);
    EXPECT_EQ(types[1].GetNPCImageIndex(), 2);
    EXPECT_EQ(types[2].GetType(), 5);
    // Rival gives no hitPoints, so the loaded value is the default 0, and its numeric kind 5
    // passes through unchanged.
    EXPECT_EQ(types[2].GetHitPoint(), 0);
    EXPECT_EQ(types[3].GetType(), kObjTypeInterface);
    EXPECT_EQ(types[3].GetPatternCode(), 10010u);

    static const json kAt = json::object();
    const content::ObjectTypeListSymbols& list =
        m_context->GetSymbols().ObjectTypeList("Stage", content::JsonCursor(kAt, "test"));
    // The symbol table maps a type's name to its place in the list: Rival is the third entry, so
    // 2.
    EXPECT_EQ(list.types.at("Rival"), 2);
    ASSERT_EQ(list.entries.size(), 4u);
    EXPECT_EQ(list.entries[1].name, "Soldier");
    EXPECT_EQ(list.entries[1].kind, kObjTypeEnemy);
    EXPECT_EQ(list.entries[1].patternSet, "B");
}

TEST_F(ObjectTypeStageTest, BadSourcesNameTheFileThePathAndTheReason) {
    struct Case {
        const char* pointer;
        json value;
        std::string message;
    };
    const std::string file = "content/objtypes/Stage.json: ";
    const Case cases[] = {
        {"/types/1/kind", "Boss",
         file + "types[1].kind: unknown kind \"Boss\" (known: Hero, Enemy, Interface, Menu, or a "
                "number)"},
        {"/types/1/kind", -1, file + "types[1].kind: must be between 0 and 2147483647"},
        {"/types/1/name", "Hero", file + "types[1].name: a type named \"Hero\" is defined twice"},
        {"/types/1/patternSet", "Q", file + "types[1].patternSet: no pattern set named \"Q\""},
        {"/types/1/patternSet", "MI_TV",
         file + "types[1].patternSet: pattern set \"MI_TV\" is not loaded with the maps of "
                "Stage.xoi"},
        {"/types/1/attributes", json::array({"Fast"}),
         file + "types[1].attributes[0]: unknown name \"Fast\" (known: Elite, NoScatter, "
                "AlwaysRespawn)"},
        {"/types/1/hitPoint", 3,
         file + "types[1].hitPoint: unknown key (known: name, kind, patternSet, "
                "attributes, hitPoints, npcImage)"},
        {"/types/0/patternSet", nullptr, file + "types[0].patternSet: missing"},
    };
    for (const Case& c : cases) {
        json source = json::parse(kStage);
        const json::json_pointer pointer(c.pointer);
        // A null value means that the key is removed rather than set to null, which is how the
        // case of the absent patternSet is built. With any other value a key that does not exist
        // yet is added, as the misspelt hitPoint is.
        if (c.value.is_null()) {
            source[pointer.parent_pointer()].erase(pointer.back());
        } else {
            source[pointer] = c.value;
        }
        EXPECT_EQ(Error(source), c.message) << c.pointer;
    }
}

// The same two types compile under the name Test but not under Menu, where In_MoveTo is refused.
// Under Stage it is the other way round: In_MoveTo is accepted and MI_TV is refused. The check
// therefore depends on the name of the list.
TEST_F(ObjectTypeStageTest, OnlyTheGamesListsAreHeldToTheirResourceSets) {
    const json source = json::parse(R"({"types": [
      {"name": "Tv", "kind": "Menu", "patternSet": "MI_TV"},
      {"name": "Marker", "kind": "Interface", "patternSet": "In_MoveTo"}
    ]})");
    Compile(source, "Test");
    EXPECT_EQ(m_context->Outputs().count("Test.xoi"), 1u);
    EXPECT_EQ(Error(source, "Menu"),
              "content/objtypes/Menu.json: types[1].patternSet: pattern set \"In_MoveTo\" is not "
              "loaded with the maps of Menu.xoi");
}

}  // namespace
