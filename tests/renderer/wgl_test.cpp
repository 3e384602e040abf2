// The platform layer's device contexts, pixel formats and OpenGL contexts over a real window.
#include "support/screen_shot.h"
#include "support/test_window.h"

#include "platform/wgl.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Checks device contexts, pixel formats and OpenGL contexts against a live window. Request builds
// a descriptor that Choose or ChoosePixelFormat turns into a format number, where 1 is granted and
// 0 refused. SetPixelFormat must accept that number before wglCreateContext can succeed, and a new
// context is not current until wglMakeCurrent. WglTest gives each of its tests a fresh window,
// which matters because a window takes its pixel format once and would carry it into the next
// test.
PIXELFORMATDESCRIPTOR Request(int colour, int depth, int stencil) {
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = (BYTE)colour;
    pfd.cDepthBits = (BYTE)depth;
    pfd.cStencilBits = (BYTE)stencil;
    return pfd;
}

// The descriptor comes by value so that a temporary from Request has an address to pass on.
int Choose(HDC dc, PIXELFORMATDESCRIPTOR pfd) { return ChoosePixelFormat(dc, &pfd); }

// The -1 survives when OpenGL rejects the name, since a failed glGetIntegerv writes nothing.
int GetInt(GLenum name) {
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

// What the window's framebuffer really has, read from a context on it.
struct RealFormat {
    int red, green, blue, alpha, depth, stencil;
};

// Needs a pixel format already set on dc. It borrows a context just for the queries and leaves
// none current. A failed check here does not stop the function, because ASSERT macros cannot be
// used where a value is returned.
RealFormat ReadFormat(HDC dc) {
    HGLRC rc = wglCreateContext(dc);
    EXPECT_NE(rc, nullptr);
    EXPECT_TRUE(wglMakeCurrent(dc, rc));
    RealFormat f{GetInt(GL_RED_BITS),   GetInt(GL_GREEN_BITS), GetInt(GL_BLUE_BITS),
                 GetInt(GL_ALPHA_BITS), GetInt(GL_DEPTH_BITS), GetInt(GL_STENCIL_BITS)};
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(rc);
    return f;
}

class WglTest : public ::testing::Test {
protected:
    TestWindow m_window;
    // Initialised after m_window because members follow declaration order; swapped, GetDC would
    // read a window not yet created.
    HDC m_dc = GetDC(m_window.window);
};

TEST_F(WglTest, OneDeviceContextPerWindow) {
    ASSERT_NE(m_dc, nullptr);
    EXPECT_EQ(GetDC(m_window.window), m_dc);
    EXPECT_EQ(GetDC(nullptr), nullptr);
    EXPECT_EQ(ReleaseDC(m_window.window, m_dc), 1);
    EXPECT_EQ(ReleaseDC(nullptr, m_dc), 0);
    EXPECT_EQ(ReleaseDC(m_window.window, nullptr), 0);
    // Released, it is still the window's own.
    EXPECT_EQ(GetDC(m_window.window), m_dc);
}

TEST_F(WglTest, PixelFormatIsGrantedExactlyUpToTheWindowsFramebuffer) {
    ASSERT_EQ(Choose(m_dc, Request(16, 16, 0)), 1);
    ASSERT_TRUE(SetPixelFormat(m_dc, 1, nullptr));
    RealFormat real = ReadFormat(m_dc);
    // The table below counts on at least 24 colour bits; on a smaller framebuffer its 24-bit cases
    // would fail for the wrong reason.
    ASSERT_GE(real.red + real.green + real.blue, 24);
    ASSERT_GE(real.depth, 16);

    struct Case {
        const char* what;
        PIXELFORMATDESCRIPTOR pfd;
        int expected;
    };
    std::vector<Case> cases = {
        {"the renderer's default", Request(16, 16, 0), 1},
        {"a 24-bit desktop's", Request(24, 24, 0), 1},
        {"32-bit colour on an 8/8/8 display", Request(32, 16, 0), 1},
        {"the real depth and stencil", Request(24, real.depth, real.stencil), 1},
        {"one depth bit more", Request(16, real.depth + 1, 0), 0},
        {"one stencil bit more", Request(16, 16, real.stencil + 1), 0},
        {"more colour than any display", Request(64, 16, 0), 0},
    };
    // With 8 real alpha bits this asks for 9, with none it asks for 1, so it exceeds the
    // framebuffer either way.
    PIXELFORMATDESCRIPTOR alpha = Request(16, 16, 0);
    alpha.cAlphaBits = (BYTE)(real.alpha + 1);
    cases.push_back({"one alpha bit more", alpha, 0});
    PIXELFORMATDESCRIPTOR gdi = Request(16, 16, 0);
    gdi.dwFlags |= PFD_SUPPORT_GDI;
    cases.push_back({"GDI drawing", gdi, 0});
    PIXELFORMATDESCRIPTOR index = Request(16, 16, 0);
    index.iPixelType = PFD_TYPE_COLORINDEX;
    cases.push_back({"colour index", index, 0});
    PIXELFORMATDESCRIPTOR accum = Request(16, 16, 0);
    accum.cAccumBits = 255;
    cases.push_back({"an accumulation buffer", accum, 0});
    for (const Case& c : cases) {
        EXPECT_EQ(ChoosePixelFormat(m_dc, &c.pfd), c.expected) << c.what;
    }
    EXPECT_EQ(ChoosePixelFormat(nullptr, &cases[0].pfd), 0);
    EXPECT_EQ(ChoosePixelFormat(m_dc, nullptr), 0);
}

TEST_F(WglTest, PixelFormatIsSetOncePerWindow) {
    EXPECT_EQ(wglCreateContext(m_dc), nullptr) << "no context before the pixel format";
    // The refused number does not use up the window's one setting: the next call with 1 still
    // succeeds.
    EXPECT_FALSE(SetPixelFormat(m_dc, 2, nullptr));
    EXPECT_TRUE(SetPixelFormat(m_dc, 1, nullptr));
    EXPECT_FALSE(SetPixelFormat(m_dc, 1, nullptr));
    EXPECT_FALSE(SetPixelFormat(nullptr, 1, nullptr));
}

TEST_F(WglTest, ContextIsCurrentOnlyWhenMadeCurrent) {
    ASSERT_TRUE(SetPixelFormat(m_dc, Choose(m_dc, Request(16, 16, 0)), nullptr));
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr) << "choosing a format leaves no context";
    HGLRC rc = wglCreateContext(m_dc);
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr) << "a new context is not current";

    ASSERT_TRUE(wglMakeCurrent(m_dc, rc));
    ASSERT_NE(glGetString(GL_VERSION), nullptr);
    EXPECT_EQ(GetInt(GL_DRAW_BUFFER), GL_BACK) << "double-buffered";
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_FALSE(SwapBuffers(m_dc)) << "nothing current to swap";

    // A null device context releases only together with a null context; paired with a live one it
    // is an error.
    EXPECT_FALSE(wglMakeCurrent(nullptr, rc));
    EXPECT_TRUE(wglDeleteContext(rc));
    EXPECT_FALSE(wglDeleteContext(rc));
    EXPECT_FALSE(wglMakeCurrent(m_dc, rc)) << "a deleted context";
}

TEST_F(WglTest, ContextOfOneWindowIsNotMadeCurrentOnAnother) {
    TestWindow other(320, 200, "gfx-test-other");
    HDC otherDc = GetDC(other.window);
    // Both windows get a format, so the refusal below comes from the mismatch of windows and not
    // from a missing format.
    ASSERT_TRUE(SetPixelFormat(m_dc, 1, nullptr));
    ASSERT_TRUE(SetPixelFormat(otherDc, 1, nullptr));
    HGLRC rc = wglCreateContext(m_dc);
    ASSERT_NE(rc, nullptr);
    EXPECT_FALSE(wglMakeCurrent(otherDc, rc));
    EXPECT_TRUE(wglMakeCurrent(m_dc, rc));
    // rc is still current here, unlike in the test above, where it is released first.
    wglDeleteContext(rc);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr) << "deleting the current context leaves none";
}

TEST_F(WglTest, SwapBuffersShowsTheFrameInTheWindow) {
    ASSERT_TRUE(SetPixelFormat(m_dc, 1, nullptr));
    HGLRC rc = wglCreateContext(m_dc);
    ASSERT_TRUE(wglMakeCurrent(m_dc, rc));
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The scissor confines the second clear to a 100 by 100 corner and leaves the rest red, so the
    // picture also shows which way up it is.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 100, 100);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(SwapBuffers(m_dc));
    // Waits until the drawing has completed before the screen is read.
    glFinish();
    ScreenShot screen;
    ASSERT_TRUE(screen.Valid());
    EXPECT_EQ(screen.At(400, 300), (Rgb{255, 0, 0}));
    // OpenGL counts rows from the bottom: the blue corner is at the window's bottom left.
    EXPECT_EQ(screen.At(10, 590), (Rgb{0, 0, 255}));
    EXPECT_EQ(screen.At(10, 10), (Rgb{255, 0, 0}));
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(rc);
}

TEST(WglWindowTest, DeviceContextOfADestroyedWindowIsGone) {
    auto window = std::make_unique<TestWindow>();
    HDC dc = GetDC(window->window);
    ASSERT_NE(dc, nullptr);
    HWND gone = window->window;
    DestroyWindow(gone);
    EXPECT_EQ(GetDC(gone), nullptr);
    EXPECT_FALSE(SetPixelFormat(dc, 1, nullptr));
    EXPECT_EQ(ReleaseDC(gone, dc), 0);
    window->window = nullptr;
}

} // namespace
