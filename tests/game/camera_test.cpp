// The camera's matrix from its angles and what it applies to the renderer.
#include "camera.h"

#include "game_fakes.h"
#include "game_globals.h"
#include "recording_gfx.h"
#include "vector3.h"

#include <gtest/gtest.h>

namespace {

// The expected array is taken by reference to its full type, so it must have exactly 16 values,
// while m must point to at least 16 floats. Values lie column by column: index 4 * column + row.
// The 1e-6 margin absorbs the small remainder a float cosine of 90 degrees leaves.
void ExpectMatrix(const float* m, const float (&expected)[16]) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-6f) << "element " << i;
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

TEST(Camera, ANewCameraAppliesTheIdentityAtTheOrigin) {
    CRecordingGfx gfx;
    ResetGameGlobals();
    g_gfx = &gfx;
    CCamera camera;
    ExpectMatrix(camera.matrix, kIdentity);
    camera.Apply();
    // The calls are compared as text, so even the sign of a zero counts: x and y are negated,
    // turning 0 into -0, while z goes through unchanged.
    EXPECT_EQ(gfx.calls, (std::vector<std::string>{"MultMatrix 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1",
                                                   "Translatef -0 -0 0"}));

    camera.position[0] = 1;
    camera.position[1] = 2;
    camera.position[2] = 3;
    gfx.calls.clear();
    camera.Apply();
    EXPECT_EQ(gfx.Calls("Translatef"), std::vector<std::string>{"Translatef -1 -2 3"});
    EXPECT_EQ(camera.GetPosition()[2], 3.0f);
    ResetGameGlobals();
}

// The last row pins the order of the two turns: tilting first would make column 0 (0, 0, -1, 0)
// instead of (0, 1, 0, 0).
TEST(Camera, AnglesTurnAboutYThenTiltAboutX) {
    struct Case {
        float angles[3];
        float matrix[16];
    };
    const float h = 0.70710678f;
    const Case cases[] = {
        // 90 about y: column 0 is (0, 0, -1, 0), column 2 is (1, 0, 0, 0).
        {{90, 0, 0}, {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
        // The third angle takes no part.
        {{90, 0, 45}, {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
        {{0, 0, 123}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        // 90 about x.
        {{0, 90, 0}, {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1}},
        // 45 about y.
        {{45, 0, 0}, {h, 0, -h, 0, 0, 1, 0, 0, h, 0, h, 0, 0, 0, 0, 1}},
        // The turn first, then the tilt: R = Rx(90) Ry(90).
        {{90, 90, 0}, {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        CCamera camera;
        for (int i = 0; i < 3; ++i)
            camera.angles[i] = c.angles[i];
        camera.UpdateMatrix();
        SCOPED_TRACE(testing::Message() << c.angles[0] << " " << c.angles[1] << " " << c.angles[2]);
        ExpectMatrix(camera.matrix, c.matrix);
    }
}

// One value is carried through the operators: a becomes (2, 3, 3), m (4, 6, 6), q (1, 1.5, 1.5)
// and then (2, 3, 3). These are exact in binary, so plain equality works.
TEST(Vector3, ArithmeticAndLength) {
    CVector3 a(1, 2, 2);
    EXPECT_FLOAT_EQ(a.Length(), 3.0f);
    a += CVector3(1, 1, 1);
    CVector3 d = a - CVector3(2, 3, 3);
    EXPECT_EQ(d.x, 0.0f);
    EXPECT_EQ(d.y, 0.0f);
    EXPECT_EQ(d.z, 0.0f);
    CVector3 m = a * 2.0f;
    EXPECT_EQ(m.y, 6.0f);
    CVector3 q = m / 4.0f;
    EXPECT_EQ(q.z, 1.5f);
    q /= 0.5f;
    EXPECT_EQ(q.x, 2.0f);
    q.Set(7, 8, 9);
    EXPECT_EQ(q.y, 8.0f);
}

TEST(Vector3, NormalizingKeepsADirectionAndSkipsAVectorWithoutOne) {
    struct Case {
        CVector3 v;
        bool normalized;
        CVector3 result;
    };
    // A length of 0 must give false and leave the vector as it was. For 1e-30 the square, 1e-60,
    // is below the smallest float, so the computed length is 0 although x is not.
    const Case cases[] = {
        {{3, 4, 0}, true, {0.6f, 0.8f, 0}},
        {{0, -5, 0}, true, {0, -1, 0}},
        {{0, 0, 0}, false, {0, 0, 0}},
        {{1e-30f, 0, 0}, false, {1e-30f, 0, 0}}, // its length underflows to 0
        {{-0.0f, 0, 0}, false, {-0.0f, 0, 0}},
    };
    for (const Case& c : cases) {
        CVector3 v = c.v;
        EXPECT_EQ(v.Normalize(), c.normalized) << c.v.x << " " << c.v.y;
        EXPECT_FLOAT_EQ(v.x, c.result.x);
        EXPECT_FLOAT_EQ(v.y, c.result.y);
        EXPECT_FLOAT_EQ(v.z, c.result.z);
        EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
    }
}
