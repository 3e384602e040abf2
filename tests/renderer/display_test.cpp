// The platform layer's display modes on a 1024 x 768 screen: the desktop's mode, and a changed
// display whose frames are scaled onto a window that covers the desktop.
#include "pixel_format.h"
#include "support/screen_shot.h"
#include "support/test_window.h"

#include "platform/wgl.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// The landing rectangles in the Scaling list are worked out for this screen size and must change
// with it.
const int kDesktopWidth = 1024;
const int kDesktopHeight = 768;

DEVMODEA Mode(int width, int height, int bits = 16) {
    DEVMODEA mode{};
    mode.dmSize = sizeof(mode);
    mode.dmPelsWidth = (DWORD)width;
    mode.dmPelsHeight = (DWORD)height;
    mode.dmBitsPerPel = (DWORD)bits;
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    return mode;
}

// Takes the mode by value so that a temporary can be passed, while the call itself needs a pointer
// to a modifiable one.
LONG Change(DEVMODEA mode) { return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN); }

int GetInt(GLenum name) {
    // OpenGL leaves the variable alone when a query fails, so -1 then comes back and not a stray
    // value.
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

RECT ClientRect(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

// A window with a context on it, made in the renderer's order: the display may be changed
// before the context exists.
class DisplayTest : public ::testing::Test {
protected:
    // Not part of SetUp, so that each test decides whether the display changes before or after the
    // context exists.
    void MakeContext() {
        m_dc = GetDC(m_window.window);
        ASSERT_TRUE(SetTestPixelFormat(m_dc));
        m_rc = wglCreateContext(m_dc);
        ASSERT_NE(m_rc, nullptr);
        ASSERT_TRUE(wglMakeCurrent(m_dc, m_rc));
    }
    void TearDown() override {
        // Some tests never make a context. The current one is released before it is deleted, and
        // the display is restored last.
        if (m_rc) {
            wglMakeCurrent(nullptr, nullptr);
            wglDeleteContext(m_rc);
        }
        ChangeDisplaySettingsA(nullptr, 0);
    }

    // Fills the frame with red, its top-left quarter with green, and shows it.
    void DrawAndSwap(int width, int height) {
        glViewport(0, 0, width, height);
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        // OpenGL counts rows from the bottom, so the top half starts at height / 2. For 800 x 600
        // the green box is 400 x 300 at (0, 300); the subtraction gives an odd height's spare row
        // to it.
        glScissor(0, height / 2, width / 2, height - height / 2);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Left on, the test would confine the next call's red clear to the green quarter.
        glDisable(GL_SCISSOR_TEST);
        ASSERT_TRUE(SwapBuffers(m_dc));
        // Waits for the drawing to finish, so that a screen shot taken afterwards does not catch
        // an older picture.
        glFinish();
        TestWindow::Pump();
    }

    TestWindow m_window{800, 600};
    HDC m_dc = nullptr;
    HGLRC m_rc = nullptr;
};

TEST_F(DisplayTest, CurrentSettingsAreTheDesktops) {
    DEVMODEA mode{};
    mode.dmSize = sizeof(mode);
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode));
    EXPECT_EQ(mode.dmPelsWidth, (DWORD)kDesktopWidth);
    EXPECT_EQ(mode.dmPelsHeight, (DWORD)kDesktopHeight);
    EXPECT_EQ(mode.dmBitsPerPel, 32u) << "a 24-bit X screen keeps 32 bits a pixel";
    EXPECT_EQ(mode.dmFields & (DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT),
              (DWORD)(DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT));

    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, 0, &mode)) << "modes are not listed";
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, nullptr));

    ASSERT_EQ(Change(Mode(800, 600)), DISP_CHANGE_SUCCESSFUL);
    DEVMODEA changed{};
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &changed));
    EXPECT_EQ(changed.dmPelsWidth, (DWORD)kDesktopWidth) << "the desktop's mode never changes";
    EXPECT_EQ(changed.dmPelsHeight, (DWORD)kDesktopHeight);
}

struct Scaling {
    int width, height;
    // Where the frame lands on the 1024 x 768 screen.
    int left, top, right, bottom;
};

// GoogleTest finds this by its argument's namespace and names the failing mode with it, where it
// would otherwise print raw bytes.
void PrintTo(const Scaling& s, std::ostream* out) { *out << s.width << "x" << s.height; }

class DisplayScalingTest : public DisplayTest, public ::testing::WithParamInterface<Scaling> {};

TEST_P(DisplayScalingTest, FrameIsScaledOntoTheDesktopWithItsAspectKept) {
    const Scaling s = GetParam();
    // Dropped before the change, so the loop below sees only sizes sent from then on.
    SizeMessages().clear();
    // The renderer changes the display before it has a context.
    ASSERT_EQ(Change(Mode(s.width, s.height)), DISP_CHANGE_SUCCESSFUL);
    MakeContext();
    EXPECT_NE(GetInt(GL_FRAMEBUFFER_BINDING), 0) << "drawing goes to the offscreen frame";
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);

    // The program is told the mode's size, although the window checked further down covers all
    // 1024 x 768 pixels.
    RECT rect = ClientRect(m_window.window);
    EXPECT_EQ(rect.right - rect.left, s.width);
    EXPECT_EQ(rect.bottom - rect.top, s.height);
    DrawAndSwap(s.width, s.height);
    for (const auto& size : SizeMessages()) {
        EXPECT_EQ(size, std::make_pair(s.width, s.height)) << "every size the program sees";
    }
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &windowWidth, &windowHeight);
    EXPECT_EQ(windowWidth, kDesktopWidth) << "the window covers the desktop";
    EXPECT_EQ(windowHeight, kDesktopHeight);

    ScreenShot screen;
    ASSERT_TRUE(screen.Valid());
    // Written before the pixel checks, so a failing run leaves its picture behind.
    screen.Save(std::string(TEST_BINARY_DIR) + "/display_" + std::to_string(s.width) + "x" +
                std::to_string(s.height) + ".ppm");
    const Rgb black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0};
    // The frame's middle is where green meets red. For 1000 x 500 it is (512, 384), and the points
    // 4 pixels to either side must differ.
    int midX = (s.left + s.right) / 2;
    int midY = (s.top + s.bottom) / 2;
    // A few pixels in from each edge, clear of the linear filter's blend.
    EXPECT_EQ(screen.At(s.left + 3, s.top + 3), green);
    // The right and bottom edges are exclusive, so with right at 1024 this is column 1020, three
    // in from the last one, just as left + 3 is from the first.
    EXPECT_EQ(screen.At(s.right - 4, s.top + 3), red);
    EXPECT_EQ(screen.At(s.left + 3, s.bottom - 4), red);
    EXPECT_EQ(screen.At(s.right - 4, s.bottom - 4), red);
    EXPECT_EQ(screen.At(midX - 4, midY - 4), green);
    EXPECT_EQ(screen.At(midX + 4, midY + 4), red);
    // Bars appear only where the shapes differ. With left at 256, column 255 is the last of the
    // left bar, and column 1023 lies in the right one.
    if (s.left > 0) {
        EXPECT_EQ(screen.At(s.left - 1, midY), black);
        EXPECT_EQ(screen.At(0, midY), black);
        EXPECT_EQ(screen.At(kDesktopWidth - 1, midY), black);
    }
    if (s.top > 0) {
        EXPECT_EQ(screen.At(midX, s.top - 1), black);
        EXPECT_EQ(screen.At(midX, 0), black);
        EXPECT_EQ(screen.At(midX, kDesktopHeight - 1), black);
    }
}

// The smaller of the two ratios sets the scale. For 1000 x 500 they are 1.024 and 1.536, so the
// frame becomes 1024 x 512 and leaves (768 - 512) / 2 = 128 rows above and below. 512 x 768 keeps
// its size with 256 columns on each side.
INSTANTIATE_TEST_SUITE_P(
    Modes, DisplayScalingTest,
    ::testing::Values(Scaling{800, 600, 0, 0, 1024, 768}, Scaling{640, 480, 0, 0, 1024, 768},
                      Scaling{1000, 500, 0, 128, 1024, 640}, Scaling{512, 768, 256, 0, 768, 768},
                      Scaling{1024, 768, 0, 0, 1024, 768}),
    [](const ::testing::TestParamInfo<Scaling>& info) {
        // Test names may hold only letters, digits and underscores, so the size is joined with an
        // x.
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

TEST_F(DisplayTest, ChangingBackGivesTheWindowItsOwnSizeAndFramebuffer) {
    // Here the context comes first, the reverse of the scaling test, so the change must act on one
    // already current.
    MakeContext();
    ASSERT_EQ(Change(Mode(640, 480)), DISP_CHANGE_SUCCESSFUL);
    EXPECT_NE(GetInt(GL_FRAMEBUFFER_BINDING), 0) << "a current context gets its frame at once";
    DrawAndSwap(640, 480);

    SizeMessages().clear();
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    // Zero is the window's own framebuffer, so drawing no longer goes offscreen.
    EXPECT_EQ(GetInt(GL_FRAMEBUFFER_BINDING), 0);
    TestWindow::Pump();
    RECT rect = ClientRect(m_window.window);
    EXPECT_EQ(rect.right - rect.left, 800);
    EXPECT_EQ(rect.bottom - rect.top, 600);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    ASSERT_FALSE(SizeMessages().empty()) << "the program is told the window's size";
    // Only the last size counts; others may come before it on the way back.
    EXPECT_EQ(SizeMessages().back(), std::make_pair(800, 600));

    // Unscaled again: red fills the window at the top-left corner of the screen.
    DrawAndSwap(800, 600);
    ScreenShot screen;
    EXPECT_EQ(screen.At(10, 10), (Rgb{0, 255, 0}));
    EXPECT_EQ(screen.At(790, 590), (Rgb{255, 0, 0}));

    // And once more: the display changes as often as the program is activated.
    ASSERT_EQ(Change(Mode(800, 600)), DISP_CHANGE_SUCCESSFUL);
    EXPECT_NE(GetInt(GL_FRAMEBUFFER_BINDING), 0);
}

TEST_F(DisplayTest, ContextMadeCurrentAgainFindsItsFrame) {
    ASSERT_EQ(Change(Mode(800, 600)), DISP_CHANGE_SUCCESSFUL);
    MakeContext();
    // Kept to compare by name: after the context is released and made current, and again after a
    // swap, the very same frame must be bound.
    GLint frame = GetInt(GL_FRAMEBUFFER_BINDING);
    ASSERT_NE(frame, 0);
    wglMakeCurrent(nullptr, nullptr);
    ASSERT_TRUE(wglMakeCurrent(m_dc, m_rc));
    EXPECT_EQ(GetInt(GL_FRAMEBUFFER_BINDING), frame);
    // The program binds nothing itself; after a swap its frame is bound again.
    DrawAndSwap(800, 600);
    EXPECT_EQ(GetInt(GL_FRAMEBUFFER_BINDING), frame);
}

TEST_F(DisplayTest, UnusableRequestsFailAndChangeNothing) {
    struct Case {
        const char* what;
        DEVMODEA mode;
        DWORD flags;
    };
    // Each case spoils one thing in a request that otherwise succeeds: 800 x 600 at 16 bits with
    // CDS_FULLSCREEN is accepted in the tests above. The oversized width is 1048576.
    const Case cases[] = {
        {"8-bit colour", Mode(800, 600, 8), CDS_FULLSCREEN},
        {"no width", Mode(0, 600), CDS_FULLSCREEN},
        {"no height", Mode(800, 0), CDS_FULLSCREEN},
        {"larger than any frame", Mode(1 << 20, 600), CDS_FULLSCREEN},
        {"a change of the desktop itself", Mode(800, 600), 0},
    };
    for (const Case& c : cases) {
        DEVMODEA mode = c.mode;
        EXPECT_EQ(ChangeDisplaySettingsA(&mode, c.flags), DISP_CHANGE_FAILED) << c.what;
        // Read after every case, so a refused request that still resized the window is pinned to
        // its own entry.
        RECT rect = ClientRect(m_window.window);
        EXPECT_EQ(rect.right, 800) << c.what;
        EXPECT_EQ(rect.bottom, 600) << c.what;
    }
}

} // namespace
