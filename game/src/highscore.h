// The local high-score list: five entries, best first, kept in a 320-byte file.
#pragma once

#include <cstdint>
#include <string>

constexpr int HIGHSCORE_COUNT = 5;
constexpr int HIGHSCORE_MAX_NAME_LENGTH = 18;
constexpr int HIGHSCORE_RECORD_SIZE = 64;
constexpr int HIGHSCORE_FILE_SIZE = HIGHSCORE_COUNT * HIGHSCORE_RECORD_SIZE;

// A name field as text: its bytes up to the first NUL or the field's end, always terminated.
struct HighscoreText {
    char text[22];
};

// One entry; stored as a 64-byte record, field by field, little-endian.
struct HighscoreEntry {
    char name[19];       // need not hold a NUL: read it through GetName
    char onlineName[21]; // the same; meaningful once uploaded
    uint32_t nameCheck;
    uint32_t score;
    uint32_t scoreCheck;
    uint32_t level; // counted from 1; 0 in the defaults
    uint8_t uploaded;
    uint8_t reserved[3];
    int32_t onlineId; // -1 for none

    HighscoreText GetName() const;
    HighscoreText GetOnlineName() const;
};

// The record's 64 bytes; the inverse of ReadHighscoreRecord.
void WriteHighscoreRecord(const HighscoreEntry& entry, uint8_t* out);
void ReadHighscoreRecord(const uint8_t* in, HighscoreEntry* entry);

class CHighscore {
public:
    CHighscore();

    // Keeps the name and loads the list; always true.
    bool Init(std::string name);
    void File_Load();
    // Through a temporary file beside the list, so a failed write leaves the old list. A list file
    // that exists but could not be read is never saved over: it may hold the player's scores.
    void File_Save();
    void Save() { File_Save(); }
    void SetDefaults();
    // The index at which the score would enter, or -1.
    int FindPosition(uint32_t score);
    // Saves the list; false when the score does not enter.
    bool Insert(uint32_t score, uint32_t level, std::string name);
    HighscoreEntry* GetEntryToUpload();
    HighscoreEntry* GetBestRankedEntry();
    int GetCount() { return HIGHSCORE_COUNT; }
    int GetMaxNameLength() { return HIGHSCORE_MAX_NAME_LENGTH; }
    void ResetLastIndex() { lastIndex = -1; }

    int lastIndex = -1; // the entry the last insertion made; the local table makes it blink
    std::string fileName;
    HighscoreEntry entries[HIGHSCORE_COUNT];
    bool fileUnreadable = false; // the list file exists but its load failed
};

// The module's list, loaded by InitGameDLL.
extern CHighscore g_highscore;
