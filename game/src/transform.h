// ITransform, the placement of a scene node, and CTransform, the default one.
#pragma once

#include "action_buffer.h"

class ITransform {
public:
    virtual ~ITransform() = default;
    // {x, y, z}
    virtual const float* GetPosition() = 0;
    virtual void SetPosition(float x, float y, float z) = 0;
    virtual void SetAngle(float degrees) = 0;
    virtual void SetRotationAxis(float x, float y, float z) = 0;
    virtual void Apply() = 0;
    virtual void Update(const ActionBuffer* actions, float step) = 0;
};

class CTransform : public ITransform {
public:
    const float* GetPosition() override { return position; }
    void SetPosition(float x, float y, float z) override;
    void SetAngle(float degrees) override { angle = degrees; }
    void SetRotationAxis(float x, float y, float z) override;
    // Translates to the position, then rotates by the angle about the axis.
    void Apply() override;
    void Update(const ActionBuffer* actions, float step) override;

    float position[3] = {0.0f, 0.0f, 0.0f};
    float axis[3] = {0.0f, 1.0f, 0.0f};
    float angle = 0.0f; // degrees
};
