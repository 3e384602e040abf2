// The renderer object: display and pixel-format set-up, projections, cached switches and blend
// pair, pass-through drawing, pick ray and shutdown.
#include "prism.h"

#include "gl_dispatch.h"
#include "prism_globals.h"

#include <cstring>
#include <new>

namespace {

// Brings a window's OpenGL context up and down and passes drawing calls to it through g_gl. Create
// sets the display mode, pixel format and context in that order, then raises m_context; while that
// flag is false the drawing methods do nothing. The blend pair and four switches are cached so
// that a repeated request costs no OpenGL call, which holds only while they are changed through
// this object. Resize and End2D both end in SetPerspective, and GetPickRay depends on the near
// plane set there. Release runs Destroy and then frees the object.
void LogLine(const char* line) {
    if (g_log) {
        // The text goes in as an argument, not as the format, so a percent sign in it is printed
        // as it stands.
        g_log->Log("%s", line);
    }
}

} // namespace

// The helpers receive the address of m_context, not its value, so they see the flag change in
// Create and Destroy; a copied renderer would leave them watching the original. A failed
// allocation leaves the texture manager null, which is why Create and Destroy test it.
CPrism::CPrism()
    : m_textureManager(new (std::nothrow) CTextureManager), m_frustum(&m_context),
      m_vertexArrays(&m_context), m_texEnvMode(&m_context) {}

// Frees only the texture manager. The render and device contexts are given up in Destroy, which
// Release calls first.
CPrism::~CPrism() { delete m_textureManager; }

IFrustum* CPrism::GetFrustum() { return &m_frustum; }

ITextureManager* CPrism::GetTextureManager() { return m_textureManager; }

IVertexArrays* CPrism::GetVertexArrays() { return &m_vertexArrays; }

ITexEnvMode* CPrism::GetTexEnvMode() { return &m_texEnvMode; }

void CPrism::Clear() {
    if (m_context) {
        g_gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

void CPrism::SwapBuffers() {
    if (m_deviceContext) {
        g_gl.SwapBuffers(m_deviceContext);
    }
}

// Has work to do only after a Deactivate, since Create already leaves the renderer active. It sets
// the full-screen mode again from the stored colour depth and the size last accepted by Resize.
void CPrism::Activate() {
    if (m_active) {
        return;
    }
    LogLine("CPrism::Activate");
    m_active = true;
    if (!m_windowed) {
        Init_FullScreen(m_colourBits, m_width, m_height);
    }
}

void CPrism::Deactivate() {
    if (!m_active) {
        return;
    }
    LogLine("CPrism::Deactivate");
    m_active = false;
    if (!m_windowed) {
        // The desktop's own mode comes back while the game is in the background.
        g_gl.ChangeDisplaySettingsA(nullptr, 0);
    }
}

// Each step needs the one before: the device context comes from the window, the pixel format must
// be set before wglCreateContext, and the state calls at the end need a current context. A false
// return may leave the device context held; Destroy releases it.
bool CPrism::Create(HWND window, int width, int height, int colourBits, int depthBits,
                    int stencilBits, bool windowed) {
    if (!g_log) {
        MessageBoxA(window, "Log Device missing!", "CPrism::Create", MB_OK);
        return false;
    }
    g_log->Log("CPrism::Create - width=%d, height=%d, bpp=%d, depth=%d. stencil=%d", width, height,
               colourBits, depthBits, stencilBits);
    // Stored before the first step that can fail, because Fail uses m_window as the owner of its
    // box and Destroy reads m_windowed.
    m_windowed = windowed;
    m_window = window;
    m_colourBits = colourBits;
    m_depthBits = depthBits;
    m_stencilBits = stencilBits;
    if (windowed) {
        g_log->Log("CPrism::Create - Windowed mode");
    } else if (!Init_FullScreen(colourBits, width, height)) {
        return false;
    }
    m_deviceContext = g_gl.GetDC(window);
    if (!Init_PixelFormat(colourBits, depthBits, stencilBits)) {
        return false;
    }
    m_renderContext = g_gl.wglCreateContext(m_deviceContext);
    if (!m_renderContext) {
        return Fail("CPrism::Create - wglCreateContext FAILED");
    }
    if (!g_gl.wglMakeCurrent(m_deviceContext, m_renderContext)) {
        // The context never became current, so it is deleted here and its handle cleared, which
        // keeps Destroy from deleting it again.
        g_gl.wglDeleteContext(m_renderContext);
        m_renderContext = nullptr;
        return Fail("CPrism::Create - wglMakeCurrent FAILED");
    }
    // From here on the guarded methods reach OpenGL, so this must come before Resize, ClearColor
    // and the switches below.
    m_context = true;
    if (m_textureManager) {
        m_textureManager->SetContext(true);
    }
    // A new context has OpenGL's initial blend pair, which the stored one must not hide.
    m_blendSource = 0;
    m_blendDestination = 0;
    // Sets the viewport and the projection, and stores the size that Begin2D and GetPickRay use
    // later.
    Resize(width, height);
    ClearColor(0.5f, 0.5f, 0.5f, 0.0f);
    // Each switch is first cached as the opposite, so the call below reaches OpenGL.
    m_texture2D = false;
    Enable(GL_TEXTURE_2D);
    g_gl.glShadeModel(GL_SMOOTH);
    g_gl.glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    m_blend = true;
    Disable(GL_BLEND);
    g_gl.glClearDepth(1.0);
    g_gl.glDepthFunc(GL_LEQUAL);
    m_depthTest = false;
    Enable(GL_DEPTH_TEST);
    SetCullFace(1);
    SetFrontFace(0);
    m_cullFace = false;
    Enable(GL_CULL_FACE);
    m_active = true;
    return true;
}

// Undoes Create in reverse and may be called after a partial Create or twice, since each handle is
// tested and then cleared. GL_LIGHT0 and GL_LIGHTING are switched off directly because Disable
// ignores capabilities outside the cached four.
void CPrism::Destroy() {
    if (m_context) {
        g_gl.glDisable(GL_LIGHT0);
        g_gl.glDisable(GL_LIGHTING);
    }
    if (m_renderContext) {
        // The flag falls, and the texture manager is told, before the context goes, so nothing
        // later calls OpenGL without one.
        m_context = false;
        if (m_textureManager) {
            m_textureManager->SetContext(false);
        }
        // The context is released from the thread before it is deleted.
        g_gl.wglMakeCurrent(nullptr, nullptr);
        g_gl.wglDeleteContext(m_renderContext);
        m_renderContext = nullptr;
    }
    if (m_deviceContext) {
        g_gl.ReleaseDC(m_window, m_deviceContext);
        m_deviceContext = nullptr;
    }
    if (!m_windowed) {
        g_gl.ChangeDisplaySettingsA(nullptr, 0);
    }
}

void CPrism::Begin(int mode) {
    if (m_context) {
        g_gl.glBegin(mode);
    }
}

void CPrism::End() {
    if (m_context) {
        g_gl.glEnd();
    }
}

void CPrism::Normal3f(float x, float y, float z) {
    if (m_context) {
        g_gl.glNormal3f(x, y, z);
    }
}

void CPrism::TexCoord2f(float s, float t) {
    if (m_context) {
        g_gl.glTexCoord2f(s, t);
    }
}

void CPrism::Vertex2i(int x, int y) {
    if (m_context) {
        g_gl.glVertex2i(x, y);
    }
}

void CPrism::Vertex2f(float x, float y) {
    if (m_context) {
        g_gl.glVertex2f(x, y);
    }
}

void CPrism::Vertex3f(float x, float y, float z) {
    if (m_context) {
        g_gl.glVertex3f(x, y, z);
    }
}

// Gives the address of the cached flag so that Enable and Disable can both test and update it. A
// capability with no flag gives null, and both then do nothing.
bool* CPrism::SwitchOf(int capability) {
    switch (capability) {
    case GL_BLEND:
        return &m_blend;
    case GL_CULL_FACE:
        return &m_cullFace;
    case GL_DEPTH_TEST:
        return &m_depthTest;
    case GL_TEXTURE_2D:
        return &m_texture2D;
    default:
        return nullptr;
    }
}

// The cache changes only together with the OpenGL call. Without a context the request is dropped
// and the flag keeps its value.
void CPrism::Disable(int capability) {
    bool* on = SwitchOf(capability);
    if (on && *on && m_context) {
        g_gl.glDisable(capability);
        *on = false;
    }
}

void CPrism::Enable(int capability) {
    bool* on = SwitchOf(capability);
    if (on && !*on && m_context) {
        g_gl.glEnable(capability);
        *on = true;
    }
}

// Origin becomes the camera position and point the place on the near plane under window position
// (x, y), in the camera's coordinates. The modelview matrix must hold the camera's view at the
// time of the call. With no camera, no context, no area or a matrix that cannot be inverted, point
// equals origin, so the two give no direction.
void CPrism::GetPickRay(float x, float y, int, float origin[3], float point[3]) {
    ICamera* camera = g_cameraHolder ? g_cameraHolder->camera : nullptr;
    const float* eye = camera ? camera->GetPosition() : nullptr;
    for (int i = 0; i < 3; ++i) {
        origin[i] = eye ? eye[i] : 0.0f;
        point[i] = origin[i];
    }
    int halfWidth = m_width / 2;
    int halfHeight = m_height / 2;
    // Half sizes are tested rather than full ones because they are divisors below: a window one
    // pixel wide has a half width of 0.
    if (!eye || !m_context || halfWidth <= 0 || halfHeight <= 0) {
        return;
    }
    float m[16];
    g_gl.glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // The upper-left block, a(row, column) = m[4 column + row], inverted by cofactors.
    auto a = [&m](int row, int column) { return m[4 * column + row]; };
    float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    float c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
    float c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    float det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
    // A pure rotation has determinant 1; a value this near 0 means a flattened matrix, and
    // dividing by it would give useless numbers.
    if (det > -0.00001f && det < 0.00001f) {
        return;
    }
    float b[3][3];
    // The inverse is the transposed cofactor matrix over the determinant, so the cofactor of row
    // 0, column 1 lands in row 1, column 0.
    b[0][0] = c00 / det;
    b[1][0] = c01 / det;
    b[2][0] = c02 / det;
    b[0][1] = (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) / det;
    b[1][1] = (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) / det;
    b[2][1] = (a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)) / det;
    b[0][2] = (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) / det;
    b[1][2] = (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) / det;
    b[2][2] = (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) / det;
    float t[3];
    for (int row = 0; row < 3; ++row) {
        // Inverse translation: the view maps p to A p + m, so its inverse maps q to B q - B m.
        t[row] = -(b[row][0] * m[12] + b[row][1] * m[13] + b[row][2] * m[14]);
    }
    // Window y grows downwards and view y upwards, hence the subtraction from the height. In an
    // 800 by 600 window, (600, 150) gives iy = 600 - 150 - 300 = 150 and ix = 600 - 400 = 200.
    int iy = (int)(m_height - y - halfHeight);
    int ix = (int)(x - halfWidth);
    // The factor 2 is the near plane's half-height in SetPerspective and must change with it. For
    // the same point ny = 2 * 150 / 300 = 1 and nx = 2 * 1.333 * 200 / 400 = 1.333, halfway to the
    // top and right edges.
    float ny = 2.0f * iy / halfHeight;
    float nx = 2.0f * ((float)m_width / (float)m_height) * ix / halfWidth;
    // The view looks along negative z, so the near plane lies at -m_nearPlane.
    float v[3] = {nx, ny, -m_nearPlane};
    for (int row = 0; row < 3; ++row) {
        point[row] = b[row][0] * v[0] + b[row][1] * v[1] + b[row][2] * v[2] + t[row];
    }
    // The camera keeps z with the opposite sign.
    point[2] = -point[2];
}

int CPrism::GetHeight() { return m_height; }

int CPrism::GetWidth() { return m_width; }

void CPrism::LineWidth(float width) {
    if (m_context) {
        g_gl.glLineWidth(width);
    }
}

void CPrism::PointSize(float size) {
    if (m_context) {
        g_gl.glPointSize(size);
    }
}

// Multiplies onto the current matrix instead of replacing it, so a fresh view needs LoadIdentity
// first.
void CPrism::LookAt(const float eye[3], const float centre[3], const float up[3]) {
    if (m_context) {
        g_gl.gluLookAt(eye[0], eye[1], eye[2], centre[0], centre[1], centre[2], up[0], up[1],
                       up[2]);
    }
}

void CPrism::LoadIdentity() {
    if (m_context) {
        g_gl.glLoadIdentity();
    }
}

void CPrism::MultMatrixf(const float m[16]) {
    if (m_context) {
        g_gl.glMultMatrixf(m);
    }
}

void CPrism::MultMatrix(const float m[16]) { MultMatrixf(m); }

void CPrism::PopMatrix() {
    if (m_context) {
        g_gl.glPopMatrix();
    }
}

void CPrism::PushMatrix() {
    if (m_context) {
        g_gl.glPushMatrix();
    }
}

// The object must have come from new, as in GetGfxAPI. Destroy runs first so that the texture
// manager is told the context is gone before its destructor runs. Pointers from the Get methods
// are dead afterwards.
void CPrism::Release() {
    Destroy();
    delete this;
}

void CPrism::Rotatef(float angle, float x, float y, float z) {
    if (m_context) {
        g_gl.glRotatef(angle, x, y, z);
    }
}

void CPrism::Translatef(float x, float y, float z) {
    if (m_context) {
        g_gl.glTranslatef(x, y, z);
    }
}

// The pair is recorded only when it is also sent, so a request made without a context cannot hide
// a later one.
void CPrism::SetBlendFunc(int source, int destination) {
    if ((source != m_blendSource || destination != m_blendDestination) && m_context) {
        m_blendSource = source;
        m_blendDestination = destination;
        g_gl.glBlendFunc(source, destination);
    }
}

void CPrism::Color3f(float r, float g, float b) {
    if (m_context) {
        g_gl.glColor3f(r, g, b);
    }
}

void CPrism::Color4f(float r, float g, float b, float a) {
    if (m_context) {
        g_gl.glColor4f(r, g, b, a);
    }
}

// One unit becomes one pixel, with (0, 0) at the top left and y growing downwards. Both matrices
// are overwritten, not pushed, so the caller's modelview is lost. A second call before End2D does
// nothing.
void CPrism::Begin2D() {
    if (m_in2D || !m_context || m_width <= 0 || m_height <= 0) {
        return;
    }
    m_in2D = true;
    g_gl.glMatrixMode(GL_PROJECTION);
    g_gl.glLoadIdentity();
    g_gl.glOrtho(0.0, m_width, m_height, 0.0, -1.0, 1.0);
    g_gl.glMatrixMode(GL_MODELVIEW);
    g_gl.glLoadIdentity();
}

// Rebuilds the projection from the values SetPerspective stored. The modelview is left at
// identity, so the camera must be applied again before drawing in 3D.
void CPrism::End2D() {
    if (m_in2D) {
        SetPerspective(m_fieldOfView, m_width, m_height, m_nearPlane, m_farPlane);
    }
}

// Mode 0 fills polygons and 1 draws their edges; other values leave the current mode.
void CPrism::SetPolygonMode(int mode) {
    if (!m_context) {
        return;
    }
    if (mode == 0) {
        g_gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    } else if (mode == 1) {
        g_gl.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    }
}

void CPrism::SetActiveTexture(int) {}

void CPrism::SetCullFace(int face) {
    if (!m_context) {
        return;
    }
    if (face == 0) {
        g_gl.glCullFace(GL_FRONT);
    } else if (face == 1) {
        g_gl.glCullFace(GL_BACK);
    }
}

void CPrism::SetFrontFace(int winding) {
    if (!m_context) {
        return;
    }
    if (winding == 0) {
        g_gl.glFrontFace(GL_CCW);
    } else if (winding == 1) {
        g_gl.glFrontFace(GL_CW);
    }
}

// The size is stored even without a context, but the viewport and projection are then left alone.
// Each accepted call puts the planes back to 4 and 4096 and ends a running 2D section.
void CPrism::Resize(int width, int height) {
    // A minimised window reports no area; the last projection stays until a real one comes.
    if (width <= 0 || height <= 0) {
        return;
    }
    m_width = width;
    m_height = height;
    if (!m_context) {
        return;
    }
    g_gl.glViewport(0, 0, width, height);
    g_gl.glMatrixMode(GL_PROJECTION);
    g_gl.glLoadIdentity();
    SetPerspective(45.0f, width, height, 4.0f, 4096.0f);
}

void CPrism::ClearColor(float r, float g, float b, float a) {
    if (m_context) {
        g_gl.glClearColor(r, g, b, a);
    }
}

// Starts from the current mode and marks only colour depth and size as fields to change.
// CDS_FULLSCREEN makes the change temporary, so ChangeDisplaySettingsA with null brings the stored
// desktop mode back.
bool CPrism::Init_FullScreen(int colourBits, int width, int height) {
    LogLine("CPrism::Init_FullScreen");
    DEVMODEA mode;
    memset(&mode, 0, sizeof(mode));
    mode.dmSize = sizeof(mode);
    if (!g_gl.EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) {
        return Fail("CPrism::Init_FullScreen - EnumDisplaySettings FAILED");
    }
    mode.dmBitsPerPel = (DWORD)colourBits;
    mode.dmPelsWidth = (DWORD)width;
    mode.dmPelsHeight = (DWORD)height;
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    if (g_gl.ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) {
        return Fail("CPrism::Init_FullScreen ChangeDisplaySettings FAILED");
    }
    return true;
}

bool CPrism::Init_PixelFormat(int colourBits, int depthBits, int stencilBits) {
    PIXELFORMATDESCRIPTOR descriptor;
    memset(&descriptor, 0, sizeof(descriptor));
    descriptor.nSize = sizeof(descriptor);
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = (BYTE)colourBits;
    descriptor.cDepthBits = (BYTE)depthBits;
    descriptor.cStencilBits = (BYTE)stencilBits;
    descriptor.iLayerType = PFD_MAIN_PLANE;
    // The system picks the closest format it has, so the depth and stencil bits obtained can
    // differ from those requested.
    int format = g_gl.ChoosePixelFormat(m_deviceContext, &descriptor);
    if (format == 0) {
        return Fail("CPrism::Init_PixelFormat - ChoosePixelFormat FAILED");
    }
    if (!g_gl.SetPixelFormat(m_deviceContext, format, &descriptor)) {
        return Fail("CPrism::Init_PixelFormat - SetPixelFormat FAILED");
    }
    return true;
}

// Stores its arguments for End2D and GetPickRay and clears m_in2D, so any new perspective ends 2D
// drawing. It leaves the modelview current and at identity.
void CPrism::SetPerspective(float fieldOfView, int width, int height, float nearPlane,
                            float farPlane) {
    if (!m_context || width <= 0 || height <= 0) {
        return;
    }
    m_in2D = false;
    g_gl.glMatrixMode(GL_PROJECTION);
    g_gl.glLoadIdentity();
    m_fieldOfView = fieldOfView;
    m_nearPlane = nearPlane;
    m_farPlane = farPlane;
    // The near plane's half-height is fixed at 2; the field of view takes no part.
    double aspect = (double)width / (double)height;
    // At 800 by 600 the sides lie at -2.667 and 2.667. With the near plane at 4 the vertical angle
    // is 2 * atan(2 / 4), about 53 degrees; a nearer plane widens it.
    g_gl.glFrustum(-2.0 * aspect, 2.0 * aspect, -2.0, 2.0, nearPlane, farPlane);
    g_gl.glMatrixMode(GL_MODELVIEW);
    g_gl.glLoadIdentity();
}

// The box holds the caller until it is closed. The constant false lets a failing step log, report
// and return in one statement.
bool CPrism::Fail(const char* line) {
    LogLine(line);
    MessageBoxA(m_window, line, "Error", MB_OK);
    return false;
}
