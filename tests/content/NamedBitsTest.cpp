/*
 * Checks the conversion between a 32-bit flag word and the JSON list of names and hex strings that
 * authors write. A small table of its own feeds both directions: words are printed, lists are
 * read, printed words are read back, and bad input must fail with a message that names the file
 * and the path.
 */
#include "content/NamedBits.h"

#include <gtest/gtest.h>

#include "content/Diagnostics.h"

namespace {

// BothFeet contains the bit of Feet2, so the table has one name that overlaps another.
constexpr NamedBit kNames[] = {
    {0x80000000, "GroundFollow"},
    {0x18000000, "BothFeet"},
    {0x08000000, "Feet2"},
    {0x00000080, "AttackActive"},
};

TEST(NamedBits, WordsPrintAsNamesThenUnnamedBits) {
    EXPECT_EQ(content::BitsToJson(0x80000181, kNames),
              (nlohmann::json{"GroundFollow", "AttackActive", "0x00000100", "0x00000001"}));
    // A multi-bit name is used only when all its bits are set.
    EXPECT_EQ(content::BitsToJson(0x18000000, kNames), (nlohmann::json{"BothFeet"}));
    EXPECT_EQ(content::BitsToJson(0x08000000, kNames), (nlohmann::json{"Feet2"}));
    EXPECT_EQ(content::BitsToJson(0, kNames), nlohmann::json::array());
}

TEST(NamedBits, AuthorsWriteNamesNumbersOrHex) {
    const auto read = [](const nlohmann::json& j) {
        return content::BitsFromJson(j, kNames, "a.json", "frames[0].attr");
    };
    EXPECT_EQ(read(nlohmann::json{"GroundFollow", "0x00000100", 1}), 0x80000101u);
    EXPECT_EQ(read("AttackActive"), 0x80u);
    EXPECT_EQ(read(4096), 4096u);
    // 0x7 has no named bit, so it travels as three single-bit hex strings and must still add up to
    // 7.
    for (const auto& before : {0x80000181u, 0x18000000u, 0x7u}) {
        EXPECT_EQ(read(content::BitsToJson(before, kNames)), before);
    }
}

TEST(NamedBits, UnknownNamesAndBadNumbersNameFileAndPath) {
    const std::vector<std::pair<nlohmann::json, std::string>> cases = {
        {nlohmann::json{"GroundFollow", "Grund"},
         "a.json: frames[0].attr[1]: unknown name \"Grund\""},
        {nlohmann::json(-1), "a.json: frames[0].attr: expected a 32-bit"},
        {nlohmann::json("0x1FFFFFFFF"), "a.json: frames[0].attr: expected a 32-bit"},
        {nlohmann::json(1.5), "a.json: frames[0].attr: expected a 32-bit"},
    };
    for (const auto& [value, message] : cases) {
        try {
            content::BitsFromJson(value, kNames, "a.json", "frames[0].attr");
            ADD_FAILURE() << value;
        } catch (const content::ContentError& e) {
            // rfind from position 0 matches only at the start, so this is a prefix check and the
            // messages may go on after the quoted part.
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
}

}  // namespace
