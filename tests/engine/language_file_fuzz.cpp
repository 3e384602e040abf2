// Any bytes as "language.dat", found and read through the engine's own file-system manager: the
// id is the file's first four bytes as a little-endian int, with bytes a short file lacks as 0.
#include "language_file.h"

#include "engine_globals.h"
#include "file_system_manager.h"
#include "support/fuzz_scratch.h"
#include "support/line_log.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CQuietLog log;
    g_log = &log;
    static CFileSystemManager* files = [] {
        CFileSystemManager* manager = new CFileSystemManager;
        manager->MountFileSystem(FuzzScratch::Get().Path());
        return manager;
    }();
    FuzzScratch::Get().Write("language.dat", data, size);
    uint32_t expected = 0;
    for (size_t i = 0; i < 4 && i < size; ++i)
        expected |= uint32_t(data[i]) << (8 * i);
    if (ReadLanguageFile(files, "language.dat") != int32_t(expected))
        std::abort();
    return 0;
}
