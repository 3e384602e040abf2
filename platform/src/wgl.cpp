// Device contexts, pixel formats, OpenGL contexts and buffer swaps over SDL2's OpenGL support,
// with the offscreen frame that a changed display draws into and its scaled presentation.
#include "wgl_internal.h"

#include "platform_internal.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace platform {
namespace {

// The few OpenGL entry points the layer itself needs, looked up through SDL so that the layer
// does not link OpenGL (decltype names the 1.1 ones' types without using them).
struct LayerGl {
    // Set once the basic entry points, down to flush, have all been found. The framebuffer ones
    // below are judged separately by LoadFrameEntryPoints.
    bool loaded = false;
    decltype(&::glGetIntegerv) getIntegerv = nullptr;
    decltype(&::glGetString) getString = nullptr;
    decltype(&::glGetBooleanv) getBooleanv = nullptr;
    decltype(&::glPushAttrib) pushAttrib = nullptr;
    decltype(&::glPopAttrib) popAttrib = nullptr;
    decltype(&::glDisable) disable = nullptr;
    decltype(&::glColorMask) colorMask = nullptr;
    decltype(&::glClearColor) clearColor = nullptr;
    decltype(&::glClear) clear = nullptr;
    decltype(&::glFlush) flush = nullptr;
    // These hold either the core or the EXT functions, so the code that calls them need not know
    // which extension was found.
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
};

// One table serves all windows and contexts of the process.
LayerGl g_layerGl;

// Leaves null in the pointer when SDL knows no such function. A non-null result does not prove
// support, as some drivers hand out addresses for functions they do not offer.
template <typename T> void Lookup(T* out, const char* name) {
    *out = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
}

// Called by ProbeFormat while its probe context is current. An incomplete table leaves loaded
// false, so the next probe looks everything up again.
void LoadBasics() {
    if (g_layerGl.loaded) {
        return;
    }
    Lookup(&g_layerGl.getIntegerv, "glGetIntegerv");
    Lookup(&g_layerGl.getString, "glGetString");
    Lookup(&g_layerGl.getBooleanv, "glGetBooleanv");
    Lookup(&g_layerGl.pushAttrib, "glPushAttrib");
    Lookup(&g_layerGl.popAttrib, "glPopAttrib");
    Lookup(&g_layerGl.disable, "glDisable");
    Lookup(&g_layerGl.colorMask, "glColorMask");
    Lookup(&g_layerGl.clearColor, "glClearColor");
    Lookup(&g_layerGl.clear, "glClear");
    Lookup(&g_layerGl.flush, "glFlush");
    g_layerGl.loaded = g_layerGl.getIntegerv && g_layerGl.getString && g_layerGl.getBooleanv &&
                       g_layerGl.pushAttrib && g_layerGl.popAttrib && g_layerGl.disable &&
                       g_layerGl.colorMask && g_layerGl.clearColor && g_layerGl.clear &&
                       g_layerGl.flush;
}

// The core names where the framebuffer-object extension of the ARB is offered, else the EXT
// ones; false when either is incomplete.
bool LoadFrameEntryPoints(bool arb) {
    const char* suffix = arb ? "" : "EXT";
    auto name = [suffix](const char* base) {
        // Each call overwrites this one buffer, so a name must be used before the next is built,
        // as each Lookup below does. With the suffix, "glGenFramebuffers" becomes
        // "glGenFramebuffersEXT".
        static char buffer[64];
        SDL_snprintf(buffer, sizeof(buffer), "%s%s", base, suffix);
        return buffer;
    };
    Lookup(&g_layerGl.genFramebuffers, name("glGenFramebuffers"));
    Lookup(&g_layerGl.deleteFramebuffers, name("glDeleteFramebuffers"));
    Lookup(&g_layerGl.bindFramebuffer, name("glBindFramebuffer"));
    Lookup(&g_layerGl.genRenderbuffers, name("glGenRenderbuffers"));
    Lookup(&g_layerGl.deleteRenderbuffers, name("glDeleteRenderbuffers"));
    Lookup(&g_layerGl.bindRenderbuffer, name("glBindRenderbuffer"));
    Lookup(&g_layerGl.renderbufferStorage, name("glRenderbufferStorage"));
    Lookup(&g_layerGl.framebufferRenderbuffer, name("glFramebufferRenderbuffer"));
    Lookup(&g_layerGl.checkFramebufferStatus, name("glCheckFramebufferStatus"));
    Lookup(&g_layerGl.blitFramebuffer, name("glBlitFramebuffer"));
    return g_layerGl.genFramebuffers && g_layerGl.deleteFramebuffers && g_layerGl.bindFramebuffer &&
           g_layerGl.genRenderbuffers && g_layerGl.deleteRenderbuffers &&
           g_layerGl.bindRenderbuffer && g_layerGl.renderbufferStorage &&
           g_layerGl.framebufferRenderbuffer && g_layerGl.checkFramebufferStatus &&
           g_layerGl.blitFramebuffer;
}

// Matches whole words of the space-separated list, since one extension's name can be the start of
// another's: "GL_EXT_texture" is also found inside "GL_EXT_texture3D", where the character after
// it is '3' and the search goes on. A null list has no extensions.
bool HasExtension(const char* list, const char* name) {
    if (!list) {
        return false;
    }
    size_t length = strlen(name);
    for (const char* at = strstr(list, name); at; at = strstr(at + 1, name)) {
        bool starts = at == list || at[-1] == ' ';
        bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

// Records are never removed, only marked stale, because device contexts are addresses inside them
// and contexts point to them as owner. Each is allocated on its own, so its address stays the same
// when the vector grows.
std::vector<std::unique_ptr<WindowGl>> g_windows;
std::vector<std::unique_ptr<HGLRC__>> g_contexts;
// The context this thread last made current through wglMakeCurrent. SDL's own idea of the current
// context can differ, which CurrentContextOf checks.
thread_local HGLRC t_current = nullptr;

// Compares addresses without reading through the handle, so the handle of a deleted context can be
// tested too.
bool IsContext(HGLRC context) {
    for (auto& c : g_contexts) {
        if (c.get() == context) {
            return true;
        }
    }
    return false;
}

// The record behind a device context, while its window still lives.
WindowGl* RecordOf(HDC dc) {
    if (!dc) {
        return nullptr;
    }
    for (auto& record : g_windows) {
        if (&record->dc != dc || record->stale) {
            continue;
        }
        // A window that died or whose address was reused has no device context any more.
        return WindowRecord(record->window) == record.get() ? record.get() : nullptr;
    }
    return nullptr;
}

// Makes context current on window and back again without the program seeing it.
class KeepCurrent {
public:
    KeepCurrent() : m_window(SDL_GL_GetCurrentWindow()), m_context(SDL_GL_GetCurrentContext()) {}
    // Without an earlier context the window is passed as null as well, which releases whatever is
    // current instead of binding the window.
    ~KeepCurrent() { SDL_GL_MakeCurrent(m_context ? m_window : nullptr, m_context); }

private:
    SDL_Window* m_window;
    SDL_GLContext m_context;
};

// The value starts at zero, so a query the driver rejects reads as "none". Needs a current
// context.
int Get(GLenum name) {
    GLint value = 0;
    g_layerGl.getIntegerv(name, &value);
    return value;
}

// The context must be current, since the object names belong to it. Without a frame it returns
// before touching the framebuffer entry points, which may be null when offscreen frames are not
// supported. Binding 0 first sends drawing back to the window.
void DropFrames(HGLRC context) {
    if (!context->frame) {
        return;
    }
    g_layerGl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    g_layerGl.deleteFramebuffers(1, &context->frame);
    g_layerGl.deleteRenderbuffers(1, &context->colour);
    if (context->depth) {
        g_layerGl.deleteRenderbuffers(1, &context->depth);
    }
    context->frame = context->colour = context->depth = 0;
    context->frameWidth = context->frameHeight = 0;
}

// Black everywhere, whatever the program left in its colour state.
void ClearBlack() {
    // glClear obeys the scissor box and the colour mask, so both are neutralised first. The two
    // attribute groups pushed here cover them and the clear colour, and the pop gives the program
    // its own values back. The clear goes to whichever framebuffer is bound for drawing.
    g_layerGl.pushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    g_layerGl.disable(GL_SCISSOR_TEST);
    g_layerGl.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    g_layerGl.clearColor(0.0f, 0.0f, 0.0f, 1.0f);
    g_layerGl.clear(GL_COLOR_BUFFER_BIT);
    g_layerGl.popAttrib();
}

// Builds a framebuffer with the window's kinds of buffers at the given size. On success it stays
// bound and black; on failure DropFrames removes what was made and the window's framebuffer is
// bound again. The context must be current.
bool MakeFrames(HGLRC context, int width, int height) {
    const FramebufferFormat& format = context->owner->format;
    g_layerGl.genFramebuffers(1, &context->frame);
    g_layerGl.bindFramebuffer(GL_FRAMEBUFFER, context->frame);
    g_layerGl.genRenderbuffers(1, &context->colour);
    g_layerGl.bindRenderbuffer(GL_RENDERBUFFER, context->colour);
    g_layerGl.renderbufferStorage(GL_RENDERBUFFER, format.alpha > 0 ? GL_RGBA8 : GL_RGB8, width,
                                  height);
    g_layerGl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      context->colour);
    if (format.depth > 0 || format.stencil > 0) {
        g_layerGl.genRenderbuffers(1, &context->depth);
        g_layerGl.bindRenderbuffer(GL_RENDERBUFFER, context->depth);
        // Packed storage holds depth and stencil in one renderbuffer, so the same object is
        // attached at both points and DropFrames has a single name to delete.
        if (format.stencil > 0 && format.packedDepthStencil) {
            g_layerGl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
            g_layerGl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                              context->depth);
            g_layerGl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                              GL_RENDERBUFFER, context->depth);
        } else {
            // A window depth of 24 bits gets 24 here, one of 16 or less gets 16.
            g_layerGl.renderbufferStorage(
                GL_RENDERBUFFER, format.depth > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                width, height);
            g_layerGl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                              context->depth);
        }
    }
    g_layerGl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    context->frameWidth = width;
    context->frameHeight = height;
    if (g_layerGl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        DropFrames(context);
        return false;
    }
    // The contents of new renderbuffer storage are undefined, so they are cleared before anything
    // can be shown from them.
    ClearBlack();
    return true;
}

// The frame scaled onto the whole window, its aspect kept, black around it.
void PresentFrames(HGLRC context) {
    // Reads the window's size in pixels on each call, so the picture follows a window whose size
    // has changed since the last swap.
    SDL_Window* sdl = context->owner->window->sdl;
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GL_GetDrawableSize(sdl, &windowWidth, &windowHeight);
    int width = context->frameWidth;
    int height = context->frameHeight;
    // Integer cross-multiplication keeps the exact fits (800 x 600 on 1024 x 768) exact.
    int outWidth = windowWidth;
    int outHeight = windowHeight;
    // Compares the two aspect ratios without dividing. For 800 x 600 on 1920 x 1080, 1152000 >
    // 864000, so the height limits: the width becomes 1080 * 800 / 600 = 1440, with 240 black
    // columns on each side. On 1280 x 1024, 768000 < 819200, so the width limits: the height
    // becomes 960, with 32 rows above and below.
    if ((long long)windowWidth * height > (long long)windowHeight * width) {
        outWidth = (int)((long long)windowHeight * width / height);
    } else {
        outHeight = (int)((long long)windowWidth * height / width);
    }
    int x = (windowWidth - outWidth) / 2;
    int y = (windowHeight - outHeight) / 2;
    // Reading and drawing are bound apart, so the clear below blackens the window and not the
    // frame about to be copied. The window is still bound for drawing on return, and SwapBuffers
    // binds the frame again after the swap.
    g_layerGl.bindFramebuffer(GL_READ_FRAMEBUFFER, context->frame);
    g_layerGl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    ClearBlack();
    // A blit is clipped by the scissor box too, and ClearBlack has already restored the program's
    // setting.
    g_layerGl.pushAttrib(GL_SCISSOR_BIT);
    g_layerGl.disable(GL_SCISSOR_TEST);
    // At equal size each pixel maps to one pixel, so nearest filtering makes an exact copy; linear
    // filtering smooths a scaled one.
    bool same = outWidth == width && outHeight == height;
    g_layerGl.blitFramebuffer(0, 0, width, height, x, y, x + outWidth, y + outHeight,
                              GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    g_layerGl.popAttrib();
}

// The same clock SleepUntil waits on, so the pacer's times can be passed straight to it.
double MonotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void SleepUntil(double seconds) {
    timespec until{};
    until.tv_sec = time_t(seconds);
    until.tv_nsec = long((seconds - double(until.tv_sec)) * 1e9);
    // clock_nanosleep rejects a nanosecond field of a whole second or more, so such a value is
    // carried into the seconds.
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    // The deadline is absolute, so a wait interrupted by a signal resumes without growing longer,
    // and a time already past returns at once.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

// Waits for the window's display's next refresh, as a synchronised swap would.
void PaceSwap(WindowGl* record) {
    // The rate is read at each swap, so a window moved to another display follows that one. When
    // it cannot be read, hertz stays 0 and the pacer assumes 60.
    SDL_Window* sdl = record->window->sdl;
    int hertz = 0;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(sdl);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) {
        hertz = mode.refresh_rate;
    }
    record->pacer.SetRefreshRate(hertz);
    SleepUntil(record->pacer.NextSwap(MonotonicSeconds()));
}

} // namespace

// Finds the window's record or makes one, so a live window with an SDL window always gets a
// result, and anything else gets null. Calling it can mark an older record stale.
WindowGl* WindowRecord(HWND window) {
    if (!IsLiveWindow(window) || !window->sdl) {
        return nullptr;
    }
    // An address can be reused by a later window, so the SDL window's id is compared as well to
    // tell the two apart.
    Uint32 id = SDL_GetWindowID(window->sdl);
    for (auto& record : g_windows) {
        if (record->window == window && !record->stale) {
            if (record->sdlId == id) {
                return record.get();
            }
            // The same address for a new window: the old record's device context is gone.
            record->stale = true;
        }
    }
    g_windows.push_back(std::make_unique<WindowGl>());
    WindowGl* record = g_windows.back().get();
    record->window = window;
    record->sdlId = id;
    // The address of this member is the HDC handed to the program.
    record->dc.owner = record;
    return record;
}

// Learns what the window's framebuffer really offers by asking OpenGL through a short-lived
// context. It runs once per record, and the answer is kept, a failure included.
bool ProbeFormat(WindowGl* record) {
    if (record->probed) {
        return !record->probeFailed;
    }
    record->probed = true;
    // Assumed failed until the queries are done, so the early return below is remembered as a
    // failure.
    record->probeFailed = true;
    // Creating a context also makes it current. This object puts the program's own context back on
    // return, after the probe has been deleted.
    KeepCurrent keep;
    SDL_GLContext probe = SDL_GL_CreateContext(record->window->sdl);
    if (!probe) {
        return false;
    }
    LoadBasics();
    if (g_layerGl.loaded) {
        FramebufferFormat& f = record->format;
        f.red = Get(GL_RED_BITS);
        f.green = Get(GL_GREEN_BITS);
        f.blue = Get(GL_BLUE_BITS);
        f.alpha = Get(GL_ALPHA_BITS);
        f.depth = Get(GL_DEPTH_BITS);
        f.stencil = Get(GL_STENCIL_BITS);
        f.accumRed = Get(GL_ACCUM_RED_BITS);
        f.accumGreen = Get(GL_ACCUM_GREEN_BITS);
        f.accumBlue = Get(GL_ACCUM_BLUE_BITS);
        f.accumAlpha = Get(GL_ACCUM_ALPHA_BITS);
        f.auxBuffers = Get(GL_AUX_BUFFERS);
        GLboolean flag = GL_FALSE;
        g_layerGl.getBooleanv(GL_DOUBLEBUFFER, &flag);
        f.doubleBuffer = flag == GL_TRUE;
        flag = GL_FALSE;
        g_layerGl.getBooleanv(GL_STEREO, &flag);
        f.stereo = flag == GL_TRUE;
        const char* extensions = (const char*)g_layerGl.getString(GL_EXTENSIONS);
        // The ARB extension includes blitting and packed depth-stencil storage; with EXT each is
        // an extension of its own, so they are asked for separately.
        bool arb = HasExtension(extensions, "GL_ARB_framebuffer_object");
        bool ext = HasExtension(extensions, "GL_EXT_framebuffer_object") &&
                   HasExtension(extensions, "GL_EXT_framebuffer_blit");
        // The extension list is consulted before the lookup, because an address alone does not
        // prove the function works.
        f.offscreenFrames = (arb || ext) && LoadFrameEntryPoints(arb);
        f.packedDepthStencil = arb || HasExtension(extensions, "GL_EXT_packed_depth_stencil");
        f.maxFrameSize = f.offscreenFrames ? Get(GL_MAX_RENDERBUFFER_SIZE) : 0;
        record->probeFailed = false;
    }
    SDL_GL_DeleteContext(probe);
    return !record->probeFailed;
}

// Null unless this thread's context belongs to the record and SDL agrees that it is current, so a
// context switched through SDL directly is not drawn with by mistake.
HGLRC CurrentContextOf(const WindowGl* record) {
    if (!t_current || t_current->owner != record || SDL_GL_GetCurrentContext() != t_current->sdl) {
        return nullptr;
    }
    return t_current;
}

// Brings the context's offscreen frame in line with its window: none when unscaled, otherwise one
// of the record's frame size. The context must be current. It runs from wglMakeCurrent and from
// each SwapBuffers, so a change of the record made in between takes effect at the next of these.
void SyncFrames(HGLRC context) {
    WindowGl* record = context->owner;
    if (!record->scaled || !record->format.offscreenFrames) {
        DropFrames(context);
        return;
    }
    if (context->frame && (context->frameWidth != record->frameWidth ||
                           context->frameHeight != record->frameHeight)) {
        DropFrames(context);
    }
    // After a failure the frame is 0 and the window is bound, so drawing goes there; the next call
    // tries again.
    if (!context->frame && !MakeFrames(context, record->frameWidth, record->frameHeight)) {
        Unsupported("wglMakeCurrent", "the offscreen frame is incomplete; drawing to the window");
        return;
    }
    g_layerGl.bindFramebuffer(GL_FRAMEBUFFER, context->frame);
}

} // namespace platform

using namespace platform;

extern "C" {

// Repeated calls for a living window give the same handle. Nothing is counted, which is why
// ReleaseDC only checks its arguments and frees nothing.
PLATFORM_API HDC GetDC(HWND window) {
    WindowGl* record = WindowRecord(window);
    return record ? &record->dc : nullptr;
}

PLATFORM_API int ReleaseDC(HWND window, HDC dc) {
    WindowGl* record = RecordOf(dc);
    return record && record->window == window ? 1 : 0;
}

// The window has just one pixel format, numbered 1, so this answers whether that format satisfies
// the request, or 0.
PLATFORM_API int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor) {
    WindowGl* record = RecordOf(dc);
    if (!record || !descriptor || !ProbeFormat(record)) {
        return 0;
    }
    const FramebufferFormat& f = record->format;
    const PIXELFORMATDESCRIPTOR& want = *descriptor;
    if (want.iPixelType != PFD_TYPE_RGBA || want.iLayerType != PFD_MAIN_PLANE) {
        return 0;
    }
    // Double buffering and stereo are tested only when asked for; a window that has them without
    // being asked still matches.
    if ((want.dwFlags & (PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI)) ||
        ((want.dwFlags & PFD_DOUBLEBUFFER) && !f.doubleBuffer) ||
        ((want.dwFlags & PFD_STEREO) && !f.stereo)) {
        return 0;
    }
    // An 8/8/8 pixel takes 32 bits of the display, and that is how the program counts it.
    int colourBits = f.red + f.green + f.blue + f.alpha;
    // With 8/8/8 and no alpha the sum is 24 and is counted as 32, so a request for 32 passes;
    // 5/6/5 stays at 16.
    if (f.red + f.green + f.blue >= 24 && colourBits < 32) {
        colourBits = 32;
    }
    int accumBits = f.accumRed + f.accumGreen + f.accumBlue + f.accumAlpha;
    // The requested sizes are minimums, and a field left at 0 always passes.
    bool enough = want.cColorBits <= colourBits && want.cRedBits <= f.red &&
                  want.cGreenBits <= f.green && want.cBlueBits <= f.blue &&
                  want.cAlphaBits <= f.alpha && want.cAccumBits <= accumBits &&
                  want.cAccumRedBits <= f.accumRed && want.cAccumGreenBits <= f.accumGreen &&
                  want.cAccumBlueBits <= f.accumBlue && want.cAccumAlphaBits <= f.accumAlpha &&
                  want.cDepthBits <= f.depth && want.cStencilBits <= f.stencil &&
                  want.cAuxBuffers <= f.auxBuffers;
    return enough ? 1 : 0;
}

// As on Windows, a window's format can be set once; a second call fails. wglCreateContext requires
// it to have been set.
PLATFORM_API BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
    WindowGl* record = RecordOf(dc);
    if (!record || format != 1 || record->formatSet) {
        return FALSE;
    }
    record->formatSet = true;
    return TRUE;
}

PLATFORM_API HGLRC wglCreateContext(HDC dc) {
    WindowGl* record = RecordOf(dc);
    if (!record || !record->formatSet || !ProbeFormat(record)) {
        return nullptr;
    }
    SDL_GLContext sdl = nullptr;
    {
        // The inner block ends before anything else happens, restoring the earlier context:
        // wglCreateContext must not change what is current, while SDL's call does.
        KeepCurrent keep;
        sdl = SDL_GL_CreateContext(record->window->sdl);
    }
    if (!sdl) {
        return nullptr;
    }
    g_contexts.push_back(std::make_unique<HGLRC__>());
    HGLRC context = g_contexts.back().get();
    context->sdl = sdl;
    context->owner = record;
    return context;
}

PLATFORM_API BOOL wglMakeCurrent(HDC dc, HGLRC context) {
    // A null context releases the current one, and dc is not looked at.
    if (!context) {
        SDL_GL_MakeCurrent(nullptr, nullptr);
        t_current = nullptr;
        return TRUE;
    }
    WindowGl* record = RecordOf(dc);
    // IsContext comes first because the owner of a deleted context must not be read.
    if (!IsContext(context) || !record || context->owner != record) {
        return FALSE;
    }
    if (SDL_GL_MakeCurrent(record->window->sdl, context->sdl) != 0) {
        return FALSE;
    }
    // Set only after SDL has succeeded, so a failed call leaves the earlier record of the current
    // context in place.
    t_current = context;
    // The swap interval applies to the current context, so it can be asked for only now, and once
    // per context is enough. A driver that accepts the call but still reports an interval of 0
    // counts as unable to wait.
    if (!context->swapIntervalAsked) {
        context->swapIntervalAsked = true;
        // Where the driver can wait for the display, the menus need not burn a core; where it
        // cannot, the swaps wait for it themselves (the main loop never blocks otherwise).
        context->paced = SDL_GL_SetSwapInterval(1) != 0 || SDL_GL_GetSwapInterval() == 0;
    }
    SyncFrames(context);
    return TRUE;
}

PLATFORM_API BOOL wglDeleteContext(HGLRC context) {
    for (auto it = g_contexts.begin(); it != g_contexts.end(); ++it) {
        if (it->get() != context) {
            continue;
        }
        // Released before deletion, so t_current does not keep pointing at the freed handle.
        if (t_current == context) {
            SDL_GL_MakeCurrent(nullptr, nullptr);
            t_current = nullptr;
        }
        // Its framebuffer objects go with it.
        SDL_GL_DeleteContext(context->sdl);
        // Frees the handle itself; from here on IsContext refuses it. The iterator is invalid
        // afterwards, so the loop must be left.
        g_contexts.erase(it);
        return TRUE;
    }
    return FALSE;
}

PLATFORM_API BOOL SwapBuffers(HDC dc) {
    WindowGl* record = RecordOf(dc);
    if (!record) {
        return FALSE;
    }
    // Fails unless the window's context is current on this thread, since the calls below act on
    // the current context.
    HGLRC context = CurrentContextOf(record);
    if (!context) {
        return FALSE;
    }
    // Checked before presenting, so a frame of an outdated size is not shown: its replacement
    // starts out black, and that is what this swap presents.
    SyncFrames(context);
    if (context->frame) {
        PresentFrames(context);
    }
    if (context->paced) {
        // A software renderer draws the frame when its commands are flushed: done before the
        // wait, the swap at the refresh only shows it.
        g_layerGl.flush();
        PaceSwap(record);
    }
    SDL_GL_SwapWindow(record->window->sdl);
    // Presenting left the window bound for drawing, so the frame is bound again and the program's
    // next drawing lands offscreen.
    if (context->frame) {
        g_layerGl.bindFramebuffer(GL_FRAMEBUFFER, context->frame);
    }
    return TRUE;
}

} // extern "C"
