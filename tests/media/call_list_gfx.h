// A renderer that lists every call it is given as an operation and its numbers, with a texture
// manager that hands out a new handle per load and can refuse loads: for checking exactly what
// the engine's cursor and fonts emit. The game's drawing is checked as text lines instead
// (CRecordingGfx).
#pragma once

#include "gfx_interface.h"
#include "support/null_gfx.h"

#include <ostream>
#include <string>
#include <vector>

// Records the calls made on a renderer and on its texture manager in one shared list, so that
// loads and binds keep their place among the drawing calls. A test hands a CCallListGfx to the
// code it checks, then compares the list with expected GfxCall values or asks Vertices for the
// emitted corners. Size queries and fetching the texture manager leave no entry. Numbers are all
// kept as float, and equality is exact.
struct GfxCall {
    std::string op;
    std::vector<float> args;

    bool operator==(const GfxCall& other) const { return op == other.op && args == other.args; }
};

// Lets a failed comparison print a call readably, for example Vertex2i(3, 4).
inline std::ostream& operator<<(std::ostream& os, const GfxCall& call) {
    os << call.op << "(";
    for (size_t i = 0; i < call.args.size(); ++i)
        os << (i ? ", " : "") << call.args[i];
    return os << ")";
}

// One emitted vertex: the texture coordinate set before it and its position.
struct GfxVertex {
    float s, t;
    int x, y;
};

class CCallListTextures : public CNullTextures {
public:
    // Keeps the pointer without owning the list, which must outlive this object.
    explicit CCallListTextures(std::vector<GfxCall>* calls) : m_calls(calls) {}

    bool Bind(const TextureHandle& handle) override {
        m_calls->push_back({"Bind", {float(handle.uid)}});
        return true;
    }
    TextureHandle Load(std::string name, bool mipmap) override {
        // Arguments hold only numbers, so the name goes to a list of its own. Refused loads are
        // recorded in both lists too.
        loads.push_back(name);
        m_calls->push_back({"Load", {float(mipmap)}});
        if (refuseLoads)
            return TextureHandle();
        TextureHandle handle;
        handle.index = int32_t(loads.size() - 1);
        // The first load gets index 0 and uid 101. A refused load still uses up a number, so a
        // load that succeeds after one refusal gets index 1 and uid 102.
        handle.uid = uint32_t(100 + loads.size());
        return handle;
    }
    void Delete(const TextureHandle& handle) override {
        deleted.push_back(handle.uid);
        m_calls->push_back({"Delete", {float(handle.uid)}});
    }

    std::vector<std::string> loads;
    std::vector<uint32_t> deleted;
    bool refuseLoads = false;

private:
    std::vector<GfxCall>* m_calls;
};

class CCallListGfx : public CNullGfx {
public:
    CCallListGfx(int width = 800, int height = 600) : width(width), height(height) {}

    ITextureManager* GetTextureManager() override { return &textures; }
    void Clear() override { Record("Clear"); }
    void SwapBuffers() override { Record("SwapBuffers"); }
    void Begin(int mode) override { Record("Begin", {float(mode)}); }
    void End() override { Record("End"); }
    void Normal3f(float x, float y, float z) override { Record("Normal3f", {x, y, z}); }
    void TexCoord2f(float s, float t) override { Record("TexCoord2f", {s, t}); }
    void Vertex2i(int x, int y) override { Record("Vertex2i", {float(x), float(y)}); }
    void Vertex2f(float x, float y) override { Record("Vertex2f", {x, y}); }
    void Vertex3f(float x, float y, float z) override { Record("Vertex3f", {x, y, z}); }
    void Disable(int capability) override { Record("Disable", {float(capability)}); }
    void Enable(int capability) override { Record("Enable", {float(capability)}); }
    int GetHeight() override { return height; }
    int GetWidth() override { return width; }
    void LineWidth(float w) override { Record("LineWidth", {w}); }
    void PointSize(float size) override { Record("PointSize", {size}); }
    // Only the fact of the call is kept here and in the two matrix calls below; their arrays are
    // not recorded, so a test cannot check them through the list.
    void LookAt(const float eye[3], const float centre[3], const float up[3]) override {
        (void)eye, (void)centre, (void)up;
        Record("LookAt");
    }
    void LoadIdentity() override { Record("LoadIdentity"); }
    void MultMatrixf(const float m[16]) override {
        (void)m;
        Record("MultMatrixf");
    }
    void MultMatrix(const float m[16]) override {
        (void)m;
        Record("MultMatrix");
    }
    void PopMatrix() override { Record("PopMatrix"); }
    void PushMatrix() override { Record("PushMatrix"); }
    void Rotatef(float angle, float x, float y, float z) override {
        Record("Rotatef", {angle, x, y, z});
    }
    void Translatef(float x, float y, float z) override { Record("Translatef", {x, y, z}); }
    void SetBlendFunc(int source, int destination) override {
        Record("SetBlendFunc", {float(source), float(destination)});
    }
    void Color3f(float r, float g, float b) override { Record("Color3f", {r, g, b}); }
    void Color4f(float r, float g, float b, float a) override { Record("Color4f", {r, g, b, a}); }
    void Begin2D() override { Record("Begin2D"); }
    void End2D() override { Record("End2D"); }
    void SetPolygonMode(int mode) override { Record("SetPolygonMode", {float(mode)}); }
    void SetActiveTexture(int unit) override { Record("SetActiveTexture", {float(unit)}); }
    void SetCullFace(int face) override { Record("SetCullFace", {float(face)}); }
    void SetFrontFace(int winding) override { Record("SetFrontFace", {float(winding)}); }
    // Recorded only: GetWidth and GetHeight go on returning the size set in the constructor or by
    // the test.
    void Resize(int w, int h) override { Record("Resize", {float(w), float(h)}); }
    void ClearColor(float r, float g, float b, float a) override {
        Record("ClearColor", {r, g, b, a});
    }

    // The vertices in call order, each with the texture coordinate given before it.
    std::vector<GfxVertex> Vertices() const {
        std::vector<GfxVertex> out;
        // The coordinate carries over: a vertex without a new TexCoord2f repeats the last one, and
        // vertices before the first get 0, 0.
        float s = 0, t = 0;
        for (const GfxCall& call : calls) {
            if (call.op == "TexCoord2f") {
                s = call.args[0];
                t = call.args[1];
            } else if (call.op == "Vertex2i") {
                // Only Vertex2i counts as a vertex here; Vertex2f and Vertex3f calls are passed
                // over. The way through float and back is exact for whole numbers up to 16777216.
                out.push_back({s, t, int(call.args[0]), int(call.args[1])});
            }
        }
        return out;
    }

    std::vector<GfxCall> calls;
    // Holds the address of calls in this very object, so the renderer should not be copied: the
    // copy's textures would still add to the first one's list.
    CCallListTextures textures{&calls};
    int width;
    int height;

private:
    void Record(const char* op, std::vector<float> args = {}) { calls.push_back({op, args}); }
};
