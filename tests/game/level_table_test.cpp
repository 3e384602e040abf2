// Every level's speeds, attacks, bonuses and UFOs, checked against the test's own copy of the
// table written as ranges, so a changed value in either fails; and the draw of a triple.
#include "level_table.h"

#include "random.h"
#include "saved_level_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Row by row, the columns: row | level | missileSpeed | rocketSpeed | attackInterval |
// attackCount | scoreFactor | missilesPerAttack | splitCount | splitChildren | splitHeight |
// homingCount. A range is "min-max", a single number is min = max.
const char* const kSpeedsAndAttacks[LEVEL_COUNT] = {
    "0 | 1 | 50 | 790 | 9.8 | 3 | 1 | 3 | 0 | 0 | 0 | 0",
    "1 | 2 | 70 | 802 | 9.6 | 3 | 1 | 3 | 0 | 0 | 0 | 0",
    "2 | 3 | 90 | 808 | 9.3 | 3 | 1 | 3 | 0 | 0 | 0 | 0",
    "3 | 4 | 110 | 848 | 9.0 | 4 | 1 | 3-4 | 0 | 0 | 0 | 0",
    "4 | 5 | 120 | 874 | 8.8 | 4 | 2 | 3-4 | 0 | 0 | 0 | 0",
    "5 | 6 | 130 | 895 | 8.6 | 4 | 2 | 3-4 | 1 | 1 | 200-300 | 0",
    "6 | 7 | 140 | 915 | 8.4 | 4 | 2 | 3-4 | 1-2 | 1 | 200-300 | 0",
    "7 | 8 | 150 | 945 | 8.2 | 4 | 2 | 3-4 | 1-2 | 1 | 200-300 | 0",
    "8 | 9 | 130 | 895 | 7.8 | 4 | 3 | 3-5 | 1 | 1 | 200-300 | 0",
    "9 | 10 | 140 | 915 | 7.6 | 5 | 3 | 3-5 | 1 | 1 | 200-300 | 0",
    "10 | 11 | 150 | 945 | 7.4 | 5 | 3 | 3-5 | 1-2 | 1 | 150-300 | 0",
    "11 | 12 | 160 | 975 | 7.2 | 5 | 3 | 3-5 | 1-2 | 1 | 100-300 | 0",
    "12 | 13 | 140 | 915 | 6.8 | 4 | 4 | 3-5 | 1-2 | 1 | 150-300 | 0",
    "13 | 14 | 145 | 930 | 6.6 | 5 | 4 | 3-5 | 1-3 | 1 | 150-300 | 0-1",
    "14 | 15 | 150 | 945 | 6.4 | 5 | 4 | 3-5 | 1-3 | 1 | 100-300 | 0-1",
    "15 | 16 | 155 | 960 | 6.2 | 5 | 4 | 3-5 | 1-3 | 1 | 100-300 | 0-1",
    "16 | 17 | 145 | 930 | 5.8 | 4 | 4 | 4-5 | 1-2 | 1 | 150-300 | 0-1",
    "17 | 18 | 150 | 945 | 5.6 | 5 | 4 | 4-5 | 1-3 | 1 | 100-300 | 1",
    "18 | 19 | 155 | 960 | 5.4 | 5 | 4 | 4-5 | 1-3 | 1 | 100-300 | 1",
    "19 | 20 | 160 | 975 | 5.2 | 5 | 4 | 4-5 | 1-3 | 1 | 100-300 | 1",
    "20 | 21 | 150 | 945 | 5.0 | 3 | 5 | 3-5 | 1-2 | 1 | 150-300 | 0-1",
    "21 | 22 | 155 | 960 | 5.0 | 4 | 5 | 4-5 | 1-3 | 1 | 100-300 | 1",
    "22 | 23 | 160 | 975 | 5.0 | 5 | 5 | 4-5 | 1-3 | 1 | 100-300 | 1-2",
    "23 | 24 | 165 | 990 | 5.0 | 5 | 5 | 4-5 | 1-3 | 1 | 100-300 | 1-2",
};

// row | bonusCount | bonusInterval | bonusAvailable 0..7 | ufoCount | ufoSpeed | ufoFirstShot |
// ufoFireInterval.
const char* const kBonusesAndUfos[LEVEL_COUNT] = {
    "0 | 0 | 0 | 0 0 0 0 0 0 0 0 | 0 | 0 | 0 | 0",
    "1 | 0 | 0 | 0 0 0 0 0 0 0 0 | 0 | 0 | 0 | 0",
    "2 | 0 | 0 | 0 0 0 0 0 0 0 0 | 0 | 0 | 0 | 0",
    "3 | 0 | 0 | 0 0 0 0 0 0 0 0 | 0 | 0 | 0 | 0",
    "4 | 1 | 5-7 | 1 0 0 0 0 0 0 0 | 0 | 0 | 0 | 0",
    "5 | 1 | 5-7 | 1 0 0 0 0 0 0 0 | 0 | 0 | 0 | 0",
    "6 | 1 | 5-7 | 1 0 0 0 0 0 0 0 | 0 | 0 | 0 | 0",
    "7 | 1 | 5-7 | 1 0 0 0 0 0 0 0 | 0 | 0 | 0 | 0",
    "8 | 1-2 | 5-6 | 1 1 0 0 0 0 0 0 | 1 | 60-80 | 0 | 0",
    "9 | 1-2 | 5-6 | 1 1 0 0 0 0 0 0 | 1 | 60-80 | 500-600 | 800",
    "10 | 1-2 | 5-6 | 1 1 0 0 0 0 0 0 | 1 | 70-90 | 500-600 | 800",
    "11 | 1-2 | 5-6 | 1 1 0 0 0 0 0 0 | 1-2 | 70-90 | 400-500 | 800",
    "12 | 2-3 | 4-6 | 1 1 0 1 0 0 0 0 | 1 | 70-90 | 500-600 | 800",
    "13 | 2-3 | 4-6 | 1 1 0 1 0 0 0 0 | 1 | 70-90 | 400-500 | 800",
    "14 | 2-3 | 4-6 | 1 1 0 1 0 0 0 0 | 1-2 | 80-100 | 300-400 | 800",
    "15 | 2-3 | 4-6 | 1 1 0 1 0 0 0 0 | 1-2 | 80-100 | 300-400 | 800",
    "16 | 2-4 | 4-5 | 1 1 0 1 0 1 0 0 | 1 | 90-110 | 300-400 | 800",
    "17 | 2-4 | 4-5 | 1 1 0 1 0 1 0 0 | 1-2 | 90-110 | 200-300 | 400-500",
    "18 | 2-4 | 4-5 | 1 1 0 1 0 1 0 0 | 1-2 | 100-120 | 200-300 | 400-500",
    "19 | 2-4 | 4-5 | 1 1 0 1 0 1 0 0 | 1-2 | 100-120 | 200-300 | 300-400",
    "20 | 3-4 | 3-5 | 1 1 0 1 1 1 0 0 | 1-2 | 80-100 | 300-400 | 300-400",
    "21 | 3-4 | 3-5 | 1 1 0 1 1 1 0 0 | 1-2 | 100-140 | 100-300 | 200-300",
    "22 | 3-4 | 3-5 | 1 1 0 1 1 1 0 0 | 1-2 | 100-140 | 100-300 | 200-300",
    "23 | 3-4 | 3-5 | 1 1 0 1 1 1 0 0 | 1-2 | 100-140 | 100-300 | 200-300",
};

// Splits a line at each bar and trims the spaces round every cell, so " 200-300 " comes back as
// "200-300". A cell must hold at least one character that is not a space: for a blank one
// find_first_not_of gives npos, and substr throws on that start.
std::vector<std::string> Cells(const char* line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, '|')) {
        size_t first = cell.find_first_not_of(' ');
        size_t last = cell.find_last_not_of(' ');
        cells.push_back(cell.substr(first, last - first + 1));
    }
    return cells;
}

struct Range {
    int32_t min;
    int32_t max;
};

// Reads the notation of the tables above: "3-4" splits at index 1 into 3 and 4, and "800" has no
// dash and gives 800 for both ends. The first dash is taken as the separator, so the notation has
// no room for negative numbers: "-5" would read as 0 to 5.
Range ParseRange(const std::string& cell) {
    size_t dash = cell.find('-');
    if (dash == std::string::npos)
        return {std::atoi(cell.c_str()), std::atoi(cell.c_str())};
    return {std::atoi(cell.substr(0, dash).c_str()), std::atoi(cell.substr(dash + 1).c_str())};
}

::testing::AssertionResult Matches(const LevelTriple& triple, const std::string& cell) {
    // Only the two ends are compared; the chosen value plays no part. Returning an AssertionResult
    // instead of a bool lets a failed EXPECT_TRUE print the table's range beside the expected
    // cell.
    Range range = ParseRange(cell);
    if (triple.min == range.min && triple.max == range.max)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << triple.min << "-" << triple.max << " is not " << cell;
}

// Googletest builds a new fixture object for each TEST_F, so the member's constructor and
// destructor run around every single test body.
class LevelTableTest : public ::testing::Test {
protected:
    // The chosen values are drawn into the table itself; every test starts from the delivered
    // table and leaves it so.
    CSavedLevelTable saved;
};

} // namespace

// Walks the level table and both string tables with the same index, turning each cell into the
// type of its field. A new column needs a change in the strings, in the cell count asserted below
// and in the indices after it.
TEST_F(LevelTableTest, EveryLevelHasItsSpeedsAttacksBonusesAndUfos) {
    for (int r = 0; r < LEVEL_COUNT; ++r) {
        // Matches knows only the range and the cell, so this trace is what puts the row number
        // into its failure messages.
        SCOPED_TRACE("row " + std::to_string(r));
        const LevelRow& row = LevelTable[r];
        std::vector<std::string> a = Cells(kSpeedsAndAttacks[r]);
        // An ASSERT, since the lines below index up to a[11] and a shorter vector would be read
        // past its end. It ends the whole test, so later rows go unchecked after a malformed line.
        ASSERT_EQ(a.size(), 12u);
        // The first two cells guard the strings themselves: a line left out, doubled or moved
        // shows up here as a wrong row or level number, and not just as a set of odd values.
        EXPECT_EQ(std::atoi(a[0].c_str()), r);
        EXPECT_EQ(std::atoi(a[1].c_str()), r + 1);
        // Exact comparison works because strtof rounds "9.8" to the same float as the literal
        // 9.8f. Parsing to double would break it, as 9.8 has no exact binary form and the two
        // precisions differ.
        EXPECT_EQ(row.missileSpeed, std::strtof(a[2].c_str(), nullptr));
        EXPECT_EQ(row.rocketSpeed, std::strtof(a[3].c_str(), nullptr));
        EXPECT_EQ(row.attackInterval, std::strtof(a[4].c_str(), nullptr));
        EXPECT_EQ(row.attackCount, std::atoi(a[5].c_str()));
        EXPECT_EQ(row.scoreFactor, std::atoi(a[6].c_str()));
        EXPECT_TRUE(Matches(row.missilesPerAttack, a[7]));
        EXPECT_TRUE(Matches(row.splitCount, a[8]));
        EXPECT_EQ(row.splitChildren, std::atoi(a[9].c_str()));
        EXPECT_TRUE(Matches(row.splitHeight, a[10]));
        EXPECT_TRUE(Matches(row.homingCount, a[11]));
        // This field has no column in the strings, because it is zero in every row.
        EXPECT_EQ(row.skipDeadTargets, 0);

        std::vector<std::string> b = Cells(kBonusesAndUfos[r]);
        // Eight cells, not fifteen: the eight bonus counts share one cell, parted by spaces, and
        // are read from it one by one below.
        ASSERT_EQ(b.size(), 8u);
        EXPECT_EQ(std::atoi(b[0].c_str()), r);
        EXPECT_TRUE(Matches(row.bonusCount, b[1]));
        EXPECT_TRUE(Matches(row.bonusInterval, b[2]));
        std::stringstream counts(b[3]);
        for (int type = 0; type < BONUS_TYPE_COUNT; ++type) {
            // If the cell holds too few numbers, the read at the end of the stream leaves this -1
            // in place, so the missing count fails the comparison instead of passing as a zero.
            int32_t count = -1;
            counts >> count;
            EXPECT_EQ(row.bonusAvailable[type], count) << "type " << type;
        }
        EXPECT_TRUE(Matches(row.ufoCount, b[4]));
        EXPECT_TRUE(Matches(row.ufoSpeed, b[5]));
        EXPECT_TRUE(Matches(row.ufoFirstShot, b[6]));
        EXPECT_TRUE(Matches(row.ufoFireInterval, b[7]));
    }
}

TEST_F(LevelTableTest, EveryRowKeepsTheLimitsTheManagerTrusts) {
    // Pointers to members let one loop check all these fields in every row. A triple added to the
    // row type is covered only once it is listed here.
    const LevelTriple LevelRow::*triples[] = {
        &LevelRow::splitCount,     &LevelRow::splitHeight,   &LevelRow::missilesPerAttack,
        &LevelRow::bonusCount,     &LevelRow::bonusInterval, &LevelRow::homingCount,
        &LevelRow::ufoCount,       &LevelRow::ufoSpeed,      &LevelRow::ufoFirstShot,
        &LevelRow::ufoFireInterval};
    for (int r = 0; r < LEVEL_COUNT; ++r) {
        const LevelRow& row = LevelTable[r];
        EXPECT_GE(row.attackCount, 1) << "row " << r;
        EXPECT_LE(row.attackCount, 10) << "row " << r;
        for (auto member : triples) {
            // A draw covers max - min + 1 values, 201 of them for 100 to 300, so a max below min
            // would leave no proper range to draw from.
            EXPECT_LE((row.*member).min, (row.*member).max) << "row " << r;
            // Holds only while no draw has touched the table, so it also depends on the fixture's
            // saved table when other tests of the same program have started levels.
            EXPECT_EQ((row.*member).chosen, 0) << "row " << r << ": delivered undrawn";
        }
    }
}

// The rows' own examples, written out field by field.
TEST_F(LevelTableTest, TheExampleRowsHoldWhatTheLevelsAmountTo) {
    const LevelRow& first = LevelTable[0];
    EXPECT_EQ(first.missileSpeed, 50.0f);
    EXPECT_EQ(first.rocketSpeed, 790.0f);
    EXPECT_EQ(first.attackInterval, 9.8f);
    EXPECT_EQ(first.attackCount, 3);
    EXPECT_EQ(first.scoreFactor, 1);
    EXPECT_EQ(first.missilesPerAttack.min, 3);
    EXPECT_EQ(first.missilesPerAttack.max, 3);
    // One sum stands for four checks: as no maximum is negative, zero means that row 0 has no
    // splits, homing missiles, UFOs or bonus items at all.
    EXPECT_EQ(first.splitCount.max + first.homingCount.max + first.ufoCount.max +
                  first.bonusCount.max,
              0);

    // Levels count from 1 and rows from 0, so the ninth level is row 8. The variable row20 further
    // down is named by its index instead and is level 21.
    const LevelRow& ninth = LevelTable[8];
    EXPECT_EQ(ninth.ufoCount.min, 1);
    EXPECT_EQ(ninth.ufoCount.max, 1);
    EXPECT_EQ(ninth.ufoSpeed.min, 60);
    EXPECT_EQ(ninth.ufoSpeed.max, 80);
    EXPECT_EQ(ninth.ufoFirstShot.min, 0); // its UFOs never fire
    EXPECT_EQ(ninth.ufoFirstShot.max, 0);
    EXPECT_EQ(ninth.bonusAvailable[BONUS_SHIELD], 1); // the shield from level 9

    const LevelRow& row20 = LevelTable[20];
    EXPECT_EQ(row20.attackCount, 3);
    EXPECT_EQ(row20.ufoCount.min, 1);
    EXPECT_EQ(row20.ufoCount.max, 2);
    EXPECT_EQ(row20.bonusAvailable[BONUS_SLOW], 1); // slow motion from level 21

    const LevelRow& last = LevelTable[23];
    EXPECT_EQ(last.missileSpeed, 165.0f);
    EXPECT_EQ(last.rocketSpeed, 990.0f);
    EXPECT_EQ(last.attackInterval, 5.0f);
    EXPECT_EQ(last.homingCount.min, 1);
    EXPECT_EQ(last.homingCount.max, 2);
    EXPECT_EQ(last.ufoFirstShot.min, 100);
    EXPECT_EQ(last.ufoFirstShot.max, 300);
    // Indexed by bonus type, so the zeros at 2, 6 and 7 are types the last row does not offer.
    const int32_t offered[BONUS_TYPE_COUNT] = {1, 1, 0, 1, 1, 1, 0, 0};
    for (int type = 0; type < BONUS_TYPE_COUNT; ++type)
        EXPECT_EQ(last.bonusAvailable[type], offered[type]) << "type " << type;

    // No row offers the spare package or the two largest rocket refills; splits from level 6,
    // homing from level 14, big explosions from level 17.
    for (int r = 0; r < LEVEL_COUNT; ++r) {
        const LevelRow& row = LevelTable[r];
        EXPECT_EQ(row.bonusAvailable[BONUS_PACKAGE], 0) << "row " << r;
        EXPECT_EQ(row.bonusAvailable[BONUS_ROCKETS_7], 0) << "row " << r;
        EXPECT_EQ(row.bonusAvailable[BONUS_ROCKETS_9], 0) << "row " << r;
        // Comparing two truth values checks both directions: row 4 fails if it has splits, and row
        // 5, which is level 6, fails if it has none. The two checks after the next work the same
        // way.
        EXPECT_EQ(row.splitCount.max > 0, r >= 5) << "row " << r;
        EXPECT_EQ(row.homingCount.max > 0, r >= 13) << "row " << r;
        EXPECT_EQ(row.bonusAvailable[BONUS_BIG] > 0, r >= 16) << "row " << r;
    }
}

TEST(LevelTriple, DrawsOnlyWhenItHasARange) {
    RandomSeed(77);
    // The first number after seed 77. Seeding again below rewinds the generator, so getting this
    // number once more shows that nothing was drawn in between.
    int32_t untouched = RandomValue();

    RandomSeed(77);
    LevelTriple fixed = {3, 3, 0};
    fixed.Randomize();
    EXPECT_EQ(fixed.chosen, 3);
    EXPECT_EQ(RandomValue(), untouched) << "no random number was drawn";

    RandomSeed(77);
    // Both ends can be drawn, hence 201 values: 300 - 100 + 1. With the same seed, the result
    // matches only if Randomize makes this same draw first and adds the minimum to it.
    int32_t expected = 100 + RandomBelow(201);
    RandomSeed(77);
    LevelTriple range = {100, 300, 0};
    range.Randomize();
    EXPECT_EQ(range.chosen, expected);

    // The bounds alone would also pass for a draw that never reaches one end. With two possible
    // values, a thousand draws should show both, and the sequence is the same in each run because
    // it continues from the seed set above.
    bool sawMin = false, sawMax = false;
    LevelTriple small = {4, 5, 0};
    for (int i = 0; i < 1000; ++i) {
        small.Randomize();
        ASSERT_GE(small.chosen, 4);
        ASSERT_LE(small.chosen, 5);
        sawMin |= small.chosen == 4;
        sawMax |= small.chosen == 5;
    }
    EXPECT_TRUE(sawMin && sawMax);
}
