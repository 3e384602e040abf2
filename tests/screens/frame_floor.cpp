// The floor of the program's idle cost: a bare program that opens the same window and GL context
// and draws one picture (FLOOR_PICTURE: 800 x 600 RGB bytes, top row first) with raw OpenGL,
// FLOOR_FPS times a second, until it is ended: the frame is cleared to the picture's commonest
// colour and only the 16 x 16 tiles that differ from it are drawn from one texture, neighbouring
// tiles as one quad, so no pixel is drawn that the picture does not need.
#include "floor_window.h"

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kTile = 16;

struct Span {
    int x0, y0, x1, y1;
};

uint32_t PixelAt(const std::vector<char>& picture, int x, int y) {
    const unsigned char* p =
        reinterpret_cast<const unsigned char*>(picture.data()) + (size_t(y) * kWidth + x) * 3;
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// The commonest colour, and the runs of tiles in each tile row that hold any other.
uint32_t Plan(const std::vector<char>& picture, std::vector<Span>* spans) {
    std::map<uint32_t, int> counts;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ++counts[PixelAt(picture, x, y)];
    uint32_t ground = 0;
    int most = -1;
    for (const auto& c : counts) {
        if (c.second > most) {
            most = c.second;
            ground = c.first;
        }
    }
    for (int ty = 0; ty < kHeight; ty += kTile) {
        int runStart = -1;
        for (int tx = 0; tx <= kWidth; tx += kTile) {
            bool needed = false;
            for (int y = ty; tx < kWidth && !needed && y < ty + kTile && y < kHeight; ++y)
                for (int x = tx; !needed && x < tx + kTile && x < kWidth; ++x)
                    needed = PixelAt(picture, x, y) != ground;
            if (needed && runStart < 0)
                runStart = tx;
            if (!needed && runStart >= 0) {
                const Span run = {runStart, ty, tx, std::min(ty + kTile, kHeight)};
                runStart = -1;
                // A run under one of the same width grows it downwards.
                bool merged = false;
                for (Span& above : *spans) {
                    if (above.x0 == run.x0 && above.x1 == run.x1 && above.y1 == run.y0) {
                        above.y1 = run.y1;
                        merged = true;
                        break;
                    }
                }
                if (!merged)
                    spans->push_back(run);
            }
        }
    }
    return ground;
}

double Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void SleepUntil(double seconds) {
    timespec until{};
    until.tv_sec = time_t(seconds);
    until.tv_nsec = long((seconds - double(until.tv_sec)) * 1e9);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

int Fail(const char* what) {
    std::fprintf(stderr, "frame_floor: %s\n", what);
    return 1;
}

} // namespace

int main() {
    const char* picturePath = std::getenv("FLOOR_PICTURE");
    const char* rate = std::getenv("FLOOR_FPS");
    const double fps = rate ? std::atof(rate) : 60.0;
    if (!picturePath || !(fps > 0.0))
        return Fail("FLOOR_PICTURE and FLOOR_FPS are needed");
    std::vector<char> picture(size_t(kWidth) * kHeight * 3);
    std::ifstream in(picturePath, std::ios::binary);
    if (!in.read(picture.data(), std::streamsize(picture.size())))
        return Fail("the picture cannot be read");

    SDL_GLContext context = nullptr;
    const char* failed = "";
    SDL_Window* window = OpenFloorWindow(&context, &failed);
    if (!window)
        return Fail(failed);

    std::vector<Span> spans;
    const uint32_t ground = Plan(picture, &spans);
    glClearColor(float(ground >> 16) / 255.0f, float((ground >> 8) & 0xFF) / 255.0f,
                 float(ground & 0xFF) / 255.0f, 1.0f);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kWidth, kHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 picture.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glEnable(GL_TEXTURE_2D);
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    const double period = 1.0 / fps;
    double next = Now();
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT)
                return 0;
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBegin(GL_QUADS);
        for (const Span& r : spans) {
            const float s0 = float(r.x0) / kWidth, s1 = float(r.x1) / kWidth;
            const float t0 = float(r.y0) / kHeight, t1 = float(r.y1) / kHeight;
            glTexCoord2f(s0, t0);
            glVertex2f(float(r.x0), float(r.y0));
            glTexCoord2f(s0, t1);
            glVertex2f(float(r.x0), float(r.y1));
            glTexCoord2f(s1, t1);
            glVertex2f(float(r.x1), float(r.y1));
            glTexCoord2f(s1, t0);
            glVertex2f(float(r.x1), float(r.y0));
        }
        glEnd();
        next += period;
        SleepUntil(next);
        SDL_GL_SwapWindow(window);
    }
}
