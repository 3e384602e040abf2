// The game state at its worst: every pool full (40 missiles with trails and debris, 30 rockets
// with trails, 30 growing explosions, 3 UFOs, 4 bonus items, 9 package bursts, both launchers'
// smoke) and held there. One fixed step against the budget of 1/150 s, and one frame drawn by
// the real renderer beside the fewest raw OpenGL calls that draw the same picture in the same
// process; heap allocations per step and per frame (there must be none).
#include "game_state.h"

#include "archive_renderer.h"
#include "game_fakes.h"
#include "game_globals.h"
#include "gfx_interface.h"
#include "random.h"
#include "play_bench.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

namespace {

// Delivers broadcasts to the game state as the engine does, and keeps nothing.
class CDeliveringEngine : public CServiceEngine {
public:
    // The message reaches the game state before the call returns, so each broadcast in
    // CWorstField::Fill has taken effect by the next line. A mask that shares no bit with the
    // state's is dropped, as is everything while `state` is null.
    void BroadcastMessage(uint32_t mask, int message, void* param) override {
        if (state && (mask & state->GetMessageMask()))
            state->OnMessage(message, param);
    }
    // Borrowed from CWorstField, which sets it before Init and clears it before the state is
    // destroyed.
    CEngineState_Game* state = nullptr;
};

// The renderer with every drawn quad taken down in screen space while capturing: its texture,
// blending and projection as OpenGL holds them at glBegin, and its vertices through the
// model-view matrix. Everything is passed on.
class CCaptureGfx : public IGfxAPI {
public:
    // Position after the model-view transform, so Replay can draw with an identity model-view
    // matrix; texture coordinates and colour are those in force when the vertex was given.
    struct Vertex {
        float x, y, z, s, t, r, g, b, a;
    };
    // One Begin/End pair. Its vertices are the `count` entries of `vertices` from `first` on, and
    // `projection` is an index into `projections`, so equal matrices compare as equal numbers.
    struct Primitive {
        int mode;
        GLint texture;
        bool textured, blend, depth;
        GLint source, destination;
        int projection;
        size_t first, count;
    };

    // The real renderer is borrowed and must outlive this object; CWorstField::Close therefore
    // drops the wrapper before closing the scene.
    explicit CCaptureGfx(IGfxAPI* real) : m(real) {}

    IFrustum* GetFrustum() override { return m->GetFrustum(); }
    ITextureManager* GetTextureManager() override { return m->GetTextureManager(); }
    IVertexArrays* GetVertexArrays() override { return m->GetVertexArrays(); }
    ITexEnvMode* GetTexEnvMode() override { return m->GetTexEnvMode(); }
    bool BeginScene() override { return m->BeginScene(); }
    void Clear() override { m->Clear(); }
    void EndScene() override { m->EndScene(); }
    void SwapBuffers() override { m->SwapBuffers(); }
    void Activate() override { m->Activate(); }
    void Deactivate() override { m->Deactivate(); }
    bool Create(HWND w, int width, int height, int colour, int depth, int stencil,
                bool windowed) override {
        return m->Create(w, width, height, colour, depth, stencil, windowed);
    }
    void Destroy() override { m->Destroy(); }
    // The state is read before the call is passed on, because OpenGL allows no glGet or
    // glIsEnabled between glBegin and glEnd.
    void Begin(int mode) override {
        if (capturing) {
            Primitive p = {};
            p.mode = mode;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &p.texture);
            p.textured = glIsEnabled(GL_TEXTURE_2D);
            p.blend = glIsEnabled(GL_BLEND);
            p.depth = glIsEnabled(GL_DEPTH_TEST);
            glGetIntegerv(GL_BLEND_SRC, &p.source);
            glGetIntegerv(GL_BLEND_DST, &p.destination);
            float projection[16];
            glGetFloatv(GL_PROJECTION_MATRIX, projection);
            p.projection = ProjectionIndex(projection);
            glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
            // Colour and texture coordinates persist in OpenGL from one primitive to the next, so
            // a primitive may give neither. Reading them here starts each one from the real
            // current values, even those set without going through this wrapper.
            glGetFloatv(GL_CURRENT_COLOR, colour);
            float st[4];
            glGetFloatv(GL_CURRENT_TEXTURE_COORDS, st);
            s = st[0];
            t = st[1];
            p.first = vertices.size();
            primitives.push_back(p);
        }
        m->Begin(mode);
    }
    // Relies on the matching Begin having been captured too, so `capturing` may change only
    // between frames, never inside a Begin/End pair.
    void End() override {
        if (capturing)
            primitives.back().count = vertices.size() - primitives.back().first;
        m->End();
    }
    void Normal3f(float x, float y, float z) override { m->Normal3f(x, y, z); }
    void TexCoord2f(float s_, float t_) override {
        s = s_;
        t = t_;
        m->TexCoord2f(s_, t_);
    }
    void Vertex2i(int x, int y) override {
        Take(float(x), float(y), 0.0f);
        m->Vertex2i(x, y);
    }
    void Vertex2f(float x, float y) override {
        Take(x, y, 0.0f);
        m->Vertex2f(x, y);
    }
    void Vertex3f(float x, float y, float z) override {
        Take(x, y, z);
        m->Vertex3f(x, y, z);
    }
    void Disable(int c) override { m->Disable(c); }
    void Enable(int c) override { m->Enable(c); }
    void GetPickRay(float x, float y, int u, float o[3], float p[3]) override {
        m->GetPickRay(x, y, u, o, p);
    }
    int GetHeight() override { return m->GetHeight(); }
    int GetWidth() override { return m->GetWidth(); }
    void LineWidth(float w) override { m->LineWidth(w); }
    void PointSize(float size) override { m->PointSize(size); }
    void LookAt(const float e[3], const float c[3], const float u[3]) override {
        m->LookAt(e, c, u);
    }
    void LoadIdentity() override { m->LoadIdentity(); }
    void MultMatrixf(const float x[16]) override { m->MultMatrixf(x); }
    void MultMatrix(const float x[16]) override { m->MultMatrix(x); }
    void PopMatrix() override { m->PopMatrix(); }
    void PushMatrix() override { m->PushMatrix(); }
    // Not passed on: the renderer belongs to the scene, and the wrapper itself is freed by its
    // unique_ptr.
    void Release() override {}
    void Rotatef(float a, float x, float y, float z) override { m->Rotatef(a, x, y, z); }
    void Translatef(float x, float y, float z) override { m->Translatef(x, y, z); }
    void SetBlendFunc(int source, int destination) override {
        m->SetBlendFunc(source, destination);
    }
    // OpenGL sets alpha to 1 for a three-part colour, and the captured colour has to follow it.
    void Color3f(float r, float g, float b) override {
        Colour(r, g, b, 1.0f);
        m->Color3f(r, g, b);
    }
    void Color4f(float r, float g, float b, float a) override {
        Colour(r, g, b, a);
        m->Color4f(r, g, b, a);
    }
    void Begin2D() override { m->Begin2D(); }
    void End2D() override { m->End2D(); }
    void SetPolygonMode(int mode) override { m->SetPolygonMode(mode); }
    void SetActiveTexture(int unit) override { m->SetActiveTexture(unit); }
    void SetCullFace(int face) override { m->SetCullFace(face); }
    void SetFrontFace(int winding) override { m->SetFrontFace(winding); }
    void Resize(int width, int height) override { m->Resize(width, height); }
    void ClearColor(float r, float g, float b, float a) override { m->ClearColor(r, g, b, a); }

    // The same picture in as few calls as raw OpenGL allows: one glBegin(GL_QUADS) for each run
    // of quads that share texture, blending and projection, and a colour only where it changes.
    void Replay() const {
        // No index is negative, so the first primitive loads its projection. In the same way the
        // null `last` forces every state to be set once, whatever the renderer left behind, and
        // the colour of -1 makes the first vertex send its own.
        int projection = -1;
        const Primitive* last = nullptr;
        bool open = false;
        float current[4] = {-1, -1, -1, -1};
        // The captured vertices already went through the model-view matrix; any other matrix here
        // would transform them twice.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        for (const Primitive& p : primitives) {
            // Only quads can be joined, since two strips or fans under one glBegin would run into
            // each other. Three quads with textures 5, 5 and 8 and all else equal give two runs:
            // the first two share a glBegin, the third opens its own.
            const bool same = last && p.texture == last->texture && p.textured == last->textured &&
                              p.blend == last->blend && p.depth == last->depth &&
                              p.source == last->source && p.destination == last->destination &&
                              p.projection == projection && p.mode == GL_QUADS &&
                              last->mode == GL_QUADS;
            if (!same) {
                // The open run has to end before any state changes, as OpenGL rejects those calls
                // between glBegin and glEnd.
                if (open)
                    glEnd();
                open = false;
                if (p.projection != projection) {
                    projection = p.projection;
                    glMatrixMode(GL_PROJECTION);
                    glLoadMatrixf(projections[size_t(projection)].m);
                    glMatrixMode(GL_MODELVIEW);
                }
                if (!last || p.textured != last->textured)
                    p.textured ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
                if (!last || p.texture != last->texture)
                    glBindTexture(GL_TEXTURE_2D, GLuint(p.texture));
                if (!last || p.blend != last->blend)
                    p.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
                if (!last || p.depth != last->depth)
                    p.depth ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
                if (!last || p.source != last->source || p.destination != last->destination)
                    glBlendFunc(GLenum(p.source), GLenum(p.destination));
                glBegin(GLenum(p.mode));
                open = true;
            }
            for (size_t i = p.first; i < p.first + p.count; ++i) {
                const Vertex& v = vertices[i];
                // Compared across primitives as well as within one, because the current colour
                // outlives glEnd.
                if (v.r != current[0] || v.g != current[1] || v.b != current[2] ||
                    v.a != current[3]) {
                    glColor4f(v.r, v.g, v.b, v.a);
                    current[0] = v.r;
                    current[1] = v.g;
                    current[2] = v.b;
                    current[3] = v.a;
                }
                glTexCoord2f(v.s, v.t);
                glVertex3f(v.x, v.y, v.z);
            }
            // Any other kind is closed at once. The next primitive then fails the `same` test
            // through last->mode and opens a run of its own.
            if (p.mode != GL_QUADS) {
                glEnd();
                open = false;
            }
            last = &p;
        }
        // The last run of quads has no successor to close it.
        if (open)
            glEnd();
    }

    bool capturing = false;
    std::vector<Primitive> primitives;
    std::vector<Vertex> vertices;

private:
    struct Matrix {
        float m[16];
    };
    // Returns the index of an identical matrix, adding it if it is new. The comparison is byte for
    // byte, so matrices that differ only by rounding get separate entries and split a run in
    // Replay.
    int ProjectionIndex(const float p[16]) {
        for (size_t i = 0; i < projections.size(); ++i) {
            if (std::memcmp(projections[i].m, p, sizeof(float) * 16) == 0)
                return int(i);
        }
        Matrix copy;
        std::memcpy(copy.m, p, sizeof copy.m);
        projections.push_back(copy);
        return int(projections.size() - 1);
    }
    void Colour(float r, float g, float b, float a) {
        colour[0] = r;
        colour[1] = g;
        colour[2] = b;
        colour[3] = a;
    }
    // Does nothing outside a capture, so the measured frames add no vertices and cause no heap
    // growth here.
    void Take(float x, float y, float z) {
        if (!capturing)
            return;
        const float* M = modelView;
        Vertex v;
        // OpenGL matrices are stored by column, with the translation in elements 12 to 14: under a
        // pure translation by (100, 50, 0) the vertex (3, 4, 0) becomes (103, 54, 0). The fourth
        // row is left out, which holds for model-view matrices without perspective.
        v.x = M[0] * x + M[4] * y + M[8] * z + M[12];
        v.y = M[1] * x + M[5] * y + M[9] * z + M[13];
        v.z = M[2] * x + M[6] * y + M[10] * z + M[14];
        v.s = s;
        v.t = t;
        v.r = colour[0];
        v.g = colour[1];
        v.b = colour[2];
        v.a = colour[3];
        vertices.push_back(v);
    }

    IGfxAPI* m;
    float modelView[16] = {};
    float colour[4] = {1, 1, 1, 1};
    float s = 0.0f, t = 0.0f;
    std::vector<Matrix> projections;
};

// The game state on the real renderer with the generated pictures, filled and held at its worst.
class CWorstField {
public:
    // Sets the globals and services before the scene and the state that are opened on them.
    // Returns false with `state` still null if there is no renderer, and with `state` set if some
    // pool did not fill; OpenOrSkip tells the two apart by that.
    bool Open() {
        ResetGameGlobals();
        g_input = &input;
        g_cursor = &cursor;
        g_cameraHolder = &engine.cameraHolder;
        engine.services.log = &log;
        engine.services.cursor = &cursor;
        m_scene.Open(&engine, &log, 800, 600, "game-state-bench");
        if (!m_scene.Gfx())
            return false;
        capture = std::make_unique<CCaptureGfx>(m_scene.Gfx());
        // From here on, drawing through g_gfx passes the wrapper and can be captured.
        g_gfx = capture.get();
        state = std::make_unique<CEngineState_Game>();
        engine.state = state.get();
        state->Init();
        // A fixed seed, so that runs start from the same random sequence.
        RandomSeed(7);
        Fill();
        return Full();
    }
    // Takes things down in order of dependence: deliveries stop, then the state goes, then the
    // wrapper, then the renderer it points to. It also works after a failed Open, when state and
    // wrapper may be null.
    void Close() {
        engine.state = nullptr;
        state.reset();
        capture.reset();
        m_scene.Close();
        ResetGameGlobals();
    }

    // A level in play with every pool full; the values that would end a busy state are kept
    // so that Hold can put them back after each step.
    void Fill() {
        engine.BroadcastMessage(MSGMASK_GUI, MSG_NEW_GAME, nullptr);
        engine.BroadcastMessage(MSGMASK_GUI, MSG_LEVEL_INTRO_DONE, nullptr);
        CEngineState_Game& s = *state;
        g_rocketSpeed = 990.0f;
        for (int i = 0; i < 40; ++i) {
            CMissile& missile = s.missiles[i];
            // Spreads the missiles over the 800-pixel width: the first starts at x = 20, the last
            // at 20 + 19 * 39 = 761, with y between 40 and 76.
            missile.SetStart(20.0f + 19.0f * i, 40.0f + 4.0f * (i % 10));
            missile.Launch(7 + i % 2, i % 2 ? 755.0f : 45.0f, 550.0f);
            missile.Update(nullptr, kStep);
            // Fills the trail directly instead of flying the missile long enough to lay it.
            // NotFull expects 200 live particles, so the capacity has to be 200 and none may
            // expire.
            for (int p = 0; p < missile.trail.GetCapacity(); ++p)
                missile.trail.EmitAt(missile.motion.position[0], missile.motion.position[1] - p);
            KeepAlive(&missile.trail);
            // Saved after one step, so Hold puts back a missile that has been launched and
            // updated.
            missiles[i] = missile.motion;
            s.debrisBursts[i].Emit(30.0f + 18.0f * i, 300.0f);
            KeepAlive(&s.debrisBursts[i].emitter);
        }
        for (int i = 0; i < 30; ++i) {
            CPlayerRocket& r = i < 15 ? s.leftRockets[i] : s.rightRockets[i - 15];
            // The left rockets are aimed at x = 700 and the right ones at x = 100, across the
            // field. Each is fired by its own Update while button 0 is pressed.
            cursor.hotSpot[0] = i < 15 ? 700.0f : 100.0f;
            cursor.hotSpot[1] = 40.0f;
            input.buttons.insert(0);
            r.Update(nullptr, kStep, true);
            // Without this the press would still be there in the 60 updates that follow.
            input.Clear();
            for (int k = 0; k < 60; ++k)
                r.Update(nullptr, kStep, false);
            for (int p = 0; p < r.trail.GetCapacity(); ++p)
                r.trail.EmitAt(r.motion.position.x, r.motion.position.y + p);
            KeepAlive(&r.trail);
            rockets[i] = r.motion;
        }
        // Growing below the missiles, so every hit test looks at all of them and misses.
        for (int i = 0; i < 30; ++i) {
            CExplosion& e = s.explosions[i];
            // Explosions lie at y = 420 to 432 and the held missiles near y = 40 to 76, a gap of
            // over 300 against a size of 60.
            e.Start(40.0f + 24.0f * i, 420.0f + 3.0f * (i % 5));
            KeepAlive(&e.particles);
            e.size = kExplosionSize;
        }
        for (int i = 0; i < 3; ++i) {
            s.ufos[i].Launch(80.0f);
            // Replaces the position left by Launch with 200, 400 and 600, so the three are spread
            // out and stay there through Hold.
            s.ufos[i].x = 200.0f + 200.0f * i;
            ufoX[i] = s.ufos[i].x;
        }
        for (int i = 0; i < 4; ++i) {
            // A local is enough for the parameter, because the message is delivered while the
            // broadcast is still running.
            int32_t type = i * 2;
            engine.BroadcastMessage(MSGMASK_GAME, MSG_SPAWN_BONUS, &type);
        }
        engine.BroadcastMessage(MSGMASK_GAME, MSG_SHIELD_BONUS, nullptr);
        for (int b = 0; b < 9; ++b) {
            s.packageBursts[b].Emit(60.0f + 85.0f * b, 480.0f);
            KeepAlive(&s.packageBursts[b].emitter);
        }
        for (int side = 0; side < 2; ++side) {
            s.launcherDestroyed[side] = true;
            CParticleEmitter& smoke = s.launcherSmoke[side];
            // Offsets from 0 to -208 for 105 particles, the live count NotFull looks for.
            for (int p = 0; p < smoke.GetCapacity(); ++p)
                smoke.EmitAt(0.0f, -2.0f * p);
            KeepAlive(&smoke);
        }
        Hold();
    }

    // Runs at the end of Fill and after each measured step, so every step starts from the same
    // motions, explosion sizes and bonus timers. Particles and active flags are not restored here;
    // NotFull checks those after the run.
    void Hold() {
        CEngineState_Game& s = *state;
        for (int i = 0; i < 40; ++i)
            s.missiles[i].motion = missiles[i];
        for (int i = 0; i < 30; ++i) {
            CPlayerRocket& r = i < 15 ? s.leftRockets[i] : s.rightRockets[i - 15];
            r.motion = rockets[i];
            r.flightTime = 0.5f;
            CExplosion& e = s.explosions[i];
            e.size = kExplosionSize;
            e.fullSize = false;
            e.alpha = 1.0f;
        }
        for (int i = 0; i < 3; ++i)
            s.ufos[i].x = ufoX[i];
        for (CBonus& b : s.bonusItems)
            b.timer = 0.0f;
    }

    // The first pool that is not full, or NULL.
    const char* NotFull() const {
        // The live counts are the emitters' full capacities written out, so a changed capacity has
        // to be changed here as well. The strings are literals, which lets callers use the result
        // after Close.
        const CEngineState_Game& s = *state;
        for (int i = 0; i < 40; ++i) {
            if (!s.missiles[i].IsActive() || s.missiles[i].trail.liveCount != 200)
                return "a missile or its trail";
            if (!s.debrisBursts[i].IsActive() || s.debrisBursts[i].emitter.liveCount != 100)
                return "a debris burst";
        }
        for (int i = 0; i < 15; ++i)
            for (const CPlayerRocket* r : {&s.leftRockets[i], &s.rightRockets[i]}) {
                if (!r->available || !r->launched || r->trail.liveCount != 80)
                    return "a rocket or its trail";
            }
        for (const CExplosion& e : s.explosions) {
            if (!e.active || e.fullSize || e.particles.liveCount != 100)
                return "an explosion";
        }
        for (const CUfo& u : s.ufos) {
            if (!u.IsActive())
                return "a UFO";
        }
        for (const CBonus& b : s.bonusItems) {
            if (!b.IsActive() || !b.visible)
                return "a bonus item";
        }
        for (const CParticleBurst& b : s.packageBursts) {
            if (!b.IsActive() || b.emitter.liveCount != 100)
                return "a package burst";
        }
        for (const CParticleEmitter& smoke : s.launcherSmoke) {
            if (smoke.liveCount != 105)
                return "a launcher's smoke";
        }
        if (!s.shieldLeft.IsActive() || !s.shieldRight.IsActive())
            return "a shield";
        return s.playing ? nullptr : "the level";
    }
    bool Full() const { return NotFull() == nullptr; }

    // Clears, places the camera and draws, all through the wrapper. The buffers are not swapped,
    // so ReadFrame can read the picture afterwards.
    void Frame() {
        capture->ClearColor(0.5f, 0.5f, 0.5f, 0);
        capture->Clear();
        capture->LoadIdentity();
        state->camera.Apply();
        state->Render();
    }
    static std::vector<uint8_t> ReadFrame() {
        std::vector<uint8_t> pixels(800 * 600 * 3);
        // Packs the rows without padding, as the buffer size assumes. A row of 800 * 3 = 2400
        // bytes needs none anyway, but another width might.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static constexpr float kExplosionSize = 60.0f;

    CDeliveringEngine engine;
    CQuietLog log;
    CStepInput input;
    CTestCursor cursor;
    std::unique_ptr<CCaptureGfx> capture;
    std::unique_ptr<CEngineState_Game> state;
    CMissileMotion missiles[40];
    CRocketMotion rockets[30];
    float ufoX[3] = {};

private:
    // Declared last and so destroyed first, before the wrapper that points to its renderer; each
    // benchmark therefore has to call Close on every path.
    CArchiveRenderer m_scene;
};

// The field filled, or the benchmark skipped with what is missing.
bool OpenOrSkip(CWorstField* field, benchmark::State& bench) {
    if (field->Open())
        return true;
    // Read before Close, which destroys the state that NotFull examines.
    const char* missing = field->state ? field->NotFull() : "the renderer";
    static std::string message;
    message = std::string("not full: ") + (missing ? missing : "?");
    field->Close();
    bench.SkipWithError(message.c_str());
    return false;
}

void BM_GameStateWorstStep(benchmark::State& bench) {
    CWorstField field;
    if (!OpenOrSkip(&field, bench))
        return;
    CStepMeter meter;
    for (auto _ : bench) {
        // Only Update is inside the meter. Hold runs outside it, though still within the time the
        // benchmark library reports for the iteration.
        meter.Measure([&] { field.state->Update(nullptr, kStep); });
        field.Hold();
    }
    meter.Stop();
    // Asked after the last step, to show that the load was still complete at the end and the
    // figures are for full pools.
    const char* missing = field.NotFull();
    bench.counters["allocs_per_step"] = meter.AllocationsPerStep();
    bench.counters["budget_percent"] = meter.BudgetPercent();
    if (meter.CountsInstructions())
        bench.counters["instructions_per_step"] = meter.InstructionsPerStep();
    bench.SetLabel(meter.Goals().Text());
    field.Close();
    // An allocation is reported ahead of a pool that ran down; either one marks the whole
    // benchmark as failed.
    if (meter.Allocations() != 0)
        bench.SkipWithError("the game state allocated on the heap during the steps");
    else if (missing)
        bench.SkipWithError(missing);
}

void BM_GameStateWorstFrame(benchmark::State& bench) {
    CWorstField field;
    if (!OpenOrSkip(&field, bench))
        return;
    // The raw calls are taken down from one frame through the renderer, and must draw the same
    // picture.
    field.capture->capturing = true;
    // The only captured frame; the replays below all draw from it.
    field.Frame();
    field.capture->capturing = false;
    const std::vector<uint8_t> through = CWorstField::ReadFrame();
    field.capture->Clear();
    field.capture->Replay();
    const std::vector<uint8_t> raw = CWorstField::ReadFrame();
    // Mean difference per colour channel on the 0 to 255 scale. A hundred pixels wrong by 255 in
    // all three channels give 76,500 / 1,440,000, about 0.05, so the limit of 1.0 below catches
    // broad differences rather than small spots.
    double difference = 0.0;
    for (size_t i = 0; i < raw.size(); ++i)
        difference += std::abs(int(raw[i]) - int(through[i]));
    difference /= double(raw.size());
    field.Frame(); // the renderer's cached state back as the game leaves it

    std::vector<double> renderer, fewest;
    // Room for all samples up front, so the loop never regrows the vectors.
    renderer.reserve(size_t(bench.max_iterations));
    fewest.reserve(size_t(bench.max_iterations));
    long allocations = 0;
    for (auto _ : bench) {
        // Waits for earlier drawing to finish, so the clock covers this frame alone; the glFinish
        // after Frame includes the time the frame itself takes to complete.
        glFinish();
        const long before = AllocationCount();
        auto start = std::chrono::steady_clock::now();
        field.Frame();
        glFinish();
        const auto drawn = std::chrono::steady_clock::now();
        allocations += AllocationCount() - before;
        renderer.push_back(std::chrono::duration<double, std::milli>(drawn - start).count());

        // The clear is finished before the clock restarts, leaving raw_ms with the replay alone.
        field.capture->Clear();
        glFinish();
        start = std::chrono::steady_clock::now();
        field.capture->Replay();
        glFinish();
        fewest.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        // Untimed. Replay changes OpenGL behind the renderer's back, so this frame restores what
        // the renderer expects before the next sample.
        field.Frame();
    }
    std::sort(renderer.begin(), renderer.end());
    std::sort(fewest.begin(), fewest.end());
    // The median, which a few disturbed frames hardly move. With 60 samples it is entry 30 of the
    // sorted list, the upper of the two middle ones.
    const double r = renderer.empty() ? 0.0 : renderer[renderer.size() / 2];
    const double f = fewest.empty() ? 0.0 : fewest[fewest.size() / 2];
    bench.counters["frame_ms"] = r;
    bench.counters["raw_ms"] = f;
    bench.counters["ratio"] = f > 0.0 ? r / f : 0.0;
    bench.counters["allocs_per_frame"] =
        renderer.empty() ? 0.0 : double(allocations) / double(renderer.size());
    // Four vertices to a quad; the count stays that of the one captured frame.
    bench.counters["quads"] = double(field.capture->vertices.size() / 4);
    bench.counters["raw_difference"] = difference;
    CBenchGoals goals;
    goals.AtMost("allocs_per_frame", bench.counters["allocs_per_frame"], 0);
    bench.SetLabel(goals.Text());
    field.Close();
    if (allocations != 0)
        bench.SkipWithError("the game state allocated on the heap while drawing");
    else if (difference > 1.0)
        bench.SkipWithError("the raw calls do not draw the same picture");
}

} // namespace

BENCHMARK(BM_GameStateWorstStep)->Unit(benchmark::kMicrosecond);
// The fixed count gives the medians 60 samples and sets the max_iterations used to reserve them.
BENCHMARK(BM_GameStateWorstFrame)->Unit(benchmark::kMillisecond)->Iterations(60);

BENCHMARK_MAIN();
