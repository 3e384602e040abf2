// The changed display where OpenGL offers no framebuffer objects: a real mode change of the
// window, which succeeds only for a mode the screen has.
#include "pixel_format.h"
#include "support/screen_shot.h"
#include "support/test_window.h"

#include "platform/wgl.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Before any context of the process: the driver then offers neither extension.
const bool kNoFrameObjects =
    setenv("MESA_EXTENSION_OVERRIDE", "-GL_ARB_framebuffer_object -GL_EXT_framebuffer_object", 1) ==
    0;

DEVMODEA Mode(int width, int height) {
    DEVMODEA mode{};
    mode.dmSize = sizeof(mode);
    mode.dmPelsWidth = (DWORD)width;
    mode.dmPelsHeight = (DWORD)height;
    mode.dmBitsPerPel = 16;
    // These flags say which members are filled in; the others stay zero and are not part of the
    // request.
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    return mode;
}

class DisplayFallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops the test if the variable could not be set, since the driver might then offer
        // framebuffer objects.
        ASSERT_TRUE(kNoFrameObjects);
        m_dc = GetDC(m_window.window);
        // The pixel format must be set before a context can be made. The context itself is left to
        // the test, which changes the mode first.
        ASSERT_TRUE(SetTestPixelFormat(m_dc));
    }
    void TearDown() override {
        if (m_rc) {
            wglMakeCurrent(nullptr, nullptr);
            wglDeleteContext(m_rc);
        }
        // Gives the desktop its own mode back even when a test stopped half-way, so the next one
        // starts from it.
        ChangeDisplaySettingsA(nullptr, 0);
    }

    TestWindow m_window{800, 600};
    HDC m_dc = nullptr;
    HGLRC m_rc = nullptr;
};

TEST_F(DisplayFallbackTest, ModeOfTheScreenIsARealModeChange) {
    DEVMODEA mode = Mode(1024, 768);
    ASSERT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    m_rc = wglCreateContext(m_dc);
    ASSERT_TRUE(wglMakeCurrent(m_dc, m_rc));
    const char* extensions = (const char*)glGetString(GL_EXTENSIONS);
    // Proves that the override took effect; the one substring covers both the ARB and the EXT
    // name.
    ASSERT_EQ(strstr(extensions, "framebuffer_object"), nullptr);

    TestWindow::Pump();
    RECT rect{};
    GetClientRect(m_window.window, &rect);
    EXPECT_EQ(rect.right, 1024);
    EXPECT_EQ(rect.bottom, 768);
    int width = 0;
    int height = 0;
    // The drawable is compared as well as the client area, because a scaled display can report the
    // mode's size to the program while its window has another.
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &width, &height);
    EXPECT_EQ(width, 1024) << "the window itself has the mode's size";
    EXPECT_EQ(height, 768);

    glViewport(0, 0, 1024, 768);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(SwapBuffers(m_dc));
    glFinish();
    ScreenShot screen;
    // This point lies outside the original 800 x 600 window, so blue here shows that the larger
    // window really reached the screen.
    EXPECT_EQ(screen.At(1020, 764), (Rgb{0, 0, 255}));

    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    TestWindow::Pump();
    GetClientRect(m_window.window, &rect);
    EXPECT_EQ(rect.right, 800);
    EXPECT_EQ(rect.bottom, 600);
}

TEST_F(DisplayFallbackTest, ModeTheScreenDoesNotHaveFails) {
    // No context is made here, so m_rc stays null and TearDown skips its release.
    DEVMODEA mode = Mode(700, 500);
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_FAILED);
    RECT rect{};
    GetClientRect(m_window.window, &rect);
    EXPECT_EQ(rect.right, 800);
    EXPECT_EQ(rect.bottom, 600);
}

} // namespace
