#include "resource/FindByName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Named {
    std::string name;
    int tag = 0;
    const std::string& GetName() const { return name; }
};

TEST(FindByName, TheFirstExactMatchWinsAndGapsAreSkipped) {
    Named a{"X", 1};
    Named b{"X", 2};
    Named c{std::string("X\0B", 3), 3};
    Named* items[] = {nullptr, &c, &a, &b};
    EXPECT_EQ(FindFirstByName(items, 4, "X"), &a);
    // A stored name is all its bytes: one with an embedded zero is not its C-string prefix.
    EXPECT_EQ(FindFirstByName(items, 4, std::string("X\0B", 3)), &c);
    EXPECT_EQ(FindFirstByName(items, 4, "x"), nullptr);
    EXPECT_EQ(FindFirstByName(items, 0, "X"), nullptr);
    EXPECT_EQ(FindFirstByName(items, 4, "X", [](const Named& n) { return n.tag == 2; }), &b);
}

}  // namespace
