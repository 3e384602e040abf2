// The level table as delivered, and the draw of a level triple.
#include "level_table.h"

#include "random.h"

// Holds the tuning values of the levels and the draw that turns a range into one number. R and Row
// are constexpr helpers that build the table from constants, so it is filled before dynamic
// initialisers run and a CLevelManager constructed at start-up can already copy row 0. During play
// the level manager calls Randomize on a row's triples, which stores the result in the table
// beside its limits. The limits stay unchanged, so a replayed level draws again from the same
// range. Code that reads chosen has to draw first, because it starts at 0.
void LevelTriple::Randomize() {
    // Many triples are fixed amounts, and for them the result needs no random number: R(3, 3)
    // gives 3 and R(0, 0) gives 0. Level 1 consists entirely of such triples, so preparing it
    // draws nothing for them. Widening a fixed range therefore also changes how many random
    // numbers a level consumes.
    if (min == max) {
        chosen = min;
        return;
    }
    // The + 1 makes max itself reachable: R(200, 300) asks for RandomBelow(101), whose 0 to 100
    // become 200 to 300, and R(3, 4) adds 0 or 1 to 3. This needs min below max, since a reversed
    // pair such as R(5, 3) would pass a negative bound. The rows below keep that order.
    chosen = min + RandomBelow(max - min + 1);
}

namespace {

// Takes the lower limit first. The third value, 0, marks a triple that has not been drawn yet;
// Randomize overwrites it and leaves both limits as written here.
constexpr LevelTriple R(int32_t min, int32_t max) { return LevelTriple{min, max, 0}; }

// skipDeadTargets is 0 in every row; the last eight values are bonusAvailable for types 0..7.
constexpr LevelRow Row(float missileSpeed, float rocketSpeed, float attackInterval,
                       int32_t attackCount, int32_t scoreFactor, LevelTriple splitCount,
                       int32_t splitChildren, LevelTriple splitHeight,
                       LevelTriple missilesPerAttack, LevelTriple bonusCount,
                       LevelTriple bonusInterval, LevelTriple homingCount, LevelTriple ufoCount,
                       LevelTriple ufoSpeed, LevelTriple ufoFirstShot, LevelTriple ufoFireInterval,
                       int32_t b0, int32_t b1, int32_t b2, int32_t b3, int32_t b4, int32_t b5,
                       int32_t b6, int32_t b7) {
    // Values are matched to the fields of LevelRow by position, so this list has to follow the
    // struct's order. Neighbouring triples share a type, and swapping two of them would still
    // compile. For example, level 9 passes 7.8 and 4, so its attacks fall due at 7.8, 15.6, 23.4
    // and 31.2 seconds unless the timer is primed. Its ufoFirstShot of 0..0 means its one UFO
    // never fires, and its closing 1, 1 offers bonus types 0 and 1 with one use each.
    return LevelRow{missileSpeed,      rocketSpeed,     attackInterval,
                    attackCount,       scoreFactor,     splitCount,
                    splitChildren,     splitHeight,     0,
                    missilesPerAttack, bonusCount,      bonusInterval,
                    homingCount,       ufoCount,        ufoSpeed,
                    ufoFirstShot,      ufoFireInterval, {b0, b1, b2, b3, b4, b5, b6, b7}};
}

} // namespace

// Row arguments: missileSpeed, rocketSpeed, attackInterval, attackCount, scoreFactor,
// splitCount, splitChildren, splitHeight, missilesPerAttack, bonusCount, bonusInterval,
// homingCount, ufoCount, ufoSpeed, ufoFirstShot, ufoFireInterval, bonusAvailable[0..7].
LevelRow LevelTable[LEVEL_COUNT] = {
    // Level 1.
    Row(50.0f, 790.0f, 9.8f, 3, 1, R(0, 0), 0, R(0, 0), R(3, 3), R(0, 0), R(0, 0), R(0, 0), R(0, 0),
        R(0, 0), R(0, 0), R(0, 0), 0, 0, 0, 0, 0, 0, 0, 0),
    // Level 2.
    Row(70.0f, 802.0f, 9.6f, 3, 1, R(0, 0), 0, R(0, 0), R(3, 3), R(0, 0), R(0, 0), R(0, 0), R(0, 0),
        R(0, 0), R(0, 0), R(0, 0), 0, 0, 0, 0, 0, 0, 0, 0),
    // Level 3.
    Row(90.0f, 808.0f, 9.3f, 3, 1, R(0, 0), 0, R(0, 0), R(3, 3), R(0, 0), R(0, 0), R(0, 0), R(0, 0),
        R(0, 0), R(0, 0), R(0, 0), 0, 0, 0, 0, 0, 0, 0, 0),
    // Level 4.
    Row(110.0f, 848.0f, 9.0f, 4, 1, R(0, 0), 0, R(0, 0), R(3, 4), R(0, 0), R(0, 0), R(0, 0),
        R(0, 0), R(0, 0), R(0, 0), R(0, 0), 0, 0, 0, 0, 0, 0, 0, 0),
    // Level 5.
    Row(120.0f, 874.0f, 8.8f, 4, 2, R(0, 0), 0, R(0, 0), R(3, 4), R(1, 1), R(5, 7), R(0, 0),
        R(0, 0), R(0, 0), R(0, 0), R(0, 0), 1, 0, 0, 0, 0, 0, 0, 0),
    // Level 6.
    Row(130.0f, 895.0f, 8.6f, 4, 2, R(1, 1), 1, R(200, 300), R(3, 4), R(1, 1), R(5, 7), R(0, 0),
        R(0, 0), R(0, 0), R(0, 0), R(0, 0), 1, 0, 0, 0, 0, 0, 0, 0),
    // Level 7.
    Row(140.0f, 915.0f, 8.4f, 4, 2, R(1, 2), 1, R(200, 300), R(3, 4), R(1, 1), R(5, 7), R(0, 0),
        R(0, 0), R(0, 0), R(0, 0), R(0, 0), 1, 0, 0, 0, 0, 0, 0, 0),
    // Level 8.
    Row(150.0f, 945.0f, 8.2f, 4, 2, R(1, 2), 1, R(200, 300), R(3, 4), R(1, 1), R(5, 7), R(0, 0),
        R(0, 0), R(0, 0), R(0, 0), R(0, 0), 1, 0, 0, 0, 0, 0, 0, 0),
    // Level 9.
    Row(130.0f, 895.0f, 7.8f, 4, 3, R(1, 1), 1, R(200, 300), R(3, 5), R(1, 2), R(5, 6), R(0, 0),
        R(1, 1), R(60, 80), R(0, 0), R(0, 0), 1, 1, 0, 0, 0, 0, 0, 0),
    // Level 10.
    Row(140.0f, 915.0f, 7.6f, 5, 3, R(1, 1), 1, R(200, 300), R(3, 5), R(1, 2), R(5, 6), R(0, 0),
        R(1, 1), R(60, 80), R(500, 600), R(800, 800), 1, 1, 0, 0, 0, 0, 0, 0),
    // Level 11.
    Row(150.0f, 945.0f, 7.4f, 5, 3, R(1, 2), 1, R(150, 300), R(3, 5), R(1, 2), R(5, 6), R(0, 0),
        R(1, 1), R(70, 90), R(500, 600), R(800, 800), 1, 1, 0, 0, 0, 0, 0, 0),
    // Level 12.
    Row(160.0f, 975.0f, 7.2f, 5, 3, R(1, 2), 1, R(100, 300), R(3, 5), R(1, 2), R(5, 6), R(0, 0),
        R(1, 2), R(70, 90), R(400, 500), R(800, 800), 1, 1, 0, 0, 0, 0, 0, 0),
    // Level 13.
    Row(140.0f, 915.0f, 6.8f, 4, 4, R(1, 2), 1, R(150, 300), R(3, 5), R(2, 3), R(4, 6), R(0, 0),
        R(1, 1), R(70, 90), R(500, 600), R(800, 800), 1, 1, 0, 1, 0, 0, 0, 0),
    // Level 14.
    Row(145.0f, 930.0f, 6.6f, 5, 4, R(1, 3), 1, R(150, 300), R(3, 5), R(2, 3), R(4, 6), R(0, 1),
        R(1, 1), R(70, 90), R(400, 500), R(800, 800), 1, 1, 0, 1, 0, 0, 0, 0),
    // Level 15.
    Row(150.0f, 945.0f, 6.4f, 5, 4, R(1, 3), 1, R(100, 300), R(3, 5), R(2, 3), R(4, 6), R(0, 1),
        R(1, 2), R(80, 100), R(300, 400), R(800, 800), 1, 1, 0, 1, 0, 0, 0, 0),
    // Level 16.
    Row(155.0f, 960.0f, 6.2f, 5, 4, R(1, 3), 1, R(100, 300), R(3, 5), R(2, 3), R(4, 6), R(0, 1),
        R(1, 2), R(80, 100), R(300, 400), R(800, 800), 1, 1, 0, 1, 0, 0, 0, 0),
    // Level 17.
    Row(145.0f, 930.0f, 5.8f, 4, 4, R(1, 2), 1, R(150, 300), R(4, 5), R(2, 4), R(4, 5), R(0, 1),
        R(1, 1), R(90, 110), R(300, 400), R(800, 800), 1, 1, 0, 1, 0, 1, 0, 0),
    // Level 18.
    Row(150.0f, 945.0f, 5.6f, 5, 4, R(1, 3), 1, R(100, 300), R(4, 5), R(2, 4), R(4, 5), R(1, 1),
        R(1, 2), R(90, 110), R(200, 300), R(400, 500), 1, 1, 0, 1, 0, 1, 0, 0),
    // Level 19.
    Row(155.0f, 960.0f, 5.4f, 5, 4, R(1, 3), 1, R(100, 300), R(4, 5), R(2, 4), R(4, 5), R(1, 1),
        R(1, 2), R(100, 120), R(200, 300), R(400, 500), 1, 1, 0, 1, 0, 1, 0, 0),
    // Level 20.
    Row(160.0f, 975.0f, 5.2f, 5, 4, R(1, 3), 1, R(100, 300), R(4, 5), R(2, 4), R(4, 5), R(1, 1),
        R(1, 2), R(100, 120), R(200, 300), R(300, 400), 1, 1, 0, 1, 0, 1, 0, 0),
    // Level 21.
    Row(150.0f, 945.0f, 5.0f, 3, 5, R(1, 2), 1, R(150, 300), R(3, 5), R(3, 4), R(3, 5), R(0, 1),
        R(1, 2), R(80, 100), R(300, 400), R(300, 400), 1, 1, 0, 1, 1, 1, 0, 0),
    // Level 22.
    Row(155.0f, 960.0f, 5.0f, 4, 5, R(1, 3), 1, R(100, 300), R(4, 5), R(3, 4), R(3, 5), R(1, 1),
        R(1, 2), R(100, 140), R(100, 300), R(200, 300), 1, 1, 0, 1, 1, 1, 0, 0),
    // Level 23.
    Row(160.0f, 975.0f, 5.0f, 5, 5, R(1, 3), 1, R(100, 300), R(4, 5), R(3, 4), R(3, 5), R(1, 2),
        R(1, 2), R(100, 140), R(100, 300), R(200, 300), 1, 1, 0, 1, 1, 1, 0, 0),
    // Level 24.
    Row(165.0f, 990.0f, 5.0f, 5, 5, R(1, 3), 1, R(100, 300), R(4, 5), R(3, 4), R(3, 5), R(1, 2),
        R(1, 2), R(100, 140), R(100, 300), R(200, 300), 1, 1, 0, 1, 1, 1, 0, 0),
};
