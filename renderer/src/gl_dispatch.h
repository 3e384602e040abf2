// Every OpenGL, GLU and display entry point the renderer calls, through one table, so that a
// test can wrap any of them (to count calls or to make one fail) without touching the driver.
#pragma once

#include "platform/wgl.h"
#include "platform/win32.h"

#include <GL/gl.h>
#include <GL/glu.h>

struct GlDispatch {
#define PRISM_GL(name) decltype(&::name) name = &::name
#include "gl_entries.h"
#undef PRISM_GL
};

// The module's one table; it starts out pointing at the real entry points.
extern GlDispatch g_gl;
