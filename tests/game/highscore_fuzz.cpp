// Any bytes as "hs.dat", read and written through the engine's own file reader: the load keeps
// every whole record as stored and empty uploaded records for the rest, none of them ever offered
// for upload, names read back terminated within
// their field, an insertion lands where the query said, and loading the saved list gives the
// list that was saved.
#include "highscore.h"

#include "game_globals.h"
#include "le_fields.h"
#include "support/fuzz_scratch.h"
#include "support/line_log.h"
#include "support/working_dir_files.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

void Record(const HighscoreEntry& entry, uint8_t* out) { WriteHighscoreRecord(entry, out); }

bool SameRecord(const HighscoreEntry& a, const HighscoreEntry& b) {
    uint8_t x[HIGHSCORE_RECORD_SIZE], y[HIGHSCORE_RECORD_SIZE];
    Record(a, x);
    Record(b, y);
    return std::memcmp(x, y, sizeof x) == 0;
}

void CheckNames(const CHighscore& list) {
    for (const HighscoreEntry& entry : list.entries) {
        if (std::strlen(entry.GetName().text) > sizeof entry.name ||
            std::strlen(entry.GetOnlineName().text) > sizeof entry.onlineName)
            std::abort();
    }
}

} // namespace

// Bytes 0..3 the score to insert, 4..7 its level, 8 the name's length, then the name; the rest is
// the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CWorkingDirFiles files;
    static CQuietLog log;
    static const bool entered = chdir(FuzzScratch::Get().Path().c_str()) == 0;
    if (!entered || size < 9)
        return 0;
    g_fileSystem = &files;
    g_log = &log;
    const uint32_t score = ReadLE32(data);
    const uint32_t level = ReadLE32(data + 4);
    const size_t nameLength = std::min<size_t>(data[8] % 32, size - 9);
    const std::string name(reinterpret_cast<const char*>(data + 9), nameLength);
    const uint8_t* file = data + 9 + nameLength;
    const size_t fileSize = size - 9 - nameLength;
    FuzzScratch::Get().Write("hs.dat", file, fileSize);

    CHighscore list;
    list.Init("hs.dat");
    const size_t whole = std::min<size_t>(fileSize, HIGHSCORE_FILE_SIZE) / HIGHSCORE_RECORD_SIZE;
    for (size_t i = 0; i < HIGHSCORE_COUNT; ++i) {
        if (i < whole) {
            uint8_t stored[HIGHSCORE_RECORD_SIZE];
            Record(list.entries[i], stored);
            if (std::memcmp(stored, file + i * HIGHSCORE_RECORD_SIZE, sizeof stored) != 0)
                std::abort();
        } else {
            const HighscoreEntry& empty = list.entries[i];
            if (empty.score != 0 || empty.uploaded != 1 || empty.onlineId != -1 ||
                empty.name[0] != '\0')
                std::abort();
        }
    }
    CheckNames(list);
    const HighscoreEntry* offered = list.GetEntryToUpload();
    if (offered && offered >= list.entries + whole)
        std::abort();
    const HighscoreEntry* ranked = list.GetBestRankedEntry();
    if (ranked && ranked >= list.entries + whole)
        std::abort();

    const int position = list.FindPosition(score);
    for (int i = 0; i < (position < 0 ? HIGHSCORE_COUNT : position); ++i) {
        if (score > list.entries[i].score)
            std::abort();
    }
    const bool inserted = list.Insert(score, level, name);
    if (inserted != (position >= 0))
        std::abort();
    if (inserted) {
        const HighscoreEntry& entry = list.entries[position];
        const std::string kept = name.substr(0, std::min(name.find('\0'), size_t(18)));
        if (entry.score != score || entry.level != level || kept != entry.GetName().text ||
            list.lastIndex != position)
            std::abort();
    }
    CheckNames(list);

    CHighscore again;
    again.Init("hs.dat");
    if (inserted) {
        for (int i = 0; i < HIGHSCORE_COUNT; ++i) {
            if (!SameRecord(again.entries[i], list.entries[i]))
                std::abort();
        }
    }
    std::filesystem::remove("hs.dat");
    return 0;
}
