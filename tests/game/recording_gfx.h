// A renderer that records the game's drawing calls as lines ("Vertex2f 24 -24", "Bind 1"), with
// a texture manager that shares textures by name as the real one does. With recording off it
// does nothing at all, so it costs nothing in a benchmark.
#pragma once

#include "gfx_interface.h"
#include "support/null_gfx.h"

#include <map>
#include <string>
#include <vector>

class CRecordingTextures : public CNullTextures {
public:
    bool Bind(const TextureHandle& handle) override;
    // Names listed in missing fail to load.
    TextureHandle Load(std::string name, bool mipmap) override;
    void Delete(const TextureHandle& handle) override;
    int GetCount() override { return int(m_byName.size()); }

    std::vector<std::string>* calls = nullptr;
    std::vector<std::string> missing;

private:
    std::map<std::string, uint32_t> m_byName;
    uint32_t m_nextUid = 1;
};

class CRecordingGfx : public CNullGfx {
public:
    CRecordingGfx() { textures.calls = &calls; }

    ITextureManager* GetTextureManager() override { return &textures; }
    void Begin(int mode) override { Record("Begin", mode); }
    void End() override { Record("End"); }
    void TexCoord2f(float s, float t) override { Record("TexCoord2f", s, t); }
    void Vertex2i(int x, int y) override { Record("Vertex2i", x, y); }
    void Vertex2f(float x, float y) override { Record("Vertex2f", x, y); }
    void Vertex3f(float x, float y, float z) override { Record("Vertex3f", x, y, z); }
    void Disable(int capability) override { Record("Disable", capability); }
    void Enable(int capability) override { Record("Enable", capability); }
    void LoadIdentity() override { Record("LoadIdentity"); }
    void MultMatrixf(const float m[16]) override { RecordMatrix("MultMatrixf", m); }
    void MultMatrix(const float m[16]) override { RecordMatrix("MultMatrix", m); }
    void PopMatrix() override { Record("PopMatrix"); }
    void PushMatrix() override { Record("PushMatrix"); }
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
