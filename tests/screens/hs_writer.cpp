// Writes an "hs.dat" for the online screen's program test with the high-score list's own
// writer: the default list, with entry <index> replaced by a new score of the player's that is
// not uploaded yet (its check values computed as the list computes them).
//   hs_writer <file> <index> <name> <score> <level>
#include "check_value.h"
#include "game_settings.h"
#include "highscore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: hs_writer <file> <index> <name> <score> <level>\n");
        return 2;
    }
    const int index = std::atoi(argv[2]);
    if (index < 0 || index >= HIGHSCORE_COUNT)
        return 2;
    CHighscore list;
    list.SetDefaults();
    HighscoreEntry& entry = list.entries[index];
    std::memset(entry.name, 0, sizeof entry.name);
    std::memcpy(entry.name, argv[3], strnlen(argv[3], HIGHSCORE_MAX_NAME_LENGTH));
    entry.score = uint32_t(std::strtoul(argv[4], nullptr, 10));
    entry.level = uint32_t(std::strtoul(argv[5], nullptr, 10));
    entry.nameCheck = CheckValue_String(entry.name, CHECK_VALUE_START);
    entry.scoreCheck = CheckValue_Int(int32_t(entry.score), CHECK_VALUE_START);
    entry.uploaded = 0;
    entry.onlineId = -1;
    uint8_t bytes[HIGHSCORE_FILE_SIZE];
    for (int i = 0; i < HIGHSCORE_COUNT; ++i)
        WriteHighscoreRecord(list.entries[i], bytes + i * HIGHSCORE_RECORD_SIZE);
    FILE* out = std::fopen(argv[1], "wb");
    if (!out)
        return 1;
    const bool written = std::fwrite(bytes, 1, sizeof bytes, out) == sizeof bytes;
    return std::fclose(out) == 0 && written ? 0 : 1;
}
