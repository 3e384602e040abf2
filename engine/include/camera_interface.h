// The view transform the engine applies every frame once a state has registered it.
#pragma once

class ICamera {
public:
    virtual ~ICamera() = default;
    // {x, y, z}; z counts with the opposite sign to OpenGL's.
    virtual const float* GetPosition() = 0;
    virtual void Apply() = 0;
};

// Any module may store a camera here; the engine applies it every frame and clears it once every
// state has exited.
class CCameraHolder {
public:
    virtual ~CCameraHolder() = default;

    ICamera* camera = nullptr;
};
