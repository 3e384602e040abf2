// CHighscore: defaults, insertion, queries and the "hs.dat" file.
#include "highscore.h"

#include "check_value.h"
#include "file_interface.h"
#include "file_save.h"
#include "game_globals.h"
#include "game_settings.h"
#include "le_fields.h"
#include "log_interface.h"

#include <cstring>

// Keeps the ranked score list in memory and mirrors it to disk. Init stores the file name and then
// loads; loading lays down the defaults first and replaces them only once the bytes have been
// read. Insert finds a slot, shifts the weaker entries down, fills the slot and saves at once.
// Ranking relies on the entries staying in descending order of score, and a failed load sets
// fileUnreadable, which holds back later saves until a load succeeds.
CHighscore g_highscore;

namespace {

struct DefaultEntry {
    const char* name;
    uint32_t score;
};

// Must stay in descending order, because FindPosition stops at the first entry the new score
// beats.
const DefaultEntry kDefaults[HIGHSCORE_COUNT] = {
    {"Velnia", 10000}, {"Jastu", 7500}, {"Orvik", 5000}, {"Pemm", 2500}, {"Holly", 1000},
};

// A field without a NUL is copied whole: 21 bytes fill indexes 0 to 20 and the terminator takes
// index 21, the last.
template <size_t N> HighscoreText FieldText(const char (&field)[N]) {
    static_assert(N < sizeof(HighscoreText::text), "the field fits with its NUL");
    HighscoreText out{};
    size_t length = strnlen(field, N);
    std::memcpy(out.text, field, length);
    out.text[length] = '\0';
    return out;
}

void FillEntry(HighscoreEntry* entry, const char* name, size_t nameLength, uint32_t score,
               uint32_t level) {
    // Clearing first leaves zeros behind a short name, so nameLength may be at most 18 for
    // nameCheck to read a terminated string. The uploaded flag is left to the caller.
    std::memset(entry->name, 0, sizeof entry->name);
    std::memcpy(entry->name, name, nameLength);
    entry->score = score;
    entry->level = level;
    entry->nameCheck = CheckValue_String(entry->name, CHECK_VALUE_START);
    entry->scoreCheck = CheckValue_Int(static_cast<int32_t>(score), CHECK_VALUE_START);
    entry->onlineId = -1;
}

} // namespace

HighscoreText HighscoreEntry::GetName() const { return FieldText(name); }

HighscoreText HighscoreEntry::GetOnlineName() const { return FieldText(onlineName); }

// The offsets are the file format: 19 + 21 name bytes end at 40, four 32-bit values end at 56, and
// the flag with three reserved bytes brings onlineId to 60.
void WriteHighscoreRecord(const HighscoreEntry& entry, uint8_t* out) {
    std::memcpy(out + 0, entry.name, 19);
    std::memcpy(out + 19, entry.onlineName, 21);
    WriteLE32(out + 40, entry.nameCheck);
    WriteLE32(out + 44, entry.score);
    WriteLE32(out + 48, entry.scoreCheck);
    WriteLE32(out + 52, entry.level);
    out[56] = entry.uploaded;
    std::memcpy(out + 57, entry.reserved, 3);
    WriteLE32(out + 60, static_cast<uint32_t>(entry.onlineId));
}

void ReadHighscoreRecord(const uint8_t* in, HighscoreEntry* entry) {
    std::memcpy(entry->name, in + 0, 19);
    std::memcpy(entry->onlineName, in + 19, 21);
    entry->nameCheck = ReadLE32(in + 40);
    entry->score = ReadLE32(in + 44);
    entry->scoreCheck = ReadLE32(in + 48);
    entry->level = ReadLE32(in + 52);
    entry->uploaded = in[56];
    std::memcpy(entry->reserved, in + 57, 3);
    entry->onlineId = static_cast<int32_t>(ReadLE32(in + 60));
}

CHighscore::CHighscore() { std::memset(entries, 0, sizeof entries); }

bool CHighscore::Init(std::string name) {
    fileName = name;
    lastIndex = -1;
    File_Load();
    return true;
}

void CHighscore::File_Load() {
    // Each early return below therefore leaves a full list. When no file exists fileUnreadable
    // stays false, so the first save can create one.
    SetDefaults();
    fileUnreadable = false;
    if (!g_fileSystem || !g_fileSystem->FileExists(fileName))
        return;
    IFile* file = g_fileSystem->OpenFile(fileName, FILE_READ);
    if (!file) {
        fileUnreadable = true;
        LogLine("CHighscore::File_Load FAILED couldn't load high score list");
        return;
    }
    int size = file->GetSize();
    int wanted = size < HIGHSCORE_FILE_SIZE ? size : HIGHSCORE_FILE_SIZE;
    uint8_t bytes[HIGHSCORE_FILE_SIZE];
    // A file that opens but cannot be read (a folder, a failing disk) is as good as none.
    bool read = wanted >= 0 && (wanted == 0 || file->Read(bytes, wanted));
    g_fileSystem->CloseFile(&file);
    if (!read) {
        fileUnreadable = true;
        LogLine("CHighscore::File_Load FAILED couldn't load high score list");
        return;
    }
    // The records a short file does not supply whole score nothing, so the list stays in order,
    // and count as uploaded, so none of them passes for a score that waits to be uploaded.
    const int whole = wanted / HIGHSCORE_RECORD_SIZE;
    // A file of 200 bytes gives whole = 3: entries 0 to 2 are decoded, the 8 spare bytes are
    // ignored, and entries 3 and 4 become blanks. An empty file gives five blanks, not the
    // defaults.
    for (int i = 0; i < HIGHSCORE_COUNT; ++i) {
        if (i < whole) {
            ReadHighscoreRecord(bytes + i * HIGHSCORE_RECORD_SIZE, &entries[i]);
        } else {
            std::memset(&entries[i], 0, sizeof entries[i]);
            FillEntry(&entries[i], "", 0, 0, 0);
            entries[i].uploaded = 1;
        }
    }
}

void CHighscore::File_Save() {
    uint8_t bytes[HIGHSCORE_FILE_SIZE];
    for (int i = 0; i < HIGHSCORE_COUNT; ++i)
        WriteHighscoreRecord(entries[i], bytes + i * HIGHSCORE_RECORD_SIZE);
    if (fileUnreadable || !SaveThroughTemp(fileName, bytes, HIGHSCORE_FILE_SIZE))
        LogLine("CHighscore::File_Save FAILED couldn't save high score list");
}

void CHighscore::SetDefaults() {
    std::memset(entries, 0, sizeof entries);
    for (int i = 0; i < HIGHSCORE_COUNT; ++i) {
        FillEntry(&entries[i], kDefaults[i].name, std::strlen(kDefaults[i].name),
                  kDefaults[i].score, 0);
        entries[i].uploaded = 1;
    }
}

// The comparison is strict, so a tie ranks below the older entry: against the defaults 7500 enters
// at index 2, and 1000 gives -1.
int CHighscore::FindPosition(uint32_t score) {
    for (int i = 0; i < HIGHSCORE_COUNT; ++i) {
        if (score > entries[i].score)
            return i;
    }
    return -1;
}

bool CHighscore::Insert(uint32_t score, uint32_t level, std::string name) {
    int pos = FindPosition(score);
    if (pos < 0)
        return false;
    // Runs from the bottom up so that no entry is overwritten before it has been copied; the last
    // one drops out.
    for (int i = HIGHSCORE_COUNT - 1; i > pos; --i)
        entries[i] = entries[i - 1];
    HighscoreEntry& entry = entries[pos];
    FillEntry(&entry, name.c_str(), strnlen(name.c_str(), HIGHSCORE_MAX_NAME_LENGTH), score, level);
    entry.uploaded = 0;
    lastIndex = pos;
    File_Save();
    return true;
}

// Entries marked uploaded but without an online id, such as the defaults, are passed over. The
// first uploaded entry that has an id ends the search, even if a lower one still waits. The
// pointer refers to a slot, whose content a later Insert may shift.
HighscoreEntry* CHighscore::GetEntryToUpload() {
    for (HighscoreEntry& entry : entries) {
        if (entry.uploaded == 0)
            return &entry;
        if (entry.onlineId != -1)
            return nullptr;
    }
    return nullptr;
}

HighscoreEntry* CHighscore::GetBestRankedEntry() {
    for (HighscoreEntry& entry : entries) {
        if (entry.uploaded == 1 && entry.onlineId != -1)
            return &entry;
    }
    return nullptr;
}
