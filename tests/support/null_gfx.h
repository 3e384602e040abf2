// A renderer and texture manager that do nothing, for fakes that record or check only some of
// their calls.
#pragma once

#include "gfx_interface.h"

#include <string>

class CNullTextures : public ITextureManager {
public:
    TextureHandle GetNullHandle() override { return TextureHandle(); }
    bool Bind(const TextureHandle&) override { return true; }
    // The image is never looked at, so null will do. The handle equals what GetNullHandle()
    // returns, so a fake whose caller tells loaded textures from missing ones must override this
    // and Load().
    TextureHandle CreateFromImage(const CImage*, bool) override { return TextureHandle(); }
    TextureHandle Load(std::string, bool) override { return TextureHandle(); }
    void Delete(const TextureHandle&) override {}
    // Stays 0 however many textures were asked for, as nothing is tracked.
    int GetCount() override { return 0; }
    void LogStats(bool) override {}
    void SetWrap(const TextureHandle&, int, int) override {}
    void SetWrap(const TextureHandle&, int) override {}
};

// An 800 x 600 renderer with no sub-objects whose creation always succeeds.
class CNullGfx : public IGfxAPI {
public:
    IFrustum* GetFrustum() override { return nullptr; }
    // Not a CNullTextures: a fake for code that uses textures must override this and return a
    // manager it keeps itself. The other null getters need the same where their objects are used.
    ITextureManager* GetTextureManager() override { return nullptr; }
    IVertexArrays* GetVertexArrays() override { return nullptr; }
    ITexEnvMode* GetTexEnvMode() override { return nullptr; }
    void Clear() override {}
    void SwapBuffers() override {}
    void Activate() override {}
    void Deactivate() override {}
    // The window and the sizes are ignored, so GetWidth() and GetHeight() keep their values
    // whatever is passed here or to Resize().
    bool Create(HWND, int, int, int, int, int, bool) override { return true; }
    void Destroy() override {}
    void Begin(int) override {}
    void End() override {}
    void Normal3f(float, float, float) override {}
    void TexCoord2f(float, float) override {}
    void Vertex2i(int, int) override {}
    void Vertex2f(float, float) override {}
    void Vertex3f(float, float, float) override {}
    void Disable(int) override {}
    void Enable(int) override {}
    // Leaves both output arrays as they were, so a caller that reads them needs a fake that fills
    // them in.
    void GetPickRay(float, float, int, float[3], float[3]) override {}
    int GetHeight() override { return 600; }
    int GetWidth() override { return 800; }
    void LineWidth(float) override {}
    void PointSize(float) override {}
    void LookAt(const float[3], const float[3], const float[3]) override {}
    void LoadIdentity() override {}
    void MultMatrixf(const float[16]) override {}
    void MultMatrix(const float[16]) override {}
    // No depth is kept, so an unmatched push or pop goes unnoticed unless a fake counts them.
    void PopMatrix() override {}
    void PushMatrix() override {}
    // Does not delete the object, which stays with whoever made it.
    void Release() override {}
    void Rotatef(float, float, float, float) override {}
    void Translatef(float, float, float) override {}
    void SetBlendFunc(int, int) override {}
    void Color3f(float, float, float) override {}
    void Color4f(float, float, float, float) override {}
    void Begin2D() override {}
    void End2D() override {}
    void SetPolygonMode(int) override {}
    void SetActiveTexture(int) override {}
    void SetCullFace(int) override {}
    void SetFrontFace(int) override {}
    void Resize(int, int) override {}
    void ClearColor(float, float, float, float) override {}
};
