// The module's dispatch table.
#include "gl_dispatch.h"

GlDispatch g_gl;
