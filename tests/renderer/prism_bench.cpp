// The cost of drawing through the renderer as the game draws its sprites, against the fewest raw
// OpenGL calls that draw the same frame: 2000 textured, blended 32 x 32 quads.
#include "renderer_engine.h"
#include "support/bench_goals.h"
#include "support/test_window.h"

#include "gfx_interface.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

// Times the same list of sprites drawn through the renderer and with batched raw OpenGL, then
// prints how the two compare. main creates the renderer on a window, makes the textures and a
// repeatable list of quads, and reads back one frame of each path to compare them. It then runs
// timed rounds of both in turn and keeps the lowest medians. Both paths share one OpenGL context,
// so the raw calls rely on the projection and colour set through the renderer. Once the renderer
// is up, the exit code depends on the pictures matching and not on the speed.
extern "C" IGfxAPI* GetGfxAPI(IEngine* engine);

namespace {

const int kQuads = 2000;
const int kTextures = 4;
// Sprites of one picture come in runs, as the game's particles and objects do.
const int kRun = 100;
// Frames timed in each call of Measure; with three rounds, each path is timed over 180 frames.
const int kFrames = 60;

struct Quad {
    float x, y;
    int texture;
};

// The fixed seed gives the same quads on each run, so results can be compared between runs. The
// shift drops the low bits, which repeat quickly in this kind of generator. Since x stays within 0
// to 767 and y within 0 to 567, no sprite crosses the edge of the 800 x 600 area.
std::vector<Quad> MakeFrame() {
    std::vector<Quad> quads;
    uint32_t seed = 12345;
    for (int i = 0; i < kQuads; ++i) {
        seed = seed * 1103515245u + 12345u;
        float x = (float)((seed >> 8) % (800 - 32));
        seed = seed * 1103515245u + 12345u;
        float y = (float)((seed >> 8) % (600 - 32));
        // Quads 0 to 99 use texture 0, 100 to 199 texture 1, and quad 400 starts again at 0, which
        // makes 20 runs in all.
        quads.push_back({x, y, (i / kRun) % kTextures});
    }
    return quads;
}

// Repeats the full state setup and a Begin and End pair for each quad, 2000 times a frame, so the
// timing includes whatever the renderer does with repeated state.
void ThroughTheRenderer(IGfxAPI* gfx, const std::vector<Quad>& quads,
                        const std::vector<TextureHandle>& textures) {
    ITextureManager* manager = gfx->GetTextureManager();
    for (const Quad& q : quads) {
        gfx->Disable(GFX_DEPTH_TEST);
        gfx->Enable(GFX_BLEND);
        gfx->SetBlendFunc(GFX_SRC_ALPHA, GFX_ONE_MINUS_SRC_ALPHA);
        manager->Bind(textures[q.texture]);
        gfx->Begin(GFX_QUADS);
        gfx->TexCoord2f(1, 0);
        gfx->Vertex2f(q.x + 32, q.y);
        gfx->TexCoord2f(0, 0);
        gfx->Vertex2f(q.x, q.y);
        gfx->TexCoord2f(0, 1);
        gfx->Vertex2f(q.x, q.y + 32);
        gfx->TexCoord2f(1, 1);
        gfx->Vertex2f(q.x + 32, q.y + 32);
        gfx->End();
    }
}

// Sets the state once and opens one glBegin batch per run of equal textures, 20 for the frame from
// MakeFrame.
void Raw(const std::vector<Quad>& quads, const std::vector<GLuint>& names) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    int bound = -1;
    for (const Quad& q : quads) {
        // A texture cannot be bound between glBegin and glEnd, so a change of texture has to close
        // the open batch first. The -1 marks that none is open yet, and an empty list never
        // reaches glBegin or glEnd.
        if (q.texture != bound) {
            if (bound >= 0) {
                glEnd();
            }
            bound = q.texture;
            glBindTexture(GL_TEXTURE_2D, names[bound]);
            glBegin(GL_QUADS);
        }
        glTexCoord2f(1, 0);
        glVertex2f(q.x + 32, q.y);
        glTexCoord2f(0, 0);
        glVertex2f(q.x, q.y);
        glTexCoord2f(0, 1);
        glVertex2f(q.x, q.y + 32);
        glTexCoord2f(1, 1);
        glVertex2f(q.x + 32, q.y + 32);
    }
    if (bound >= 0) {
        glEnd();
    }
}

std::vector<uint8_t> ReadFrame() {
    std::vector<uint8_t> pixels(800 * 600 * 4);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Both times start at the same instant, so frame includes submit.
struct Timing {
    double submit;
    double frame;
};

// Median times in milliseconds: the calls alone, and the calls with the drawing finished.
template <typename Draw> Timing Measure(IGfxAPI* gfx, Draw draw) {
    std::vector<double> submit;
    std::vector<double> frame;
    for (int i = 0; i < kFrames; ++i) {
        gfx->Clear();
        // Waits for the clear and any earlier drawing, so that their cost does not fall into the
        // timed part.
        glFinish();
        auto start = std::chrono::steady_clock::now();
        draw();
        auto submitted = std::chrono::steady_clock::now();
        glFinish();
        auto done = std::chrono::steady_clock::now();
        submit.push_back(std::chrono::duration<double, std::milli>(submitted - start).count());
        frame.push_back(std::chrono::duration<double, std::milli>(done - start).count());
    }
    std::sort(submit.begin(), submit.end());
    std::sort(frame.begin(), frame.end());
    // With 60 sorted samples, index 30 is the upper of the two middle ones; a few slow frames
    // hardly move it.
    return {submit[kFrames / 2], frame[kFrames / 2]};
}

} // namespace

int main() {
    TestWindow window(800, 600);
    CRendererEngine engine;
    IGfxAPI* gfx = GetGfxAPI(&engine);
    if (!window.window || !gfx || !gfx->Create(window.window, 800, 600, 16, 16, 0, true)) {
        fprintf(stderr, "prism_bench: no renderer\n");
        return 1;
    }
    const uint8_t colours[kTextures][4] = {
        {255, 0, 0, 200}, {0, 255, 0, 160}, {0, 0, 255, 255}, {255, 255, 0, 96}};
    std::vector<TextureHandle> handles;
    std::vector<GLuint> names;
    for (int t = 0; t < kTextures; ++t) {
        Picture p;
        p.width = p.height = 32;
        const uint8_t* c = colours[t];
        p.pixel = [c](int x, int y) {
            // Runs from 128 to 252, so it fits a byte: a channel of 255 becomes 128 where x + y is
            // 0 and 252 where it is 31.
            uint8_t shade = (uint8_t)(128 + 4 * ((x + y) % 32));
            return std::vector<uint8_t>{(uint8_t)(c[0] * shade / 255),
                                        (uint8_t)(c[1] * shade / 255),
                                        (uint8_t)(c[2] * shade / 255), c[3]};
        };
        std::string name = "bench" + std::to_string(t);
        // The picture has to be registered before Load, because the image manager finds it by
        // name.
        engine.images.pictures[name] = p;
        handles.push_back(gfx->GetTextureManager()->Load(name, true));
        GLint bound = 0;
        // The raw path needs OpenGL's own name for the texture. It is read from the current
        // binding, which relies on Load leaving the new texture bound.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        names.push_back((GLuint)bound);
    }
    gfx->Begin2D();
    gfx->Color4f(1, 1, 1, 1);
    const std::vector<Quad> quads = MakeFrame();

    // The same picture both ways, or the comparison means nothing.
    gfx->Clear();
    ThroughTheRenderer(gfx, quads, handles);
    std::vector<uint8_t> throughRenderer = ReadFrame();
    gfx->Clear();
    Raw(quads, names);
    std::vector<uint8_t> raw = ReadFrame();
    // Compares each byte with no tolerance, alpha included.
    bool same = throughRenderer == raw;
    // The raw path changed state behind the renderer's cache; put it back as the cache says.
    glBindTexture(GL_TEXTURE_2D, names[quads.back().texture]);

    Timing renderer{0, 0};
    Timing direct{0, 0};
    // Alternate the two so that neither gains from a warmer machine.
    for (int round = 0; round < 3; ++round) {
        Timing r = Measure(gfx, [&] { ThroughTheRenderer(gfx, quads, handles); });
        Timing d = Measure(gfx, [&] { Raw(quads, names); });
        // The first round replaces the zeros, which std::min would otherwise keep for ever. The
        // lowest submit and frame times are picked separately and may come from different rounds.
        renderer = round == 0 ? r
                              : Timing{std::min(renderer.submit, r.submit),
                                       std::min(renderer.frame, r.frame)};
        direct = round == 0
                     ? d
                     : Timing{std::min(direct.submit, d.submit), std::min(direct.frame, d.frame)};
    }
    printf("prism_bench: %d textured, blended 32 x 32 quads in %d-quad runs of %d textures\n",
           kQuads, kRun, kTextures);
    printf("prism_bench: same picture both ways: %s\n", same ? "yes" : "NO");
    printf("prism_bench: calls only   renderer %.3f ms, raw OpenGL %.3f ms, ratio %.3f\n",
           renderer.submit, direct.submit, renderer.submit / direct.submit);
    // Above 1 the renderer is the slower one; the goal of 1.2 affects only the printed text.
    const double ratio = renderer.frame / direct.frame;
    printf("prism_bench: whole frame  renderer %.3f ms, raw OpenGL %.3f ms, ratio %.3f%s\n",
           renderer.frame, direct.frame, ratio, GoalAtMost(ratio, 1.2).c_str());
    // Released while the window and engine it was created with still exist; both are destroyed
    // when main returns.
    gfx->Release();
    return same ? 0 : 1;
}
