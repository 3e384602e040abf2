// A renderer that records the game's drawing calls as lines ("Vertex2f 24 -24", "Bind 1"), with
// a texture manager that shares textures by name as the real one does. With recording off it
// does nothing at all, so it costs nothing in a benchmark.
#pragma once

#include "gfx_interface.h"

#include <map>
#include <string>
#include <vector>

class CRecordingTextures : public ITextureManager {
public:
    TextureHandle GetNullHandle() override { return TextureHandle(); }
    bool Bind(const TextureHandle& handle) override;
    TextureHandle CreateFromImage(const CImage*, bool) override { return TextureHandle(); }
    // Names listed in missing fail to load.
    TextureHandle Load(std::string name, bool mipmap) override;
    void Delete(const TextureHandle& handle) override;
    int GetCount() override { return int(m_byName.size()); }
    void LogStats(bool) override {}
    void SetWrap(const TextureHandle&, int, int) override {}
    void SetWrap(const TextureHandle&, int) override {}

    std::vector<std::string>* calls = nullptr;
    std::vector<std::string> missing;

private:
    std::map<std::string, uint32_t> m_byName;
    uint32_t m_nextUid = 1;
};

class CRecordingGfx : public IGfxAPI {
public:
    CRecordingGfx() { textures.calls = &calls; }

    IFrustum* GetFrustum() override { return nullptr; }
    ITextureManager* GetTextureManager() override { return &textures; }
    IVertexArrays* GetVertexArrays() override { return nullptr; }
    ITexEnvMode* GetTexEnvMode() override { return nullptr; }
    void Clear() override {}
    void SwapBuffers() override {}
    void Activate() override {}
    void Deactivate() override {}
    bool Create(HWND, int, int, int, int, int, bool) override { return true; }
    void Destroy() override {}
    void Begin(int mode) override { Record("Begin", mode); }
    void End() override { Record("End"); }
    void Normal3f(float, float, float) override {}
    void TexCoord2f(float s, float t) override { Record("TexCoord2f", s, t); }
    void Vertex2i(int x, int y) override { Record("Vertex2i", x, y); }
    void Vertex2f(float x, float y) override { Record("Vertex2f", x, y); }
    void Vertex3f(float x, float y, float z) override { Record("Vertex3f", x, y, z); }
    void Disable(int capability) override { Record("Disable", capability); }
    void Enable(int capability) override { Record("Enable", capability); }
    void GetPickRay(float, float, int, float[3], float[3]) override {}
    int GetHeight() override { return 600; }
    int GetWidth() override { return 800; }
    void LineWidth(float) override {}
    void PointSize(float) override {}
    void LookAt(const float[3], const float[3], const float[3]) override {}
    void LoadIdentity() override { Record("LoadIdentity"); }
    void MultMatrixf(const float m[16]) override { RecordMatrix("MultMatrixf", m); }
    void MultMatrix(const float m[16]) override { RecordMatrix("MultMatrix", m); }
    void PopMatrix() override { Record("PopMatrix"); }
    void PushMatrix() override { Record("PushMatrix"); }
    void Release() override {}
    void Rotatef(float angle, float x, float y, float z) override {
        Record("Rotatef", angle, x, y, z);
    }
    void Translatef(float x, float y, float z) override { Record("Translatef", x, y, z); }
    void SetBlendFunc(int source, int destination) override {
        Record("SetBlendFunc", source, destination);
    }
    void Color3f(float r, float g, float b) override { Record("Color3f", r, g, b); }
    void Color4f(float r, float g, float b, float a) override { Record("Color4f", r, g, b, a); }
    void Begin2D() override { Record("Begin2D"); }
    void End2D() override { Record("End2D"); }
    void SetPolygonMode(int) override {}
    void SetActiveTexture(int) override {}
    void SetCullFace(int) override {}
    void SetFrontFace(int) override {}
    void Resize(int, int) override {}
    void ClearColor(float, float, float, float) override {}

    // The calls from index first on that start with prefix.
    std::vector<std::string> Calls(const std::string& prefix, size_t first = 0) const;

    // Off: not one call is recorded, and nothing is allocated.
    void SetRecording(bool on) {
        recording = on;
        textures.calls = on ? &calls : nullptr;
    }

    std::vector<std::string> calls;
    CRecordingTextures textures;

private:
    bool recording = true;
    void Record(const char* name) {
        if (recording)
            calls.push_back(name);
    }
    template <class... T> void Record(const char* name, T... values) {
        if (!recording)
            return;
        std::string line = name;
        (Append(&line, values), ...);
        calls.push_back(line);
    }
    void RecordMatrix(const char* name, const float m[16]);
    static void Append(std::string* line, int value);
    static void Append(std::string* line, float value);
};
