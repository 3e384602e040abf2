// CVector3, the vector type of the game module.
#pragma once

#include <cmath>

class CVector3 {
public:
    CVector3() = default;
    CVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void Set(float x_, float y_, float z_) {
        x = x_;
        y = y_;
        z = z_;
    }
    CVector3& operator+=(const CVector3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    CVector3 operator-(const CVector3& v) const { return CVector3(x - v.x, y - v.y, z - v.z); }
    CVector3 operator*(float f) const { return CVector3(x * f, y * f, z * f); }
    CVector3 operator/(float f) const { return CVector3(x / f, y / f, z / f); }
    CVector3& operator/=(float f) {
        x /= f;
        y /= f;
        z /= f;
        return *this;
    }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Scales to length 1. A vector without a length has no direction: it is left as it is and
    // the result is false.
    bool Normalize() {
        float length = Length();
        if (!(length > 0.0f))
            return false;
        *this /= length;
        return true;
    }

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
