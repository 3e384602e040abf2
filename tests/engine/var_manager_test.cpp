// The variable registry: its hash, buckets, fixed capacity and name length.
#include "var_manager.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Exercises the registry through Declare, which finds or creates a record by name, and Find, which
// only looks. Both reach a record through its hash, which ignores case, and then compare names
// exactly along the chain of next pointers. Each test gets an empty registry. The log is declared
// first, so it is installed before the registry is built and outlives it.
class VarRegistry : public ::testing::Test {
protected:
    CapturedLog log;
    CVarManager vars;
};

TEST_F(VarRegistry, HashIsTheWeightedLowerCaseSum) {
    // Each byte counts times 119 plus its position, modulo 256: "ab" is 97 * 119 + 98 * 120 =
    // 23303, which leaves 7. A signed reading of 0xC4 would give a negative remainder, -228
    // instead of 28.
    const struct {
        const char* name;
        int hash;
    } cases[] = {
        {"ab", 7},
        {"AB", 7},
        {"aB", 7},
        {"", 0},
        {"a", (97 * 119) % 256},
        {"\xC4", (0xC4 * 119) % 256}, // bytes above 127 count as unsigned
        {"a\xFF", (97 * 119 + 255 * 120) % 256},
        {"[", ('[' * 119) % 256}, // only A..Z are lowered
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CVarManager::Hash(c.name), c.hash);
    }
}

TEST_F(VarRegistry, DeclareTwiceGivesTheSameZeroedRecord) {
    VarEntry* first = vars.Declare("speed");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->name, "speed");
    EXPECT_EQ(first->hash, CVarManager::Hash("speed"));
    EXPECT_EQ(first->intValue, 0);
    EXPECT_EQ(first->flag, 0);
    EXPECT_EQ(first->intValue2, 0);
    // A value written by hand shows that a second Declare returns the record without zeroing it
    // again.
    first->intValue = 12;
    EXPECT_EQ(vars.Declare("speed"), first);
    EXPECT_EQ(vars.Find("speed"), first);
    EXPECT_EQ(first->intValue, 12);
    EXPECT_EQ(vars.GetCount(), 1);
}

TEST_F(VarRegistry, NamesDifferingInCaseShareABucketButAreTwoRecords) {
    VarEntry* lower = vars.Declare("gravity");
    VarEntry* upper = vars.Declare("GRAVITY");
    EXPECT_NE(lower, upper);
    EXPECT_EQ(lower->hash, upper->hash);
    // A new record goes to the end of its bucket's chain, so the order is that of declaration.
    EXPECT_EQ(lower->next, upper);
    EXPECT_EQ(vars.Find("gravity"), lower);
    EXPECT_EQ(vars.Find("GRAVITY"), upper);
    // This spelling has the same hash too, so only the exact name comparison can turn it down.
    EXPECT_EQ(vars.Find("Gravity"), nullptr);
}

TEST_F(VarRegistry, TwoNamesInOneBucketAreBothFound) {
    // Two different names of one hash, found by search.
    std::string first = "a0", second;
    // "a0" hashes to 151, and the first other pair to do so is "i7". The break leaves the inner
    // loop only; the outer one ends because second is no longer empty.
    for (char c = 'a'; c <= 'z' && second.empty(); ++c) {
        for (char d = '0'; d <= '9'; ++d) {
            std::string name{c, d};
            if (name != first && CVarManager::Hash(name.c_str()) == CVarManager::Hash("a0")) {
                second = name;
                break;
            }
        }
    }
    ASSERT_FALSE(second.empty());
    VarEntry* a = vars.Declare(first.c_str());
    VarEntry* b = vars.Declare(second.c_str());
    EXPECT_EQ(vars.Find(first.c_str()), a);
    EXPECT_EQ(vars.Find(second.c_str()), b);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, nullptr);
}

TEST_F(VarRegistry, The257thNameGetsTheDefaultRecord) {
    for (int i = 0; i < 256; ++i) {
        const std::string name = "var" + std::to_string(i);
        VarEntry* entry = vars.Declare(name.c_str());
        ASSERT_STREQ(entry->name, name.c_str());
    }
    // Filling the registry to its last place logs nothing; the message belongs to the name after
    // it.
    EXPECT_TRUE(log.Lines().empty());
    VarEntry* overflow = vars.Declare("one too many");
    EXPECT_STREQ(overflow->name, "default");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"CVarManager - Too many variables declared"}));
    EXPECT_EQ(vars.Find("one too many"), nullptr);
    // Overflowing names share one record, so a value stored through one of them shows through the
    // others. That record is neither counted nor found under the refused name.
    EXPECT_EQ(vars.Declare("another"), overflow);
    // Declared names are still theirs.
    EXPECT_STREQ(vars.Declare("var17")->name, "var17");
    EXPECT_EQ(vars.GetCount(), 256);
}

TEST_F(VarRegistry, LongNamesAreCutTo63CharactersEverywhere) {
    const std::string base(63, 'n');
    const std::string longer = base + "tail of the name";
    VarEntry* entry = vars.Declare(longer.c_str());
    EXPECT_EQ(std::string(entry->name), base);
    // The name is cut before it is hashed. With the hash of the full name, the long and the short
    // form could land in different buckets and become two records.
    EXPECT_EQ(entry->hash, CVarManager::Hash(base.c_str()));
    EXPECT_EQ(vars.Find(longer.c_str()), entry);
    EXPECT_EQ(vars.Find(base.c_str()), entry);
    EXPECT_EQ(vars.Declare((base + "another tail").c_str()), entry);
    EXPECT_EQ(vars.GetCount(), 1);

    // One character over the limit, the shortest name that is cut.
    const std::string exactly64(64, 'x');
    VarEntry* cut = vars.Declare(exactly64.c_str());
    EXPECT_EQ(std::string(cut->name), std::string(63, 'x'));
}

} // namespace
