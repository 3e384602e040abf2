// Any bytes as a font's glyph-metrics file, under any small grid and first character, read from
// disk through the engine's own file reader: every character's advance is the one its own
// record in the file gives, and a character without a record of 0..255 has none.
#include "font.h"

#include "engine_globals.h"
#include "file.h"
#include "log_interface.h"
#include "support/fuzz_scratch.h"
#include "support/line_log.h"
#include "support/null_gfx.h"

#include <cstdlib>
#include <cstring>

namespace {

// Drawing is exercised for the memory it touches; nothing needs to be kept of it.
class CSilentGfx : public CNullGfx {
public:
    ITextureManager* GetTextureManager() override { return &textures; }

    CNullTextures textures;
};

class CScratchFiles : public IFileSystemManager {
public:
    void CloseFile(IFile** file) override {
        delete *file;
        *file = nullptr;
    }
    bool FileExists(const std::string& name) override { return name == "fuzz.dat"; }
    IFile* OpenFile(const std::string& name, int mode) override {
        if (name != "fuzz.dat" || mode != FILE_READ)
            return nullptr;
        CFile* file = new CFile;
        if (!file->Open(FuzzScratch::Get().File("fuzz.dat"), FILE_READ)) {
            delete file;
            return nullptr;
        }
        return file;
    }
    void MountFileSystem(const std::string& path) override { (void)path; }
};

// The advance the file itself gives character c, computed from its bytes alone.
int ExpectedAdvance(const uint8_t* metrics, size_t size, const FontDesc& desc, int c) {
    const int64_t cells = desc.columns > 0 && desc.rows > 0 ? int64_t(desc.columns) * desc.rows : 0;
    const int64_t record = int64_t(c) - desc.firstChar;
    if (record < 0 || record >= cells || record >= GLYPH_RECORDS)
        return 0;
    int sum = 0;
    for (int field = 1; field <= 3; ++field) { // before, width, after
        const size_t at = size_t(record) * 8 + size_t(field) * 2;
        const uint16_t low = at < size ? metrics[at] : 0;
        const uint16_t high = at + 1 < size ? metrics[at + 1] : 0;
        sum += int16_t(uint16_t(low | high << 8));
    }
    return sum;
}

} // namespace

// The first four bytes choose the grid, the first character and the draw size; the rest is the
// metrics file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    static CSilentGfx gfx;
    static CScratchFiles files;
    static CQuietLog log;
    g_gfx = &gfx;
    g_fileSystem = &files;
    g_log = &log;
    const uint8_t* metrics = data + 4;
    const size_t metricsSize = size - 4;
    FuzzScratch::Get().Write("fuzz.dat", metrics, metricsSize);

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
    for (int c = 0; c < 256; ++c) {
        if (font.GetCharAdvance(c) != ExpectedAdvance(metrics, metricsSize, desc, c))
            std::abort();
    }

    font.SetBaseSize(data[3], data[3]);
    char text[256];
    for (int i = 0; i < 255; ++i)
        text[i] = char(i + 1);
    text[255] = '\0';
    font.DrawBegin();
    font.DrawString(text, 0, 0);
    font.DrawStringR(text, 800, 100);
    font.DrawEnd();
    volatile int sink = font.GetTextWidth(text);
    (void)sink;
    return 0;
}
