// The vertex arrays: kinds and interleaved formats by code, array and indexed drawing.
#include "vertex_arrays.h"

#include "gl_dispatch.h"
#include "prism_globals.h"

namespace {

// Turns small integer codes into OpenGL client-array calls. The array setters check their code
// first, logging and returning on an unknown one, and only then look at the shared context flag,
// so a bad code is reported even with no context current. The draw calls pass their arguments
// straight on and read whatever arrays were pointed and enabled before them.
bool KindOf(int kind, GLenum* array) {
    switch (kind) {
    case 0:
        *array = GL_VERTEX_ARRAY;
        return true;
    case 1:
        *array = GL_TEXTURE_COORD_ARRAY;
        return true;
    default:
        return false;
    }
}

// The line must hold one %d for the code. Until a log is set, a failure passes silently.
void Fail(const char* line, int code) {
    if (g_log) {
        g_log->Log(line, code);
    }
}

} // namespace

void CVertexArrays::DrawElements(int mode, int count, const uint32_t* indices) {
    if (*m_context) {
        g_gl.glDrawElements(mode, count, GL_UNSIGNED_INT, indices);
    }
}

void CVertexArrays::DrawArrays(int mode, int first, int count) {
    if (*m_context) {
        g_gl.glDrawArrays(mode, first, count);
    }
}

void CVertexArrays::Disable(int kind) {
    GLenum array = 0;
    if (!KindOf(kind, &array)) {
        Fail("CVertexArrays::Disable FAILED, Error code: %d", kind);
        return;
    }
    if (*m_context) {
        g_gl.glDisableClientState(array);
    }
}

void CVertexArrays::Enable(int kind) {
    GLenum array = 0;
    if (!KindOf(kind, &array)) {
        Fail("CVertexArrays::Enable FAILED, Error code: %d", kind);
        return;
    }
    if (*m_context) {
        g_gl.glEnableClientState(array);
    }
}

void CVertexArrays::SetPtr(int kind, int stride, const void* data) {
    if (kind != 0 && kind != 1) {
        Fail("CVertexArrays::SetPtr, Error code: %d", kind);
        return;
    }
    if (!*m_context) {
        return;
    }
    // OpenGL keeps the pointer and not the data, so the memory must stay valid until the last draw
    // that reads it. A stride of 0 means tightly packed.
    if (kind == 0) {
        g_gl.glVertexPointer(3, GL_FLOAT, stride, data);
    } else {
        g_gl.glTexCoordPointer(2, GL_FLOAT, stride, data);
    }
}

void CVertexArrays::SetPtrInterleaved(int format, int stride, const void* data) {
    GLenum layout = 0;
    switch (format) {
    case 0:
        layout = GL_V3F;
        break;
    case 1:
        layout = GL_T2F_V3F;
        break;
    default:
        Fail("CVertexArrays::SetPtrInterleaved FAILED, Error code: %d", format);
        return;
    }
    // This call also switches the client arrays to suit the layout, so no Enable is needed; GL_V3F
    // turns texture coordinates off.
    if (*m_context) {
        g_gl.glInterleavedArrays(layout, stride, data);
    }
}
