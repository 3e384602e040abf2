// Texture-environment settings: small codes turned into OpenGL's combiner values.
#pragma once

#include "gfx_interface.h"

class CTexEnvMode : public ITexEnvMode {
public:
    // context: the renderer's flag that its OpenGL context is current.
    explicit CTexEnvMode(const bool* context) : m_context(context) {}

    void SetCombineALPHA(int code) override;
    void SetCombineRGB(int code) override;
    void SetMode(int code) override;
    void SetOperandAlpha(int argument, int code) override;
    void SetScaleAlpha(float scale) override;
    void SetSourceAlpha(int argument, int code) override;
    void SetOperandRGB(int argument, int code) override;
    void SetScaleRGB(float scale) override;
    void SetSourceRGB(int argument, int code) override;

private:
    int GetSourceUnitRGB(int argument);
    int GetSourceUnitAlpha(int argument);
    int GetOperandUnitRGB(int argument);
    int GetOperandUnitAlpha(int argument);
    void Set(int parameter, int value);

    const bool* m_context;
};
