/*
 * Checks a set of key codes as a plain value: codes go in and out over the range from 0 to 65535,
 * and the operators build new sets that compare by their members alone.
 */
#include "model/KeyCodeSet.h"

#include <gtest/gtest.h>

namespace pulcro {
namespace {

TEST(KeyCodeSet, insertEraseAndSizeAcrossTheWholeRange) {
    KeyCodeSet s;
    EXPECT_TRUE(s.empty());
    // 253 comes twice and counts once, so six inserts leave five members.
    for (KeyCode c : {0, 63, 64, 253, 65535, 253})
        s.insert(c);
    EXPECT_EQ(s.size(), 5u);
    EXPECT_TRUE(s.contains(65535));
    EXPECT_FALSE(s.contains(65534));
    s.erase(65535);
    // Erasing a code that is not there changes nothing: from five members only 65535 goes, which
    // leaves four.
    s.erase(12); // absent
    EXPECT_EQ(s.size(), 4u);
    EXPECT_EQ(s.toVector(), (std::vector<KeyCode>{0, 63, 64, 253}));
    s.clear();
    EXPECT_TRUE(s.empty());
    EXPECT_TRUE(s.toVector().empty());
}

TEST(KeyCodeSet, setOperationsAndEqualityIgnoreHowTheSetsWereBuilt) {
    KeyCodeSet a{1, 2, 300, 40000};
    KeyCodeSet b{2, 300, 7};
    EXPECT_EQ(a - b, (KeyCodeSet{1, 40000}));
    EXPECT_EQ(a & b, (KeyCodeSet{2, 300}));
    EXPECT_EQ(a | b, (KeyCodeSet{1, 2, 7, 300, 40000}));
    EXPECT_EQ(a.countCommon(b), 2u);
    EXPECT_EQ(b.countCommon(a), 2u);

    // A set that once held a high code equals one that never did.
    KeyCodeSet high{5, 60000};
    high.erase(60000);
    EXPECT_EQ(high, (KeyCodeSet{5}));
    EXPECT_EQ((KeyCodeSet{5}), high);
    EXPECT_NE(high, (KeyCodeSet{6}));
    EXPECT_EQ((a - a).size(), 0u);
    EXPECT_TRUE((a - a).empty());
}

} // namespace
} // namespace pulcro
