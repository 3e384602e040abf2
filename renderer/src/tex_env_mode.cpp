// The texture-environment settings and their code tables.
#include "tex_env_mode.h"

#include "gl_dispatch.h"
#include "prism_globals.h"

namespace {

// Turns small codes into OpenGL texture-environment values by using each code as a position in a
// table. Every table setter looks its code up with Find, logs and stops if the code is out of
// range, and otherwise ends in Set, which needs a current context. The source and operand setters
// first turn their argument number into an OpenGL parameter through Unit. Nothing is cached, so
// each accepted call goes to the driver. Combine, source and operand settings take effect only
// while the mode is GL_COMBINE, code 3.
const int kModes[] = {GL_REPLACE, GL_ADD, GL_MODULATE, GL_COMBINE};
// Callers pass positions, so reordering an entry changes what existing codes mean: 3 is
// GL_MODULATE and 5 is GL_INTERPOLATE.
const int kCombines[] = {GL_REPLACE,  GL_ADD,         GL_ADD_SIGNED, GL_MODULATE,
                         GL_SUBTRACT, GL_INTERPOLATE, GL_DOT3_RGB,   GL_DOT3_RGBA};
const int kSources[] = {GL_TEXTURE, GL_PREVIOUS, GL_PRIMARY_COLOR, GL_CONSTANT};
// Codes 3 and 4 name destination values, which OpenGL refuses as operands: such a call ends
// in an OpenGL error and changes nothing, as does code 0 for an alpha operand.
const int kOperands[] = {GL_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_COLOR,
                         GL_DST_ALPHA};

// The table's length comes from its type, so a longer table widens the accepted range by itself.
// On failure the value is left untouched.
template <size_t N> bool Find(const int (&table)[N], int code, int* value) {
    if (code < 0 || code >= (int)N) {
        return false;
    }
    *value = table[code];
    return true;
}

// The line is used as the format here and must hold exactly one %d for the number.
void Fail(const char* line, int number) {
    if (g_log) {
        g_log->Log(line, number);
    }
}

// Relies on OpenGL numbering the three arguments consecutively: from GL_SOURCE0_RGB, argument 2
// gives GL_SOURCE2_RGB. Argument 3 is logged and falls back to the first parameter, so the setter
// still goes on with argument 0.
int Unit(int first, int argument, const char* line) {
    if (argument >= 0 && argument <= 2) {
        return first + argument;
    }
    Fail(line, argument);
    return first;
}

} // namespace

void CTexEnvMode::SetCombineALPHA(int code) {
    int value = 0;
    if (!Find(kCombines, code, &value)) {
        Fail("CTexEnvMode::SetCombineALPHA FAILED, Error code: %d", code);
        return;
    }
    Set(GL_COMBINE_ALPHA, value);
}

void CTexEnvMode::SetCombineRGB(int code) {
    int value = 0;
    if (!Find(kCombines, code, &value)) {
        Fail("CTexEnvMode::SetCombineRGB FAILED, Error code: %d", code);
        return;
    }
    Set(GL_COMBINE_RGB, value);
}

void CTexEnvMode::SetMode(int code) {
    int value = 0;
    if (!Find(kModes, code, &value)) {
        Fail("CTexEnvMode::SetMode FAILED, Error code: %d", code);
        return;
    }
    Set(GL_TEXTURE_ENV_MODE, value);
}

// The argument is resolved before the code is checked, so a call with both wrong logs two lines
// and sets nothing.
void CTexEnvMode::SetOperandAlpha(int argument, int code) {
    int parameter = GetOperandUnitAlpha(argument);
    int value = 0;
    if (!Find(kOperands, code, &value)) {
        Fail("CTexEnvMode::SetOperandAlpha FAILED, Error code: %d", code);
        return;
    }
    Set(parameter, value);
}

void CTexEnvMode::SetScaleAlpha(float) {
    if (g_log) {
        g_log->Log("CTexEnvMode::SetScaleAlpha FAILED, Function not implemented");
    }
}

void CTexEnvMode::SetSourceAlpha(int argument, int code) {
    int parameter = GetSourceUnitAlpha(argument);
    int value = 0;
    if (!Find(kSources, code, &value)) {
        Fail("CTexEnvMode::SetSourceAlpha FAILED, Error code: %d", code);
        return;
    }
    Set(parameter, value);
}

void CTexEnvMode::SetOperandRGB(int argument, int code) {
    int parameter = GetOperandUnitRGB(argument);
    int value = 0;
    if (!Find(kOperands, code, &value)) {
        Fail("CTexEnvMode::SetOperandRGB FAILED, Error code: %d", code);
        return;
    }
    Set(parameter, value);
}

// Passes the scale on without a table; OpenGL accepts only 1, 2 and 4 here.
void CTexEnvMode::SetScaleRGB(float scale) {
    if (*m_context) {
        g_gl.glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, scale);
    }
}

void CTexEnvMode::SetSourceRGB(int argument, int code) {
    int parameter = GetSourceUnitRGB(argument);
    int value = 0;
    if (!Find(kSources, code, &value)) {
        Fail("CTexEnvMode::SetSourceRGB FAILED, Error code: %d", code);
        return;
    }
    Set(parameter, value);
}

int CTexEnvMode::GetSourceUnitRGB(int argument) {
    return Unit(GL_SOURCE0_RGB, argument,
                "CTexEnvMode::GetSourceUnitRGB FAILED, Wrong unit number: %d");
}

int CTexEnvMode::GetSourceUnitAlpha(int argument) {
    return Unit(GL_SOURCE0_ALPHA, argument,
                "CTexEnvMode::GetSourceUnitAlpha FAILED, Wrong unit number: %d");
}

int CTexEnvMode::GetOperandUnitRGB(int argument) {
    return Unit(GL_OPERAND0_RGB, argument,
                "CTexEnvMode::GetOperandUnitRGB FAILED, Wrong unit number: %d");
}

int CTexEnvMode::GetOperandUnitAlpha(int argument) {
    return Unit(GL_OPERAND0_ALPHA, argument,
                "CTexEnvMode::GetOperandUnitAlpha FAILED, Wrong unit number: %d");
}

// The setting belongs to the active texture unit, not to the bound texture, so it stays in force
// for whatever is bound there next.
void CTexEnvMode::Set(int parameter, int value) {
    if (*m_context) {
        g_gl.glTexEnvi(GL_TEXTURE_ENV, parameter, value);
    }
}
