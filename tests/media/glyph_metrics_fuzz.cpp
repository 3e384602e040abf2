// Any bytes as a font's glyph-metrics file, under any small grid and first character: loading,
// drawing every character and measuring must stay inside the font's records.
#include "font.h"

#include "engine_globals.h"
#include "imageformat/memory_file.h"
#include "log_interface.h"
#include "media/recording_gfx.h"
#include "support/line_log.h"

#include <cstring>

namespace {

class COneFile : public IFileSystemManager {
public:
    void CloseFile(IFile** file) override {
        delete *file;
        *file = nullptr;
    }
    bool FileExists(const std::string& name) override { return name == "fuzz.dat"; }
    IFile* OpenFile(const std::string& name, int mode) override {
        if (name != "fuzz.dat" || mode != FILE_READ)
            return nullptr;
        return new CMemoryFile(data, size);
    }
    void MountFileSystem(const std::string& path) override { (void)path; }

    const uint8_t* data = nullptr;
    size_t size = 0;
};

} // namespace

// The first four bytes choose the grid, the first character and the draw size; the rest is the
// metrics file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    static CRecordingGfx gfx;
    static COneFile files;
    static CQuietLog log;
    g_gfx = &gfx;
    g_fileSystem = &files;
    g_log = &log;
    files.data = data + 4;
    files.size = size - 4;

    FontDesc desc;
    std::memset(&desc, 0, sizeof desc);
    std::strcpy(desc.texture, "fuzzfont");
    std::strcpy(desc.metrics, "fuzz.dat");
    desc.cellWidth = 32;
    desc.cellHeight = 32;
    desc.columns = data[0] % 33;
    desc.rows = data[1] % 33;
    desc.firstChar = int8_t(data[2]);
    desc.blend = 1;

    CFont font;
    font.Init(&desc);
    font.SetBaseSize(data[3], data[3]);
    char text[256];
    for (int i = 0; i < 255; ++i)
        text[i] = char(i + 1);
    text[255] = '\0';
    gfx.calls.clear();
    font.DrawBegin();
    font.DrawString(text, 0, 0);
    font.DrawStringR(text, 800, 100);
    font.DrawEnd();
    volatile int sink = font.GetTextWidth(text);
    for (int c = 0; c < 256; ++c)
        sink = sink ^ font.GetCharAdvance(c);
    gfx.calls.clear();
    return 0;
}
