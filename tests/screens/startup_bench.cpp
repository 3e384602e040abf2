// How long the real program takes from process start to its first screen, watched from outside
// through screenshots of its X server: to the language choice's first frame on a first start, and
// to the intro's first frame with a language stored. Beside it the floor: reading both real
// archives whole and uploading every picture in them as a texture, in a real GL context.
#include "program_run.h"
#include "screen_looks.h"

#include "engine_globals.h"
#include "file_system_zip.h"
#include "log_interface.h"
#include "memory_service.h"
#include "tga_reader.h"
#include "support/line_log.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kGiveUpSeconds = 20.0;

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Starts the program and grabs the screen as fast as it can until a frame looks as wanted; the
// seconds from the start to the grab that saw it, and the mean time between grabs.
bool TimeToFrame(CProgramRun* run, bool (*looks)(const CFrame&), double* seconds,
                 double* grabInterval) {
    if (!run->Start())
        return false;
    CFrame frame;
    int grabs = 0;
    while (run->Seconds() < kGiveUpSeconds) {
        if (!run->Grab(&frame))
            return false;
        ++grabs;
        if (looks(frame)) {
            *seconds = frame.seconds;
            *grabInterval = frame.seconds / grabs;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
}

// The intro's first frame: its logo is drawn, however dark, where the choice's ground would be
// black.
bool IsIntroStarted(const CFrame& f) { return IsIntro(f) && f.Mean(kIntroText) > 0.5; }

void WholeProcess(benchmark::State& state, bool stored) {
    double interval = 0.0;
    for (auto _ : state) {
        CProgramRun run;
        if (stored) {
            std::ofstream file(run.File("language.dat"), std::ios::binary);
            file.write("\x02\0\0\0", 4);
        }
        double seconds = 0.0;
        if (!TimeToFrame(&run, stored ? IsIntroStarted : IsLanguageChoice, &seconds, &interval)) {
            state.SkipWithError("the screen did not show");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["grab_ms"] = interval * 1000.0;
}

void BM_FirstStartToLanguageChoice(benchmark::State& state) { WholeProcess(state, false); }
void BM_StoredLanguageToIntro(benchmark::State& state) { WholeProcess(state, true); }

// A hidden window with a GL context current, as the renderer has one.
class CContext {
public:
    CContext() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        m_window = SDL_CreateWindow("floor", 0, 0, 800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (m_window)
            m_context = SDL_GL_CreateContext(m_window);
    }
    ~CContext() {
        if (m_context)
            SDL_GL_DeleteContext(m_context);
        if (m_window)
            SDL_DestroyWindow(m_window);
        SDL_Quit();
    }
    bool Valid() const { return m_context != nullptr; }

private:
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
};

// The file's bytes, read whole as the archive check reads it.
bool ReadWhole(const char* path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    bytes->resize(size_t(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes->data()), std::streamsize(bytes->size()));
    return in.good();
}

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Reads both archives whole and mounts them, decodes every picture through the mounted archive
// and uploads it as the renderer does: mipmaps for the game's sprites, a single level for the
// cursor and the font.
void BM_FloorReadArchivesAndUploadEveryTexture(benchmark::State& state) {
    CQuietLog log;
    g_log = &log;
    CContext context;
    if (!context.Valid()) {
        state.SkipWithError("no GL context");
        return;
    }
    CMemoryService memory;
    double readSum = 0.0, decodeSum = 0.0, uploadSum = 0.0;
    int64_t textures = 0, archiveBytes = 0;
    for (auto _ : state) {
        const double start = Now();
        std::vector<uint8_t> gfxBytes, soundBytes;
        CFileSystemZip gfx, sounds;
        if (!ReadWhole(RUN_DIR "/gfx.bnd", &gfxBytes) ||
            !ReadWhole(RUN_DIR "/sounds.bnd", &soundBytes) || !gfx.Mount(RUN_DIR "/gfx.bnd") ||
            !sounds.Mount(RUN_DIR "/sounds.bnd") || gfx.Entries().empty()) {
            state.SkipWithError("an archive could not be read");
            return;
        }
        const double read = Now();

        std::vector<std::pair<std::string, CImage>> images;
        for (const ArchiveEntry* entry : gfx.Entries()) {
            const std::string name = entry->name;
            if (!EndsWith(name, ".tga"))
                continue;
            IFile* file = gfx.OpenFile(name, FILE_READ);
            CImage image;
            const bool decoded = file && TgaRead(file, name, &image, &memory, &log);
            delete file;
            if (!decoded) {
                state.SkipWithError(("cannot decode " + name).c_str());
                return;
            }
            images.emplace_back(name, image);
            image.pixels = nullptr;
        }
        const double decoded = Now();

        std::vector<GLuint> names(images.size());
        glGenTextures(GLsizei(names.size()), names.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (size_t i = 0; i < images.size(); ++i) {
            const CImage& image = images[i].second;
            const GLenum format = image.bytesPerPixel == 4 ? GL_RGBA : GL_RGB;
            glBindTexture(GL_TEXTURE_2D, names[i]);
            const bool single =
                images[i].first == "mousecursor.tga" || images[i].first == "xmasfont.tga";
            if (single)
                glTexImage2D(GL_TEXTURE_2D, 0, image.bytesPerPixel, image.width, image.height, 0,
                             format, GL_UNSIGNED_BYTE, image.pixels);
            else
                gluBuild2DMipmaps(GL_TEXTURE_2D, image.bytesPerPixel, image.width, image.height,
                                  format, GL_UNSIGNED_BYTE, image.pixels);
        }
        glFinish();
        const double uploaded = Now();
        state.SetIterationTime(uploaded - start);

        readSum += read - start;
        decodeSum += decoded - read;
        uploadSum += uploaded - decoded;
        textures = int64_t(images.size());
        archiveBytes = int64_t(gfxBytes.size() + soundBytes.size());

        glDeleteTextures(GLsizei(names.size()), names.data());
        for (auto& entry : images) {
            void* block = entry.second.pixels;
            memory.Free(&block);
        }
    }
    const double n = double(state.iterations());
    state.counters["read_ms"] = readSum / n * 1000.0;
    state.counters["decode_ms"] = decodeSum / n * 1000.0;
    state.counters["upload_ms"] = uploadSum / n * 1000.0;
    state.counters["textures"] = double(textures);
    state.counters["archive_MB"] = double(archiveBytes) / (1024.0 * 1024.0);
    g_log = nullptr;
}

BENCHMARK(BM_FirstStartToLanguageChoice)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoredLanguageToIntro)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorReadArchivesAndUploadEveryTexture)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
