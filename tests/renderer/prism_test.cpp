// The renderer object against a real OpenGL context: export, display set-up and its failures,
// the cached switches and blend pair, projections, pick ray, activation and shutdown.
#include "prism_fixture.h"

#include "platform/wgl.h"

#include <SDL.h>

#include <functional>

namespace {

// ---- Export and creation ------------------------------------------------------------------------

TEST(PrismExportTest, FetchesTheServicesInOrderAndMakesARenderer) {
    CRendererEngine engine;
    IGfxAPI* gfx = GetGfxAPI(&engine);
    ASSERT_NE(gfx, nullptr);
    // The whole list is compared, so a service fetched twice, left out or fetched in another order
    // fails the test.
    const std::vector<std::string> expected = {
        "GetFileSystemManager", "GetImageManager", "GetLog",
        "GetMemoryService",     "GetCameraHolder", "GetTimer"};
    EXPECT_EQ(engine.getters, expected);
    EXPECT_NE(gfx->GetTextureManager(), nullptr);
    EXPECT_NE(gfx->GetFrustum(), nullptr);
    EXPECT_NE(gfx->GetVertexArrays(), nullptr);
    EXPECT_NE(gfx->GetTexEnvMode(), nullptr);
    // The scene can begin although Create has not run, and the Release that follows must cope with
    // a renderer that never had a context.
    EXPECT_TRUE(gfx->BeginScene());
    gfx->Release();
    EXPECT_EQ(GetGfxAPI(nullptr), nullptr);
}

TEST_F(UncreatedPrismTest, WindowedCreateLogsAndSetsUpTheContext) {
    // Made before Create, so that the calls of the whole set-up are counted.
    GlSpy spy;
    ASSERT_TRUE(gfx->Create(window.window, 800, 600, 16, 16, 0, true));
    const std::vector<std::string> expected = {
        "CPrism::Create - width=800, height=600, bpp=16, depth=16. stencil=0",
        "CPrism::Create - Windowed mode"};
    // Comparing all lines, not just looking for these two, also proves that a successful Create
    // logs nothing more.
    EXPECT_EQ(engine.log.lines, expected);
    EXPECT_EQ(spy.Count("ChangeDisplaySettingsA"), 0);
    EXPECT_EQ(spy.Count("EnumDisplaySettingsA"), 0);
    ASSERT_NE(SDL_GL_GetCurrentContext(), nullptr);

    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(GetInt(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_EQ(GetInt(GL_FRONT_FACE), GL_CCW);
    EXPECT_EQ(GetInt(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_EQ(GetInt(GL_SHADE_MODEL), GL_SMOOTH);
    EXPECT_EQ(GetInt(GL_PERSPECTIVE_CORRECTION_HINT), GL_NICEST);
    EXPECT_EQ(GetFloats(GL_DEPTH_CLEAR_VALUE, 1), std::vector<float>{1.0f});
    EXPECT_EQ(GetFloats(GL_COLOR_CLEAR_VALUE, 4), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.0f}));
    EXPECT_EQ(GetFloats(GL_VIEWPORT, 4), (std::vector<float>{0, 0, 800, 600}));
    EXPECT_EQ(gfx->GetWidth(), 800);
    EXPECT_EQ(gfx->GetHeight(), 600);
    EXPECT_EQ(GetInt(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_TRUE(Near(GetFloats(GL_MODELVIEW_MATRIX, 16), Identity(), 1e-6f));

    gfx->Clear();
    unsigned char pixel[4] = {};
    glReadPixels(400, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // Half of 255 is 127.5, so the driver may store 127 or 128; a tolerance of 1 accepts both.
    EXPECT_NEAR(pixel[0], 128, 1);
    EXPECT_NEAR(pixel[1], 128, 1);
    EXPECT_NEAR(pixel[2], 128, 1);
    EXPECT_TRUE(boxes.Lines().empty());

    // Drops the calls made by Create, so the counts below belong to Destroy alone. TearDown still
    // calls Release afterwards, so Release has to work on a display that is already shut.
    spy.Forget();
    gfx->Destroy();
    EXPECT_EQ(spy.Count("ChangeDisplaySettingsA"), 0) << "a windowed display is never changed";
    EXPECT_EQ(spy.CountExactly(spy::Call("wglMakeCurrent", nullptr, nullptr)), 1);
    EXPECT_EQ(spy.Count("wglDeleteContext"), 1);
    EXPECT_EQ(spy.Count("ReleaseDC"), 1);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
}

TEST_F(UncreatedPrismTest, CreateWithoutALogShowsTheBoxAndChangesNothing) {
    GlSpy spy;
    // Cleared after SetUp has called GetGfxAPI, so the renderer itself exists and just the log is
    // missing when Create starts.
    g_log = nullptr;
    // Full screen is asked for on purpose: the empty spy below then shows that the missing log is
    // noticed before the display mode is touched.
    EXPECT_FALSE(gfx->Create(window.window, 800, 600, 16, 16, 0, false));
    EXPECT_EQ(boxes.Lines(),
              std::vector<std::string>{Box("CPrism::Create", "Log Device missing!")});
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(spy.None()) << spy.Calls().front();
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
}

// One entry of the table made to fail, and the line and box that must follow.
struct CreateFailure {
    // Also used as the test's name suffix, so it may hold letters, digits and underscores but no
    // spaces.
    const char* what;
    // False for the two display-mode failures, because a windowed Create never makes those calls
    // and would not meet the failure.
    bool windowed;
    std::function<void()> inject;
    const char* line;
};

// GoogleTest finds this by its name and signature; without it a failing case would be printed as
// raw bytes.
void PrintTo(const CreateFailure& c, std::ostream* out) { *out << c.what; }

class PrismCreateFailureTest : public UncreatedPrismTest,
                               public ::testing::WithParamInterface<CreateFailure> {};

TEST_P(PrismCreateFailureTest, FailsWithTheLineAndTheErrorBox) {
    const CreateFailure& c = GetParam();
    GlSpy spy;
    // Run after the spy is made and before Create, so that Create is the first to meet the failing
    // entry.
    c.inject();
    EXPECT_FALSE(gfx->Create(window.window, 800, 600, 16, 16, 0, c.windowed));
    // Being last and counted once, the line shows that Create stopped there: no later step logged
    // anything and no caller up the chain logged the same failure again.
    EXPECT_EQ(engine.log.lines.back(), c.line);
    EXPECT_EQ(engine.log.Count(c.line), 1);
    // The box carries the same text as the log line, under the caption Error. A second box would
    // make the lists differ.
    EXPECT_EQ(boxes.Lines(), std::vector<std::string>{Box("Error", c.line)});
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr) << "no success without a context";
    // Nothing was drawn or set up after the failure.
    EXPECT_EQ(spy.Count("glViewport"), 0);
    EXPECT_EQ(spy.Count("glEnable"), 0);
}

// Each case makes one entry report failure and leaves the others alone, so the steps before it
// still run for real. The lambda at the end names each test after its entry, which makes a single
// failing step easy to run by itself.
INSTANTIATE_TEST_SUITE_P(
    Steps, PrismCreateFailureTest,
    ::testing::Values(
        CreateFailure{"EnumDisplaySettings", false,
                      [] {
                          g_gl.EnumDisplaySettingsA = [](LPCSTR, DWORD, DEVMODEA*) -> BOOL {
                              return FALSE;
                          };
                      },
                      "CPrism::Init_FullScreen - EnumDisplaySettings FAILED"},
        CreateFailure{"ChangeDisplaySettings", false,
                      [] {
                          g_gl.ChangeDisplaySettingsA = [](DEVMODEA*, DWORD) -> LONG {
                              return DISP_CHANGE_FAILED;
                          };
                      },
                      "CPrism::Init_FullScreen ChangeDisplaySettings FAILED"},
        CreateFailure{
            "ChoosePixelFormat", true,
            [] { g_gl.ChoosePixelFormat = [](HDC, const PIXELFORMATDESCRIPTOR*) { return 0; }; },
            "CPrism::Init_PixelFormat - ChoosePixelFormat FAILED"},
        CreateFailure{"SetPixelFormat", true,
                      [] {
                          g_gl.SetPixelFormat = [](HDC, int, const PIXELFORMATDESCRIPTOR*) -> BOOL {
                              return FALSE;
                          };
                      },
                      "CPrism::Init_PixelFormat - SetPixelFormat FAILED"},
        CreateFailure{"wglCreateContext", true,
                      [] { g_gl.wglCreateContext = [](HDC) -> HGLRC { return nullptr; }; },
                      "CPrism::Create - wglCreateContext FAILED"},
        CreateFailure{"wglMakeCurrent", true,
                      [] { g_gl.wglMakeCurrent = [](HDC, HGLRC) -> BOOL { return FALSE; }; },
                      "CPrism::Create - wglMakeCurrent FAILED"}),
    [](const ::testing::TestParamInfo<CreateFailure>& info) { return info.param.what; });

TEST_F(PrismTest, SecondCreateOnTheSameWindowFailsAtItsPixelFormat) {
    IGfxAPI* second = GetGfxAPI(&engine);
    // A window's pixel format can be set once. SetUp has already done that for this window through
    // the first renderer, so the second one gets past choosing a format and fails at setting it.
    EXPECT_FALSE(second->Create(window.window, 800, 600, 16, 16, 0, true));
    EXPECT_EQ(engine.log.lines.back(), "CPrism::Init_PixelFormat - SetPixelFormat FAILED");
    // TearDown knows just the renderer in gfx, so this one has to be released here.
    second->Release();
}

TEST_F(UncreatedPrismTest, PixelFormatAsksForWhatTheCallerGave) {
    // Static, because the lambda below captures nothing and can still write to it.
    static PIXELFORMATDESCRIPTOR s_asked;
    GlSpy spy;
    g_gl.ChoosePixelFormat = [](HDC, const PIXELFORMATDESCRIPTOR* pfd) {
        s_asked = *pfd;
        // Zero means that no format was found, so Create fails right after the request has been
        // copied and the test does not depend on the driver offering a 24-bit format.
        return 0;
    };
    // Colour, depth and stencil get three different values, 24, 16 and 8, so that arguments passed
    // in the wrong order would show.
    EXPECT_FALSE(gfx->Create(window.window, 800, 600, 24, 16, 8, true));
    EXPECT_EQ(s_asked.nSize, 40);
    EXPECT_EQ(s_asked.nVersion, 1);
    // The sum of PFD_DOUBLEBUFFER (0x01), PFD_DRAW_TO_WINDOW (0x04) and PFD_SUPPORT_OPENGL (0x20).
    EXPECT_EQ(s_asked.dwFlags, 0x25u);
    EXPECT_EQ(s_asked.iPixelType, PFD_TYPE_RGBA);
    EXPECT_EQ(s_asked.cColorBits, 24);
    EXPECT_EQ(s_asked.cDepthBits, 16);
    EXPECT_EQ(s_asked.cStencilBits, 8);
    EXPECT_EQ(s_asked.cAlphaBits, 0);
    EXPECT_EQ(s_asked.cAccumBits, 0);
    EXPECT_EQ(s_asked.iLayerType, PFD_MAIN_PLANE);
    EXPECT_EQ(engine.log.lines.front(),
              "CPrism::Create - width=800, height=600, bpp=24, depth=16. stencil=8");
}

// ---- Full screen, activation -------------------------------------------------------------------

// The display calls as the renderer makes them, with the mode it asks for.
struct DisplayCalls {
    // One shared object, since the captureless lambda put into the table has no other way to reach
    // the test's records. It outlives each test, so WatchDisplayCalls must empty it first.
    static DisplayCalls& Get() {
        static DisplayCalls calls;
        return calls;
    }
    std::vector<DEVMODEA> modes;
    // Runs parallel to modes: flags[i] came with modes[i]. Calls without a mode are in neither.
    std::vector<DWORD> flags;
    // Counts the calls with a null mode, which is how Windows is told to go back to the desktop's
    // own settings.
    int restores = 0;
};

void WatchDisplayCalls() {
    DisplayCalls::Get() = DisplayCalls();
    g_gl.ChangeDisplaySettingsA = [](DEVMODEA* mode, DWORD flags) {
        if (mode) {
            DisplayCalls::Get().modes.push_back(*mode);
            DisplayCalls::Get().flags.push_back(flags);
        } else {
            ++DisplayCalls::Get().restores;
        }
        // The call is passed on after being recorded, so the mode really changes and the test can
        // check the size of the window afterwards.
        return GlSpy::Real().ChangeDisplaySettingsA(mode, flags);
    };
}

TEST_F(UncreatedPrismTest, FullScreenAsksForExactlyItsSizeAndDepthAndGivesItBack) {
    GlSpy spy;
    WatchDisplayCalls();
    DEVMODEA desktop{};
    // Read before Create changes the mode, since the refresh rate is compared with the desktop's
    // further down.
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &desktop));
    ASSERT_TRUE(gfx->Create(window.window, 640, 480, 16, 16, 0, false));
    EXPECT_EQ(engine.log.lines,
              (std::vector<std::string>{"CPrism::Create - width=640, height=480, bpp=16, depth=16. "
                                        "stencil=0",
                                        "CPrism::Init_FullScreen"}));
    DisplayCalls& calls = DisplayCalls::Get();
    // Must stop the test on failure, because the next line takes the first element.
    ASSERT_EQ(calls.modes.size(), 1u);
    // This refers into the vector. The Activate below adds a second mode, which may move the
    // elements, so mode must not be read after that point.
    const DEVMODEA& mode = calls.modes[0];
    EXPECT_EQ(calls.flags[0], (DWORD)CDS_FULLSCREEN);
    // Just these three fields are marked as set, so the display is asked for a size and a depth
    // and for nothing else, although the structure also holds the refresh rate.
    EXPECT_EQ(mode.dmFields, (DWORD)(DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT));
    EXPECT_EQ(mode.dmBitsPerPel, 16u);
    EXPECT_EQ(mode.dmPelsWidth, 640u);
    EXPECT_EQ(mode.dmPelsHeight, 480u);
    EXPECT_EQ(mode.dmDisplayFrequency, desktop.dmDisplayFrequency) << "the rest stays as read";
    EXPECT_EQ(GetFloats(GL_VIEWPORT, 4), (std::vector<float>{0, 0, 640, 480}));
    RECT rect{};
    GetClientRect(window.window, &rect);
    // A client rectangle starts at (0, 0), so right and bottom are its size. The window was made
    // 800x600, so Create has resized it.
    EXPECT_EQ(rect.right, 640);
    EXPECT_EQ(rect.bottom, 480);

    gfx->Deactivate();
    // The second call must find the renderer inactive already and do nothing, or the log line and
    // the restore would each be counted twice.
    gfx->Deactivate();
    EXPECT_EQ(engine.log.Count("CPrism::Deactivate"), 1);
    EXPECT_EQ(calls.restores, 1) << "the desktop comes back in the background";
    gfx->Activate();
    gfx->Activate();
    EXPECT_EQ(engine.log.Count("CPrism::Activate"), 1);
    // Once from Create and once from the first Activate, which sets full screen up again; the
    // second Activate adds neither a line nor a mode.
    EXPECT_EQ(engine.log.Count("CPrism::Init_FullScreen"), 2);
    EXPECT_EQ(calls.modes.size(), 2u);

    gfx->Destroy();
    // One restore came from the first Deactivate and one from Destroy, which also gives the window
    // its 800x600 back.
    EXPECT_EQ(calls.restores, 2);
    GetClientRect(window.window, &rect);
    EXPECT_EQ(rect.right, 800);
    EXPECT_EQ(rect.bottom, 600);
}

TEST_F(PrismTest, WindowedActivationLogsOnceAndLeavesTheDisplayAlone) {
    GlSpy spy;
    gfx->Activate();
    EXPECT_EQ(engine.log.Count("CPrism::Activate"), 0) << "already active after Create";
    gfx->Deactivate();
    // The repeated call must add no line. Of the five calls in this test, just the first
    // Deactivate and the last Activate change the state.
    gfx->Deactivate();
    gfx->Activate();
    EXPECT_EQ(engine.log.Count("CPrism::Deactivate"), 1);
    EXPECT_EQ(engine.log.Count("CPrism::Activate"), 1);
    EXPECT_EQ(spy.Count("ChangeDisplaySettingsA"), 0);
    EXPECT_EQ(spy.Count("EnumDisplaySettingsA"), 0);
}

// ---- Cached switches and blend pair ------------------------------------------------------------

class PrismSwitchTest : public PrismTest, public ::testing::WithParamInterface<int> {};

TEST_P(PrismSwitchTest, ReachesOpenGLOnlyOnAChangeAndAgreesWithIt) {
    const int capability = GetParam();
    GlSpy spy;
    // Holds repeats and changes in both directions. A capability that starts off, as GL_BLEND
    // does, changes at 5 of the 7 steps; one that starts on changes at 4, because the first 1 is
    // then a repeat.
    const int steps[] = {1, 1, 0, 0, 1, 0, 1};
    // Read from OpenGL, as the capabilities do not all start in the same state after Create.
    bool on = glIsEnabled(capability);
    int changes = 0;
    for (int step : steps) {
        if (step) {
            gfx->Enable(capability);
        } else {
            gfx->Disable(capability);
        }
        changes += on != (step == 1);
        on = step == 1;
        // Checked on the repeats too: a skipped call is right only if OpenGL is already in the
        // state that was asked for.
        EXPECT_EQ(glIsEnabled(capability) == GL_TRUE, on);
    }
    // The sum is enough, since the state check in the loop would catch an enable sent in place of
    // a disable.
    EXPECT_EQ(spy.Count("glEnable") + spy.Count("glDisable"), changes);
}

INSTANTIATE_TEST_SUITE_P(Capabilities, PrismSwitchTest,
                         ::testing::Values(GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_TEXTURE_2D));

TEST_F(PrismTest, OtherCapabilitiesNeverReachOpenGL) {
    GlSpy spy;
    // Real OpenGL capabilities outside the four cached ones, then 0 and -1, which name no
    // capability. Enabling, disabling and enabling again gives a change at some point whatever
    // state was assumed at the start.
    for (int capability : {GL_LIGHTING, GL_FOG, GL_SCISSOR_TEST, GL_ALPHA_TEST, 0, -1}) {
        gfx->Enable(capability);
        gfx->Disable(capability);
        gfx->Enable(capability);
    }
    EXPECT_TRUE(spy.None()) << spy.Calls().front();
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(PrismTest, BlendPairReachesOpenGLOnlyWhenItChanges) {
    GlSpy spy;
    gfx->SetBlendFunc(0, 0);
    EXPECT_EQ(spy.Count("glBlendFunc"), 0) << "the stored pair starts at (0, 0)";
    struct Step {
        int source, destination;
        bool reaches;
    };
    // The steps change both factors, neither, the destination, the source, the destination and
    // again neither. A check that compared just one of the two factors would therefore miss a
    // change here.
    const Step steps[] = {
        {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, true},
        {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false},
        {GL_SRC_ALPHA, GL_ONE, true},
        {GL_ONE, GL_ONE, true},
        {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, true},
        {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, false},
    };
    for (const Step& s : steps) {
        // Emptied at each step, so the count is 0 or 1 for that step alone.
        spy.Forget();
        gfx->SetBlendFunc(s.source, s.destination);
        EXPECT_EQ(spy.Count("glBlendFunc"), s.reaches ? 1 : 0) << s.source << ", " << s.destination;
        // Read back after skipped calls as well, to show that the stored pair and OpenGL agree.
        EXPECT_EQ(GetInt(GL_BLEND_SRC), s.source);
        EXPECT_EQ(GetInt(GL_BLEND_DST), s.destination);
    }
}

// ---- Projections -------------------------------------------------------------------------------

TEST_F(PrismTest, PerspectiveHasANearPlaneOfHalfHeightTwo) {
    GlSpy spy;
    gfx->Resize(800, 600);
    // The half width is the half height times the aspect ratio: 2.0 * 800 / 600 = 2.6667. The
    // multiplication by 2.0 has to come first, as 800 / 600 in integers would be 1.
    EXPECT_EQ(spy.CountExactly(spy::Call("glFrustum", -2.0 * 800 / 600, 2.0 * 800 / 600, -2.0, 2.0,
                                         4.0, 4096.0)),
              1);
    EXPECT_TRUE(Near(GetFloats(GL_PROJECTION_MATRIX, 16),
                     FrustumMatrix(-2.6667, 2.6667, -2, 2, 4, 4096), 1e-4f));
    EXPECT_EQ(GetFloats(GL_VIEWPORT, 4), (std::vector<float>{0, 0, 800, 600}));
    EXPECT_EQ(GetInt(GL_MATRIX_MODE), GL_MODELVIEW);

    // The half height stays 2 and the aspect ratio is 2, so the half width becomes 4. A wider
    // window shows more at the sides and does not stretch the picture.
    gfx->Resize(1000, 500);
    EXPECT_TRUE(
        Near(GetFloats(GL_PROJECTION_MATRIX, 16), FrustumMatrix(-4, 4, -2, 2, 4, 4096), 1e-4f));
    EXPECT_EQ(gfx->GetWidth(), 1000);
    EXPECT_EQ(gfx->GetHeight(), 500);
}

TEST_F(PrismTest, PixelProjectionIsSetOnceUntilTheNextResize) {
    GlSpy spy;
    // Leaves an offset in the model view, so that finding the identity after Begin2D proves a
    // reset.
    gfx->Translatef(5.0f, 0.0f, 0.0f);
    gfx->Begin2D();
    // Bottom is 600 and top is 0, so y grows downwards and one unit is one pixel, with (0, 0) at
    // the top left.
    EXPECT_TRUE(
        Near(GetFloats(GL_PROJECTION_MATRIX, 16), OrthoMatrix(0, 800, 600, 0, -1, 1), 1e-6f));
    EXPECT_TRUE(Near(GetFloats(GL_MODELVIEW_MATRIX, 16), Identity(), 1e-6f))
        << "reset on the switch into 2D";
    gfx->Translatef(7.0f, 0.0f, 0.0f);
    gfx->Begin2D();
    EXPECT_EQ(spy.Count("glOrtho"), 1);
    // Element 12 is the x offset of a column-major matrix. The 7 is still there because the second
    // Begin2D finds 2D already set and sends nothing.
    EXPECT_FLOAT_EQ(GetFloats(GL_MODELVIEW_MATRIX, 16)[12], 7.0f) << "not reset again";

    // Resize has to end 2D as well, or the next Begin2D would be skipped and keep the projection
    // of the old 800x600 area.
    gfx->Resize(640, 480);
    gfx->Begin2D();
    EXPECT_EQ(spy.Count("glOrtho"), 2);
    EXPECT_TRUE(
        Near(GetFloats(GL_PROJECTION_MATRIX, 16), OrthoMatrix(0, 640, 480, 0, -1, 1), 1e-6f));
}

TEST_F(PrismTest, End2DGoesBackToTheStoredPerspectiveOnlyFrom2D) {
    GlSpy spy;
    // Create leaves the perspective in place, so there is nothing to go back from.
    gfx->End2D();
    EXPECT_TRUE(spy.None()) << "not in 2D";
    gfx->Begin2D();
    gfx->End2D();
    EXPECT_TRUE(Near(GetFloats(GL_PROJECTION_MATRIX, 16),
                     FrustumMatrix(-2.6667, 2.6667, -2, 2, 4, 4096), 1e-4f));
    // A second glOrtho is sent only if End2D has cleared the 2D state; otherwise this call would
    // be skipped and the perspective would stay in force.
    gfx->Begin2D();
    EXPECT_EQ(spy.Count("glOrtho"), 2) << "End2D left 2D";
}

TEST_F(PrismTest, AreaWithoutSizeKeepsTheLastProjection) {
    gfx->Begin2D();
    const std::vector<float> projection = GetFloats(GL_PROJECTION_MATRIX, 16);
    GlSpy spy;
    // Zero and negative values are tried on either side, so that both the width and the height
    // must be checked. A height of zero could not give an aspect ratio.
    const std::pair<int, int> sizes[] = {{800, 0}, {0, 600}, {0, 0}, {-5, 10}, {10, -5}};
    for (const auto& size : sizes) {
        gfx->Resize(size.first, size.second);
        EXPECT_TRUE(spy.None()) << size.first << " x " << size.second;
        // The refused size must not be stored either, because later projections are worked out
        // from the stored one.
        EXPECT_EQ(gfx->GetWidth(), 800);
        EXPECT_EQ(gfx->GetHeight(), 600);
    }
    gfx->Begin2D();
    EXPECT_EQ(GetFloats(GL_PROJECTION_MATRIX, 16), projection);
    EXPECT_EQ(GetFloats(GL_VIEWPORT, 4), (std::vector<float>{0, 0, 800, 600}));
    // OpenGL reports an error for a viewport of negative size, so a clean state confirms that none
    // was sent.
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

    // A refused size must not block the next good one.
    gfx->Resize(400, 300);
    EXPECT_EQ(GetFloats(GL_VIEWPORT, 4), (std::vector<float>{0, 0, 400, 300}));
}

// ---- Face, polygon and pass-through operations -------------------------------------------------

TEST_F(PrismTest, FaceAndPolygonCodesOutsideTheirTablesDoNothing) {
    GlSpy spy;
    gfx->SetCullFace(2);
    gfx->SetCullFace(-1);
    gfx->SetFrontFace(-1);
    gfx->SetFrontFace(2);
    gfx->SetPolygonMode(5);
    gfx->SetPolygonMode(-1);
    // Selecting another texture unit is expected to send nothing to OpenGL, even though 1 is not
    // an odd value for it.
    gfx->SetActiveTexture(1);
    EXPECT_TRUE(spy.None()) << spy.Calls().front();

    struct Case {
        std::function<void()> set;
        GLenum state;
        int expected;
    };
    // Each pair begins with the value that differs from the state after Create, so the first call
    // has to change something; the second puts the usual state back.
    const Case cases[] = {
        {[&] { gfx->SetCullFace(0); }, GL_CULL_FACE_MODE, GL_FRONT},
        {[&] { gfx->SetCullFace(1); }, GL_CULL_FACE_MODE, GL_BACK},
        {[&] { gfx->SetFrontFace(1); }, GL_FRONT_FACE, GL_CW},
        {[&] { gfx->SetFrontFace(0); }, GL_FRONT_FACE, GL_CCW},
        {[&] { gfx->SetPolygonMode(1); }, GL_POLYGON_MODE, GL_LINE},
        {[&] { gfx->SetPolygonMode(0); }, GL_POLYGON_MODE, GL_FILL},
    };
    for (const Case& c : cases) {
        c.set();
        // GL_POLYGON_MODE returns one value for front faces and one for back faces; GetInt has
        // room for both and compares the first.
        EXPECT_EQ(GetInt(c.state), c.expected);
    }
}

TEST_F(PrismTest, PassThroughsHandTheirArgumentsToOpenGL) {
    GlSpy spy;
    gfx->LineWidth(3.0f);
    EXPECT_EQ(GetFloats(GL_LINE_WIDTH, 1)[0], 3.0f);
    gfx->PointSize(5.0f);
    EXPECT_EQ(GetFloats(GL_POINT_SIZE, 1)[0], 5.0f);
    gfx->Color4f(0.25f, 0.5f, 0.75f, 1.0f);
    EXPECT_EQ(GetFloats(GL_CURRENT_COLOR, 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    gfx->Color3f(1.0f, 0.0f, 0.5f);
    // glColor3f sets alpha to 1 by itself, which is why four values are expected from three
    // arguments.
    EXPECT_EQ(GetFloats(GL_CURRENT_COLOR, 4), (std::vector<float>{1.0f, 0.0f, 0.5f, 1.0f}));
    gfx->Normal3f(0.0f, 1.0f, 0.0f);
    EXPECT_EQ(GetFloats(GL_CURRENT_NORMAL, 3), (std::vector<float>{0.0f, 1.0f, 0.0f}));
    gfx->ClearColor(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_TRUE(Near(GetFloats(GL_COLOR_CLEAR_VALUE, 4), {0.1f, 0.2f, 0.3f, 0.4f}, 1e-6f));

    gfx->LoadIdentity();
    // Saves the identity, which the PopMatrix below must bring back after all the changes in
    // between.
    gfx->PushMatrix();
    gfx->Translatef(1.0f, 2.0f, 3.0f);
    gfx->Rotatef(90.0f, 0.0f, 0.0f, 1.0f);
    std::vector<float> m = GetFloats(GL_MODELVIEW_MATRIX, 16);
    // A quarter turn about z sends x to (0, 1) and y to (-1, 0). The offset stays (1, 2, 3)
    // because the move was made before the turn.
    EXPECT_TRUE(Near({m[0], m[1], m[4], m[5], m[12], m[13], m[14]}, {0, 1, -1, 0, 1, 2, 3}, 1e-6f));
    const float scale[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    gfx->LoadIdentity();
    gfx->MultMatrixf(scale);
    gfx->MultMatrix(scale);
    // Two doublings, one through each method, give 2 * 2 = 4; the count further down shows that
    // both end in glMultMatrixf.
    EXPECT_FLOAT_EQ(GetFloats(GL_MODELVIEW_MATRIX, 16)[0], 4.0f);
    gfx->PopMatrix();
    EXPECT_TRUE(Near(GetFloats(GL_MODELVIEW_MATRIX, 16), Identity(), 1e-6f));
    EXPECT_EQ(spy.Count("glMultMatrixf"), 2);

    const float eye[3] = {0, 0, 10}, centre[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    gfx->LookAt(eye, centre, up);
    // The view is built on the identity that PopMatrix restored. An eye at z = 10 looking at the
    // origin moves the scene back by 10, which element 14 holds.
    EXPECT_FLOAT_EQ(GetFloats(GL_MODELVIEW_MATRIX, 16)[14], -10.0f);
    EXPECT_EQ(
        spy.CountExactly(spy::Call("gluLookAt", 0.0, 0.0, 10.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0)), 1);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// ---- Pick ray ----------------------------------------------------------------------------------

struct PickCase {
    const char* what;
    float x, y;
    // Sixteen values, column by column, loaded as they are.
    std::vector<float> modelView;
    // The expected point. For the view scaled by 2, the top left corner (-2.6667, 2) is halved to
    // (-1.3333, 1).
    std::vector<float> point;
};

void PrintTo(const PickCase& c, std::ostream* out) { *out << c.what; }

class PrismPickRayTest : public PrismTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PrismPickRayTest, GivesTheEyeAndThePointOnTheNearPlane) {
    const PickCase& c = GetParam();
    CStillCamera camera;
    // The three values differ from each other and from the points of the ordinary cases, so the
    // eye cannot be mistaken for a computed point.
    camera.position[0] = 1.0f;
    camera.position[1] = 2.0f;
    camera.position[2] = 3.0f;
    engine.cameraHolder.camera = &camera;
    glMatrixMode(GL_MODELVIEW);
    // Loaded straight into OpenGL, past the renderer, so the expected points come out only if the
    // matrix in force there is the one used.
    glLoadMatrixf(c.modelView.data());
    // Filled with -1, so that an output left unwritten would show.
    float origin[3] = {-1, -1, -1};
    float point[3] = {-1, -1, -1};
    gfx->GetPickRay(c.x, c.y, 0, origin, point);
    EXPECT_EQ(std::vector<float>(origin, origin + 3), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(Near(std::vector<float>(point, point + 3), c.point, 1e-5f)) << c.what;
    // The camera lives on this function's stack, while the engine is still used when TearDown
    // releases the renderer.
    engine.cameraHolder.camera = nullptr;
}

std::vector<float> Translation(float x, float y, float z) {
    std::vector<float> m = Identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

std::vector<float> Scaled(float s) {
    std::vector<float> m = Identity();
    m[0] = m[5] = m[10] = s;
    return m;
}

// Fractions are cut off after y is turned to count from the bottom: 401.7 becomes 401, and 600 -
// 298.5 = 301.5 becomes 301, so the point is one pixel right of and above the centre. For the
// moved view, the near-plane point (0, 0, -4) taken back by (10, 20, 30) is (-10, -20, -34), and z
// is expected with its sign turned, as 34. A scale of 0.001 counts as singular just as 0 does, and
// the point is then the eye.
INSTANTIATE_TEST_SUITE_P(
    Positions, PrismPickRayTest,
    ::testing::Values(PickCase{"centre", 400, 300, Identity(), {0, 0, 4}},
                      PickCase{"top left", 0, 0, Identity(), {-2.0f * 800 / 600, 2, 4}},
                      PickCase{"bottom right", 800, 600, Identity(), {2.0f * 800 / 600, -2, 4}},
                      PickCase{"fractions truncate",
                               401.7f,
                               298.5f,
                               Identity(),
                               {2.0f * 800 / 600 / 400, 2.0f / 300, 4}},
                      PickCase{"moved view", 400, 300, Translation(10, 20, 30), {-10, -20, 34}},
                      PickCase{"scaled view", 0, 0, Scaled(2), {-1.0f * 800 / 600, 1, 2}},
                      PickCase{"singular view", 100, 100, Scaled(0.001f), {1, 2, 3}},
                      PickCase{"flat view", 100, 100, Scaled(0), {1, 2, 3}}),
    [](const ::testing::TestParamInfo<PickCase>& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            // GoogleTest does not accept spaces in a name, so "top left" becomes "top_left". The
            // cast keeps isalnum away from negative values, for which it is undefined.
            c = isalnum((unsigned char)c) ? c : '_';
        }
        return name;
    });

TEST_F(PrismTest, PickRayWithoutACameraGivesTheOriginTwice) {
    float origin[3] = {-1, -1, -1};
    float point[3] = {-1, -1, -1};
    // No camera has been set in the engine, so both outputs must be overwritten with zeros, not
    // left at -1.
    gfx->GetPickRay(10, 10, 0, origin, point);
    EXPECT_EQ(std::vector<float>(origin, origin + 3), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(std::vector<float>(point, point + 3), (std::vector<float>{0, 0, 0}));
}

TEST_F(UncreatedPrismTest, PickRayWithoutAnAreaGivesThePointAtTheEye) {
    CStillCamera camera;
    camera.position[0] = 4.0f;
    camera.position[1] = 5.0f;
    camera.position[2] = 6.0f;
    engine.cameraHolder.camera = &camera;
    float origin[3] = {};
    float point[3] = {};
    // Before Create there is no area to place the pixel in, so no point on the near plane can be
    // worked out. The eye still comes from the camera, and the point falls back to it.
    gfx->GetPickRay(10, 10, 0, origin, point);
    EXPECT_EQ(std::vector<float>(point, point + 3), (std::vector<float>{4, 5, 6}));
    engine.cameraHolder.camera = nullptr;
}

// ---- Without a context -------------------------------------------------------------------------

// Every operation that could reach OpenGL, called where no context of the renderer is current.
void CallEverything(IGfxAPI* gfx) {
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float v[3] = {0, 0, 1};
    float out[3];
    gfx->Clear();
    gfx->Begin(GL_QUADS);
    gfx->Normal3f(0, 0, 1);
    gfx->TexCoord2f(0, 0);
    gfx->Vertex2i(1, 1);
    gfx->Vertex2f(1, 1);
    gfx->Vertex3f(1, 1, 1);
    gfx->End();
    gfx->Enable(GL_BLEND);
    gfx->Disable(GL_TEXTURE_2D);
    // Both results go into the same array, as nobody reads them here.
    gfx->GetPickRay(1, 1, 0, out, out);
    gfx->LineWidth(2);
    gfx->PointSize(2);
    gfx->LookAt(v, m, v);
    gfx->LoadIdentity();
    gfx->MultMatrixf(m);
    gfx->MultMatrix(m);
    gfx->PushMatrix();
    gfx->PopMatrix();
    gfx->Rotatef(1, 0, 0, 1);
    gfx->Translatef(1, 1, 1);
    gfx->SetBlendFunc(GL_ONE, GL_ONE);
    gfx->Color3f(1, 1, 1);
    gfx->Color4f(1, 1, 1, 1);
    gfx->Begin2D();
    gfx->End2D();
    gfx->SetPolygonMode(1);
    gfx->SetCullFace(0);
    gfx->SetFrontFace(1);
    // A usable size, so if nothing is sent it is for lack of a context and not because the size
    // was refused.
    gfx->Resize(320, 200);
    gfx->ClearColor(1, 1, 1, 1);
    gfx->SwapBuffers();
    // The helper objects handed out by the renderer must hold back in the same way, so they are
    // called here too.
    gfx->GetFrustum()->Calculate();
    gfx->GetTexEnvMode()->SetMode(2);
    gfx->GetTexEnvMode()->SetScaleRGB(2);
    gfx->GetVertexArrays()->Enable(0);
    gfx->GetVertexArrays()->DrawArrays(GL_QUADS, 0, 0);
    ITextureManager* textures = gfx->GetTextureManager();
    TextureHandle handle;
    // A handle that no Load in these tests has given out, so the calls below also meet an unknown
    // texture.
    handle.uid = 99;
    textures->Bind(handle);
    textures->SetWrap(handle, GL_REPEAT);
    textures->Delete(handle);
}

TEST_F(UncreatedPrismTest, NothingReachesOpenGLBeforeCreate) {
    GlSpy spy;
    CallEverything(gfx);
    EXPECT_TRUE(spy.None()) << spy.Calls().front();
    engine.images.pictures["paket1"] = Picture{};
    // Loading still goes as far as fetching the picture, but without a context it returns the
    // handle 0 for no texture.
    EXPECT_EQ(gfx->GetTextureManager()->Load("paket1", false).uid, 0u);
    EXPECT_EQ(engine.memory.live, 0) << "the pixels are freed";
    EXPECT_TRUE(spy.None()) << spy.Calls().front();
    // Starts the count again for Release, which must not switch off lights in a context that was
    // never made.
    spy.Forget();
    gfx->Release();
    // Keeps TearDown from releasing the renderer a second time.
    gfx = nullptr;
    EXPECT_EQ(spy.Count("glDisable"), 0);
}

TEST_F(PrismTest, NothingReachesOpenGLAfterDestroy) {
    engine.images.pictures["paket1"] = Picture{};
    engine.images.pictures["paket2"] = Picture{};
    ITextureManager* textures = gfx->GetTextureManager();
    textures->Load("paket1", false);
    textures->Load("paket2", true);
    gfx->Destroy();
    // Made after Destroy, so the calls that shut the display down are not counted.
    GlSpy spy;
    CallEverything(gfx);
    EXPECT_TRUE(spy.None()) << spy.Calls().front();

    engine.log.lines.clear();
    gfx->Release();
    gfx = nullptr;
    EXPECT_EQ(spy.Count("glDeleteTextures"), 0) << "the textures went with the context";
    EXPECT_EQ(spy.Count("glDisable"), 0);
    // Destroy keeps the list of textures, so Release can still report them: two of 16 each make
    // 32, in the order they were loaded.
    const std::vector<std::string> expected = {"Antal texturer 2, gfx mem in use 32", "paket1",
                                               "paket2"};
    EXPECT_EQ(engine.log.lines, expected);
}

TEST_F(PrismTest, ReleaseShutsTheDisplayAndListsTheTextures) {
    engine.images.pictures["paket1"] = Picture{};
    gfx->GetTextureManager()->Load("paket1", false);
    GlSpy spy;
    // Leaves out the lines from Create and Load, so the comparison below covers Release alone.
    engine.log.lines.clear();
    gfx->Release();
    gfx = nullptr;
    // Sent here because the context still exists; after an earlier Destroy, Release sends neither
    // of the two.
    EXPECT_EQ(spy.CountExactly(spy::Call("glDisable", GL_LIGHT0)), 1);
    EXPECT_EQ(spy.CountExactly(spy::Call("glDisable", GL_LIGHTING)), 1);
    EXPECT_EQ(spy.CountExactly(spy::Call("wglMakeCurrent", nullptr, nullptr)), 1);
    EXPECT_EQ(spy.Count("wglDeleteContext"), 1);
    EXPECT_EQ(spy.Count("ReleaseDC"), 1);
    EXPECT_EQ(spy.Count("ChangeDisplaySettingsA"), 0);
    EXPECT_EQ(engine.log.lines,
              (std::vector<std::string>{"Antal texturer 1, gfx mem in use 16", "paket1"}));
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
}

} // namespace
