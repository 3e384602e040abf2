// The renderer object: display set-up over the window, projections, cached render switches and
// the pass-through drawing operations.
#pragma once

#include "frustum.h"
#include "gfx_interface.h"
#include "tex_env_mode.h"
#include "texture_manager.h"
#include "vertex_arrays.h"

#include "platform/wgl.h"

#include <cstdint>

// Implements the graphics interface over one window and owns the helpers for textures, frustum,
// vertex arrays and texture environment. The helpers kept as members share its m_context flag by
// address, while the texture manager is told of changes through SetContext. Create must succeed
// before drawing has an effect, and Release ends the object's life. It must stay where it was
// built, because the helpers point into it.
class CPrism : public IGfxAPI {
public:
    CPrism();
    ~CPrism() override;

    IFrustum* GetFrustum() override;
    ITextureManager* GetTextureManager() override;
    IVertexArrays* GetVertexArrays() override;
    ITexEnvMode* GetTexEnvMode() override;
    void Clear() override;
    void SwapBuffers() override;
    void Activate() override;
    void Deactivate() override;
    bool Create(HWND window, int width, int height, int colourBits, int depthBits, int stencilBits,
                bool windowed) override;
    void Destroy() override;
    void Begin(int mode) override;
    void End() override;
    void Normal3f(float x, float y, float z) override;
    void TexCoord2f(float s, float t) override;
    void Vertex2i(int x, int y) override;
    void Vertex2f(float x, float y) override;
    void Vertex3f(float x, float y, float z) override;
    void Disable(int capability) override;
    void Enable(int capability) override;
    void GetPickRay(float x, float y, int unused, float origin[3], float point[3]) override;
    int GetHeight() override;
    int GetWidth() override;
    void LineWidth(float width) override;
    void PointSize(float size) override;
    void LookAt(const float eye[3], const float centre[3], const float up[3]) override;
    void LoadIdentity() override;
    void MultMatrixf(const float m[16]) override;
    void MultMatrix(const float m[16]) override;
    void PopMatrix() override;
    void PushMatrix() override;
    void Release() override;
    void Rotatef(float angle, float x, float y, float z) override;
    void Translatef(float x, float y, float z) override;
    void SetBlendFunc(int source, int destination) override;
    void Color3f(float r, float g, float b) override;
    void Color4f(float r, float g, float b, float a) override;
    void Begin2D() override;
    void End2D() override;
    void SetPolygonMode(int mode) override;
    void SetActiveTexture(int unit) override;
    void SetCullFace(int face) override;
    void SetFrontFace(int winding) override;
    void Resize(int width, int height) override;
    void ClearColor(float r, float g, float b, float a) override;

private:
    bool Init_FullScreen(int colourBits, int width, int height);
    bool Init_PixelFormat(int colourBits, int depthBits, int stencilBits);
    // Also stores the three values, which End2D passes back in to restore the view.
    void SetPerspective(float fieldOfView, int width, int height, float nearPlane, float farPlane);
    // The cached switch of one of the four capabilities the renderer keeps, else null.
    bool* SwitchOf(int capability);
    // Logs the line, shows it in an "Error" box and gives false.
    bool Fail(const char* line);

    // Held from Create to Destroy and released against m_window, so the two must stay a pair.
    HDC m_deviceContext = nullptr;
    HGLRC m_renderContext = nullptr;
    // Starts true so that Activate, Deactivate and Destroy leave the display mode alone until a
    // full-screen Create.
    bool m_windowed = true;
    HWND m_window = nullptr;
    // Lets Activate and Deactivate act only on a real change, so repeated calls do not switch the
    // display mode again.
    bool m_active = false;
    int32_t m_colourBits = 0;
    int32_t m_depthBits = 0;
    int32_t m_stencilBits = 0;
    // Height and width change only in Resize, which refuses sizes of 0 or less; a 0 here means
    // that no size has been accepted yet.
    int32_t m_height = 0;
    int32_t m_width = 0;
    float m_fieldOfView = 45.0f;
    float m_nearPlane = 4.0f;
    float m_farPlane = 4096.0f;
    // This flag and the other three switches mirror OpenGL's own state. Create sets each to the
    // opposite of what it wants so that its first Enable or Disable goes through.
    bool m_blend = false;
    bool m_cullFace = false;
    bool m_depthTest = false;
    // True between Begin2D and the next SetPerspective, whether that comes from End2D or from
    // Resize.
    bool m_in2D = false;
    bool m_texture2D = false;
    int32_t m_blendSource = 0;
    int32_t m_blendDestination = 0;
    // The render context is current: no OpenGL call is made without it.
    bool m_context = false;
    // Owned and deleted by the destructor; null if its allocation failed.
    CTextureManager* m_textureManager = nullptr;
    CFrustum m_frustum;
    CVertexArrays m_vertexArrays;
    CTexEnvMode m_texEnvMode;
};
