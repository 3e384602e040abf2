// Any bytes as "hsdefault.dat", read and written through the engine's own file reader: the name
// read is the accepted characters among the bytes the file holds after its count, up to a NUL,
// and at most 18 of them;
// the same bytes typed leave a name of accepted characters only; and what is saved reads back as
// the name that was saved, with the file untouched when the name is empty.
#include "gui_enter_highscore.h"

#include "game_globals.h"
#include "highscore.h"
#include "le_fields.h"
#include "name_field.h"
#include "support/fuzz_scratch.h"
#include "support/line_log.h"
#include "support/working_dir_files.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool Accepted(uint8_t c) {
    return (c >= 32 && c <= 127 && c != '\'' && c != '"') || IsAcceptedNameLetter(c);
}

// The name the file should give, worked out from its bytes alone.
std::string ExpectedName(const uint8_t* data, size_t size) {
    if (size < 4)
        return std::string();
    const int32_t count = ReadLEI32(data);
    if (count < 1 || count > DEFAULT_NAME_MAX_COUNT)
        return std::string();
    const size_t held = std::min(size_t(count), size - 4);
    std::string stored(reinterpret_cast<const char*>(data + 4), held);
    stored = stored.substr(0, stored.find('\0'));
    std::string name;
    for (char c : stored) {
        if (Accepted(uint8_t(c)))
            name.push_back(c);
    }
    return name.substr(0, HIGHSCORE_MAX_NAME_LENGTH);
}

std::string FileBytes() {
    std::ifstream in(DEFAULT_NAME_FILE, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void SaveAndReadBack(CGui_EnterHighscore* screen, const std::string& before) {
    screen->DefaultName_SaveToFile();
    const std::string after = FileBytes();
    if (std::filesystem::exists(std::string(DEFAULT_NAME_FILE) + ".tmp"))
        std::abort();
    if (screen->name.empty()) {
        if (after != before)
            std::abort();
        return;
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(after.data());
    if (after.size() != 4 + screen->name.size() + 1 || ReadLE32(bytes) != screen->name.size() + 1 ||
        after.compare(4, std::string::npos, screen->name + '\0') != 0)
        std::abort();
    CGui_EnterHighscore again;
    again.DefaultName_LoadToFile();
    if (again.name != screen->name)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CWorkingDirFiles files;
    static CQuietLog log;
    static const bool entered = chdir(FuzzScratch::Get().Path().c_str()) == 0;
    if (!entered)
        return 0;
    g_fileSystem = &files;
    g_log = &log;
    FuzzScratch::Get().Write(DEFAULT_NAME_FILE, data, size);
    const std::string file(reinterpret_cast<const char*>(data), size);

    CGui_EnterHighscore screen;
    screen.DefaultName_LoadToFile();
    if (screen.name != ExpectedName(data, size))
        std::abort();
    SaveAndReadBack(&screen, file);

    // The same bytes typed over the name read.
    screen.nameField.firstKeyClears = true;
    for (size_t i = 0; i < size; ++i)
        screen.AddChar(data[i]);
    if (screen.name.size() > size_t(HIGHSCORE_MAX_NAME_LENGTH))
        std::abort();
    for (char c : screen.name) {
        if (!Accepted(uint8_t(c)))
            std::abort();
    }
    SaveAndReadBack(&screen, FileBytes());
    std::filesystem::remove(DEFAULT_NAME_FILE);
    return 0;
}
