// The view frustum from the renderer's own perspective and model-view matrices.
#include "prism_fixture.h"

#include "frustum.h"

namespace {

// Checks which points, spheres, cubes and boxes the frustum accepts, against distances worked out
// by hand. The fixture takes the frustum from the renderer, resets the model-view matrix and
// calculates once, so each test starts with the eye at the origin looking down negative z. The
// planes are a snapshot: after the matrices change, Calculate has to run again before the answers
// do.
class FrustumTest : public PrismTest {
protected:
    void SetUp() override {
        PrismTest::SetUp();
        frustum = gfx->GetFrustum();
        gfx->LoadIdentity();
        frustum->Calculate();
    }
    IFrustum* frustum = nullptr;
};

TEST_F(FrustumTest, PlanesAndPointsOfThePerspective) {
    // A point's distance from a plane is its dot product with the first three values plus the
    // fourth, positive on the inside. At z = -10 the near plane gives 10 - 4 = 6; at z = -4097 the
    // far plane gives -1.
    const auto& planes = static_cast<CFrustum*>(frustum)->planes;
    EXPECT_TRUE(
        Near({planes[5][0], planes[5][1], planes[5][2], planes[5][3]}, {0, 0, -1, -4}, 1e-4f))
        << "near";
    EXPECT_TRUE(
        Near({planes[4][0], planes[4][1], planes[4][2], planes[4][3]}, {0, 0, 1, 4096}, 1e-4f))
        << "far";
    // Normals must have length one, or the plane values would not be distances that can be
    // compared with a sphere's radius.
    for (const auto& plane : planes) {
        EXPECT_NEAR(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2], 1.0f, 1e-5f);
    }
    // At a distance of 10 the view is 6.67 wide either side and 5 high.
    struct Case {
        float x, y, z;
        bool inside;
    };
    const Case cases[] = {
        {0, 0, -10, true},     {0, 0, -2, false},      {0, 0, -5000, false},
        {0, 0, -4.01f, true},  {0, 0, -3.99f, false},  {0, 0, -4095, true},
        {0, 0, -4097, false},  {6.6f, 0, -10, true},   {6.7f, 0, -10, false},
        {0, 4.9f, -10, true},  {0, 5.1f, -10, false},  {0, -5.1f, -10, false},
        {-6.6f, 0, -10, true}, {-6.7f, 0, -10, false}, {0, 0, 10, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frustum->PointInFrustum(c.x, c.y, c.z), c.inside)
            << "(" << c.x << ", " << c.y << ", " << c.z << ")";
    }
}

TEST_F(FrustumTest, SpheresCubesAndBoxesReachingAcrossAPlaneAreAccepted) {
    // Centre 0.5 behind the near plane (z = -4), radius across it.
    EXPECT_TRUE(frustum->SphereInFrustum(0, 0, -3.5f, 0.6f));
    // The centre is 0.5 outside the near plane, so a radius of 0.4 falls short where 0.6 reached
    // across.
    EXPECT_FALSE(frustum->SphereInFrustum(0, 0, -3.5f, 0.4f));
    EXPECT_TRUE(frustum->SphereInFrustum(0, 0, -10, 0.0001f));
    EXPECT_FALSE(frustum->SphereInFrustum(0, 0, -5000, 100));
    // The centre is 904 past the far plane at 4096, so 1000 reaches back into the view and 100
    // does not.
    EXPECT_TRUE(frustum->SphereInFrustum(0, 0, -5000, 1000));

    // One corner at z = -4.5 inside, the rest behind the near plane.
    EXPECT_TRUE(frustum->CubeInFrustum(0, 0, -3.5f, 1.0f));
    EXPECT_FALSE(frustum->CubeInFrustum(0, 0, -6000, 100));
    EXPECT_FALSE(frustum->CubeInFrustum(100, 0, -10, 1)) << "entirely right of the view";
    // No corner is in view: at depth 1100 the view reaches about 733 sideways, the corners 1000.
    // Testing corners alone would wrongly reject this cube.
    EXPECT_TRUE(frustum->CubeInFrustum(0, 0, -100, 1000)) << "around the whole view";

    EXPECT_TRUE(frustum->BoxInFrustum(-1, -1, -20, 1, 1, -10));
    EXPECT_TRUE(frustum->BoxInFrustum(1, 1, -10, -1, -1, -20)) << "corners in either order";
    EXPECT_TRUE(frustum->BoxInFrustum(-100, -1, -10, -6, 1, -9)) << "one edge inside";
    // At z = -10 the view ends at x = -6.67, so an edge at -6 is inside and one at -7 is not.
    EXPECT_FALSE(frustum->BoxInFrustum(-100, -1, -10, -7, 1, -9));
    EXPECT_FALSE(frustum->BoxInFrustum(-1, -1, -5000, 1, 1, -4200));
}

TEST_F(FrustumTest, PlanesFollowTheModelViewOfEachFrame) {
    EXPECT_FALSE(frustum->PointInFrustum(0, 0, 95));
    gfx->Translatef(0, 0, -100);
    EXPECT_FALSE(frustum->PointInFrustum(0, 0, 95)) << "not recomputed yet";
    frustum->Calculate();
    // The translation puts z = 95 at -5 before the eye, just beyond the near plane at 4.
    EXPECT_TRUE(frustum->PointInFrustum(0, 0, 95));
    EXPECT_FALSE(frustum->PointInFrustum(0, 0, 97)) << "3 in front of the eye";
    EXPECT_TRUE(frustum->PointInFrustum(0, 0, -10));

    // The 2D projection: pixels of the 800 x 600 area at z 0.
    gfx->Begin2D();
    frustum->Calculate();
    EXPECT_TRUE(frustum->PointInFrustum(400, 300, 0));
    EXPECT_TRUE(frustum->PointInFrustum(1, 599, 0));
    EXPECT_FALSE(frustum->PointInFrustum(801, 300, 0));
    EXPECT_FALSE(frustum->PointInFrustum(400, -1, 0));
}

TEST_F(FrustumTest, CalculateReadsBothMatricesAndNothingElse) {
    // Installed after SetUp has done its own Calculate, so the counts cover only the call below.
    GlSpy spy;
    frustum->Calculate();
    EXPECT_EQ(spy.Count(spy::Call("glGetFloatv", GL_PROJECTION_MATRIX)), 1);
    EXPECT_EQ(spy.Count(spy::Call("glGetFloatv", GL_MODELVIEW_MATRIX)), 1);
    EXPECT_EQ(spy.Calls().size(), 2u);
}

} // namespace
