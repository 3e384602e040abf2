// The engine clock as modules see it. Owned by the engine; never deleted through this interface.
#pragma once

#include <cstdint>

class ITimer {
public:
    virtual int64_t GetTicks() = 0;
    virtual double SecondsSince(int64_t start) = 0;
    virtual void Start() = 0;
    virtual float Stop(const char* label) = 0;
    virtual float Lap(const char* label) = 0;

protected:
    ~ITimer() = default;
};
