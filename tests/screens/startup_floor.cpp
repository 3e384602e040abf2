// The floor of the program's start-up: a bare program that opens a window with a GL context as
// the platform layer does, reads both archives whole, decodes and uploads the pictures the first
// frame needs as the renderer does, draws them and presents the frame, then waits to be ended.
// With STARTUP_FLOOR_BARE set it only opens the window and presents a cleared frame. It writes when
// each stage ended (seconds of the monotonic clock) to floor.txt in its working directory.
#include "engine_globals.h"
#include "file_system_zip.h"
#include "floor_window.h"
#include "log_interface.h"
#include "memory_service.h"
#include "tga_reader.h"
#include "support/line_log.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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

// What the language choice's first frame shows, where it shows it (800 x 600, y down), and
// whether the renderer builds mipmaps for it (the cursor and the font take one level).
struct Picture {
    const char* name;
    bool mipmaps;
    float x0, y0, x1, y1;
};
const Picture kFirstFrame[] = {
    {"xmas_bkg.tga", true, 0, 0, 800, 600},         {"logga.tga", true, 144, 8, 656, 72},
    {"xmasfont.tga", false, 100, 85, 700, 125},     {"paket1.tga", true, 250, 250, 280, 280},
    {"mousecursor.tga", false, 384, 120, 416, 152},
};

GLuint Upload(const CImage& image, bool mipmaps) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = image.bytesPerPixel == 4 ? GL_RGBA : GL_RGB;
    if (mipmaps)
        gluBuild2DMipmaps(GL_TEXTURE_2D, image.bytesPerPixel, image.width, image.height, format,
                          GL_UNSIGNED_BYTE, image.pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, image.bytesPerPixel, image.width, image.height, 0, format,
                     GL_UNSIGNED_BYTE, image.pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return name;
}

int Fail(const char* what) {
    std::fprintf(stderr, "startup_floor: %s\n", what);
    return 1;
}

} // namespace

int main() {
    const double entered = Now();
    const bool bare = std::getenv("STARTUP_FLOOR_BARE") != nullptr;
    CQuietLog log;
    g_log = &log;

    SDL_GLContext context = nullptr;
    const char* failed = "";
    SDL_Window* window = OpenFloorWindow(&context, &failed);
    if (!window)
        return Fail(failed);
    const double windowed = Now();

    double read = windowed, decoded = windowed, uploaded = windowed;
    std::vector<GLuint> textures;
    CMemoryService memory;
    if (!bare) {
        std::vector<uint8_t> gfxBytes, soundBytes;
        CFileSystemZip gfx;
        if (!ReadWhole("gfx.bnd", &gfxBytes) || !ReadWhole("sounds.bnd", &soundBytes) ||
            !gfx.Mount("gfx.bnd"))
            return Fail("an archive could not be read");
        read = Now();

        std::vector<CImage> images;
        for (const Picture& picture : kFirstFrame) {
            IFile* file = gfx.OpenFile(picture.name, FILE_READ);
            CImage image;
            const bool ok = file && TgaRead(file, picture.name, &image, &memory, &log);
            delete file;
            if (!ok)
                return Fail(picture.name);
            images.push_back(image);
        }
        decoded = Now();

        for (size_t i = 0; i < images.size(); ++i) {
            textures.push_back(Upload(images[i], kFirstFrame[i].mipmaps));
            void* block = images[i].pixels;
            memory.Free(&block);
        }
        glFinish();
        uploaded = Now();
    }

    glViewport(0, 0, 800, 600);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 800, 600, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.5f, 0.5f, 0.5f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (size_t i = 0; i < textures.size(); ++i) {
        const Picture& p = kFirstFrame[i];
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(p.x0, p.y0);
        glTexCoord2f(0, 1);
        glVertex2f(p.x0, p.y1);
        glTexCoord2f(1, 1);
        glVertex2f(p.x1, p.y1);
        glTexCoord2f(1, 0);
        glVertex2f(p.x1, p.y0);
        glEnd();
    }
    SDL_GL_SwapWindow(window);
    glFinish();
    const double presented = Now();

    if (FILE* out = std::fopen("floor.txt", "w")) {
        std::fprintf(out, "%.6f %.6f %.6f %.6f %.6f %.6f\n", entered, windowed, read, decoded,
                     uploaded, presented);
        std::fclose(out);
    }
    // Shown until the benchmark ends the process.
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
