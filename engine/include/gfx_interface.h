// The drawing interface of the whole system and its sub-objects. The renderer object comes from
// the renderer module's GetGfxAPI and is released only through IGfxAPI::Release; the sub-objects
// belong to it and live as long. Primitive modes, capabilities and blend factors are OpenGL's own
// numbers, passed through unchanged.
#pragma once

#include "image_interface.h"
#include "module_export.h"
#include "platform/win32.h"

#include <cstdint>
#include <string>

// The OpenGL values the engine and the game pass; the numbers are OpenGL's.
enum GfxValue {
    GFX_TRIANGLE_STRIP = 0x0005,
    GFX_QUADS = 0x0007,
    GFX_ZERO = 0,
    GFX_ONE = 1,
    GFX_SRC_ALPHA = 0x0302,
    GFX_ONE_MINUS_SRC_ALPHA = 0x0303,
    GFX_CULL_FACE = 0x0B44,
    GFX_DEPTH_TEST = 0x0B71,
    GFX_BLEND = 0x0BE2,
    GFX_TEXTURE_2D = 0x0DE1,
    GFX_CLAMP_TO_EDGE = 0x812F,
};

// A texture: its list index when made, and its serial number; uid 0 is no texture.
struct TextureHandle {
    int32_t index = 0;
    uint32_t uid = 0;

    bool operator==(const TextureHandle& other) const { return uid == other.uid; }
    bool operator!=(const TextureHandle& other) const { return uid != other.uid; }
};

// Textures are shared by name: two users of one name hold the same texture, and the first to
// delete it deletes it for both.
class ITextureManager {
public:
    // Logs the statistics with every name, then deletes every texture.
    virtual ~ITextureManager() = default;
    virtual TextureHandle GetNullHandle() = 0;
    virtual bool Bind(const TextureHandle& handle) = 0;
    // The pixel memory stays with the caller.
    virtual TextureHandle CreateFromImage(const CImage* image, bool mipmap) = 0;
    // By image name without extension; the null handle on failure.
    virtual TextureHandle Load(std::string name, bool mipmap) = 0;
    virtual void Delete(const TextureHandle& handle) = 0;
    virtual int GetCount() = 0;
    virtual void LogStats(bool listNames) = 0;
    virtual void SetWrap(const TextureHandle& handle, int wrapS, int wrapT) = 0;
    virtual void SetWrap(const TextureHandle& handle, int wrap) = 0;
};

class IFrustum {
public:
    virtual void Calculate() = 0;
    virtual bool PointInFrustum(float x, float y, float z) = 0;
    virtual bool SphereInFrustum(float x, float y, float z, float radius) = 0;
    virtual bool CubeInFrustum(float x, float y, float z, float size) = 0;
    virtual bool BoxInFrustum(float x1, float y1, float z1, float x2, float y2, float z2) = 0;

protected:
    ~IFrustum() = default;
};

class ITexEnvMode {
public:
    virtual ~ITexEnvMode() = default;
    virtual void SetCombineALPHA(int code) = 0;
    virtual void SetCombineRGB(int code) = 0;
    virtual void SetMode(int code) = 0;
    virtual void SetOperandAlpha(int argument, int code) = 0;
    virtual void SetScaleAlpha(float scale) = 0;
    virtual void SetSourceAlpha(int argument, int code) = 0;
    virtual void SetOperandRGB(int argument, int code) = 0;
    virtual void SetScaleRGB(float scale) = 0;
    virtual void SetSourceRGB(int argument, int code) = 0;
};

// Client-side arrays; the data stays with the caller and must stay valid until drawn.
class IVertexArrays {
public:
    virtual ~IVertexArrays() = default;
    virtual void DrawElements(int mode, int count, const uint32_t* indices) = 0;
    virtual void DrawArrays(int mode, int first, int count) = 0;
    virtual void Disable(int kind) = 0;
    virtual void Enable(int kind) = 0;
    virtual void SetPtr(int kind, int stride, const void* data) = 0;
    virtual void SetPtrInterleaved(int format, int stride, const void* data) = 0;
};

class IGfxAPI {
public:
    virtual ~IGfxAPI() = default;
    virtual IFrustum* GetFrustum() = 0;
    virtual ITextureManager* GetTextureManager() = 0;
    virtual IVertexArrays* GetVertexArrays() = 0;
    virtual ITexEnvMode* GetTexEnvMode() = 0;
    virtual bool BeginScene() { return true; }
    virtual void Clear() = 0;
    virtual void EndScene() {}
    virtual void SwapBuffers() = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual bool Create(HWND window, int width, int height, int colourBits, int depthBits,
                        int stencilBits, bool windowed) = 0;
    virtual void Destroy() = 0;
    virtual void Begin(int mode) = 0;
    virtual void End() = 0;
    virtual void Normal3f(float x, float y, float z) = 0;
    virtual void TexCoord2f(float s, float t) = 0;
    virtual void Vertex2i(int x, int y) = 0;
    virtual void Vertex2f(float x, float y) = 0;
    virtual void Vertex3f(float x, float y, float z) = 0;
    virtual void Disable(int capability) = 0;
    virtual void Enable(int capability) = 0;
    virtual void GetPickRay(float x, float y, int unused, float origin[3], float point[3]) = 0;
    virtual int GetHeight() = 0;
    virtual int GetWidth() = 0;
    virtual void LineWidth(float width) = 0;
    virtual void PointSize(float size) = 0;
    virtual void LookAt(const float eye[3], const float centre[3], const float up[3]) = 0;
    virtual void LoadIdentity() = 0;
    virtual void MultMatrixf(const float m[16]) = 0;
    virtual void MultMatrix(const float m[16]) = 0;
    virtual void PopMatrix() = 0;
    virtual void PushMatrix() = 0;
    // Destroy, then the object deletes itself.
    virtual void Release() = 0;
    virtual void Rotatef(float angle, float x, float y, float z) = 0;
    virtual void Translatef(float x, float y, float z) = 0;
    virtual void SetBlendFunc(int source, int destination) = 0;
    virtual void Color3f(float r, float g, float b) = 0;
    virtual void Color4f(float r, float g, float b, float a) = 0;
    // Pixels from the top left, y down.
    virtual void Begin2D() = 0;
    virtual void End2D() = 0;
    virtual void SetPolygonMode(int mode) = 0;
    virtual void SetActiveTexture(int unit) = 0;
    virtual void SetCullFace(int face) = 0;
    virtual void SetFrontFace(int winding) = 0;
    virtual void Resize(int width, int height) = 0;
    virtual void ClearColor(float r, float g, float b, float a) = 0;
};

class IEngine;

// The renderer module's entry point: a new renderer for the engine, which keeps it until it
// calls IGfxAPI::Release. Declared here so that the module's definition and the engine's lookup
// share one signature.
typedef IGfxAPI* GetGfxAPIProc(IEngine* engine);
typedef GetGfxAPIProc* GetGfxAPIFn;
MODULE_EXPORT GetGfxAPIProc GetGfxAPI;
