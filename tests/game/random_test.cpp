// The module's random generator: its sequence, its range, RandomBelow's bounds, and that no game
// source falls back to the C library's generator.
#include "random.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// A seed whose first value is the given one.
uint32_t SeedGiving(int32_t value) {
    // The search has no upper limit, so it returns only for a value the generator can give. It
    // also leaves the generator one draw past the seed found, so callers seed again before
    // drawing.
    for (uint32_t seed = 0;; ++seed) {
        RandomSeed(seed);
        if (RandomValue() == value)
            return seed;
    }
}

} // namespace

TEST(Random, FollowsTheLinearCongruentialFormula) {
    RandomSeed(1);
    // Seed 1 gives 1 * 214013 + 2531011 = 2745024, and 2745024 >> 16 is 41, the first value
    // listed.
    const int32_t expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int32_t value : expected)
        EXPECT_EQ(RandomValue(), value);

    // The state wraps at 32 bits: state = state * 214013 + 2531011, value = bits 16..30.
    uint32_t state = 0xDEADBEEFu;
    RandomSeed(state);
    for (int i = 0; i < 1000; ++i) {
        state = state * 214013u + 2531011u;
        ASSERT_EQ(RandomValue(), int32_t((state >> 16) & 0x7FFF));
    }
}

TEST(Random, StaysWithinTheRangeEveryFormulaAssumes) {
    RandomSeed(12345);
    int32_t low = RANDOM_MAX, high = 0;
    // With 32768 possible values, 200000 draws give each about six times, enough to meet both
    // ends; the fixed seed makes the outcome repeatable.
    for (int i = 0; i < 200000; ++i) {
        int32_t v = RandomValue();
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, RANDOM_MAX);
}

TEST(Random, RandomBelowCoversZeroToNMinusOne) {
    struct Case {
        int32_t n;
        int32_t atZero;
        int32_t atMax;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {5, 0, 4}, {7, 0, 6}, {24, 0, 23}};
    uint32_t seedMax = SeedGiving(RANDOM_MAX);
    uint32_t seedZero = SeedGiving(0);
    for (const Case& c : cases) {
        // A draw moves the state on, so the seed is set anew before each call to pin the value
        // that n scales.
        RandomSeed(seedZero);
        EXPECT_EQ(RandomBelow(c.n), c.atZero) << "n " << c.n;
        RandomSeed(seedMax);
        EXPECT_EQ(RandomBelow(c.n), c.atMax) << "n " << c.n;
    }

    // Every value below n occurs, none at or above it.
    RandomSeed(99);
    int seen[7] = {};
    for (int i = 0; i < 70000; ++i) {
        int32_t v = RandomBelow(7);
        // These two stop the test at once, because v is the index into seen just below.
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
        ++seen[v];
    }
    // An even spread puts 70000 / 7 = 10000 in each slot; 9000 leaves a tenth for chance.
    for (int count : seen)
        EXPECT_GT(count, 9000);
}

TEST(Random, NoGameSourceCallsTheLibraryGenerator) {
    std::filesystem::path sources = std::filesystem::path(TEST_SOURCE_DIR) / ".." / "game";
    // The character before the name must not belong to an identifier: "std::rand(" matches,
    // "Strand(" does not. Text in comments and strings counts too.
    std::regex libraryCall(R"((^|[^A-Za-z0-9_])s?rand\s*\()");
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
        std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h")
            continue;
        ++files;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_FALSE(std::regex_search(text.str(), libraryCall)) << entry.path();
    }
    // A wrong folder with no sources in it would otherwise pass without checking a single file.
    EXPECT_GT(files, 0);
}

TEST(Random, SlowMotionCountsFourFifthsOfTheStepWhateverTheCounter) {
    // Counters of zero or less leave the step alone; above zero it is scaled once, by the same 0.8
    // for 1 as for 7.
    const struct {
        int32_t counter;
        float expected;
    } rows[] = {{-1, 0.01f}, {0, 0.01f}, {1, 0.01f * 0.8f}, {2, 0.01f * 0.8f}, {7, 0.01f * 0.8f}};
    for (const auto& row : rows) {
        float dt = 0.01f;
        ApplySlowMotion(row.counter, &dt);
        EXPECT_FLOAT_EQ(dt, row.expected) << "counter " << row.counter;
    }
}
