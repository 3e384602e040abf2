// The vertex arrays on a real context: kinds and interleaved formats by code, and drawing that
// is read back from the frame.
#include "prism_fixture.h"

namespace {

// Sets array pointers and switches through the renderer, then checks them in two ways: by querying
// OpenGL's client state and by drawing shapes whose pixels are read back. Codes 0 and 1 are the
// accepted ones, for positions and texture coordinates when used as kinds, and for positions alone
// or both together when used as interleaved formats.
class VertexArraysTest : public PrismTest {
protected:
    void SetUp() override {
        PrismTest::SetUp();
        arrays = gfx->GetVertexArrays();
        engine.log.lines.clear();
    }
    IVertexArrays* arrays = nullptr;
};

void* Pointer(GLenum name) {
    void* p = nullptr;
    glGetPointerv(name, &p);
    return p;
}

TEST_F(VertexArraysTest, KindsAreSwitchedByCode) {
    arrays->Enable(0);
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    arrays->Enable(1);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    arrays->Disable(0);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    arrays->Disable(1);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_TRUE(engine.log.lines.empty());
}

// Code 2 lies just past the end and -1 just before the start. The lines are compared in full, and
// the one for SetPtr has no "FAILED" in it.
TEST_F(VertexArraysTest, UnknownCodesAreLoggedAndSetNothing) {
    GlSpy spy;
    const float data[4] = {};
    arrays->Enable(2);
    arrays->Disable(-1);
    arrays->SetPtr(2, 0, data);
    arrays->SetPtrInterleaved(2, 0, data);
    const std::vector<std::string> expected = {
        "CVertexArrays::Enable FAILED, Error code: 2",
        "CVertexArrays::Disable FAILED, Error code: -1", "CVertexArrays::SetPtr, Error code: 2",
        "CVertexArrays::SetPtrInterleaved FAILED, Error code: 2"};
    EXPECT_EQ(engine.log.lines, expected);
    // GoogleTest evaluates the streamed message only when the check fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(spy.None()) << spy.Calls().front();
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
}

TEST_F(VertexArraysTest, PointersHaveTheirKindsSizes) {
    const float data[20] = {};
    arrays->SetPtr(1, 0, data);
    EXPECT_EQ(GetInt(GL_TEXTURE_COORD_ARRAY_SIZE), 2);
    EXPECT_EQ(GetInt(GL_TEXTURE_COORD_ARRAY_TYPE), GL_FLOAT);
    EXPECT_EQ(GetInt(GL_TEXTURE_COORD_ARRAY_STRIDE), 0);
    EXPECT_EQ(Pointer(GL_TEXTURE_COORD_ARRAY_POINTER), data);
    // A vertex here is two texture floats and three position floats: 5 * 4 = 20 bytes, with the
    // position starting at data + 2.
    arrays->SetPtr(0, 20, data + 2);
    EXPECT_EQ(GetInt(GL_VERTEX_ARRAY_SIZE), 3);
    EXPECT_EQ(GetInt(GL_VERTEX_ARRAY_TYPE), GL_FLOAT);
    EXPECT_EQ(GetInt(GL_VERTEX_ARRAY_STRIDE), 20);
    EXPECT_EQ(Pointer(GL_VERTEX_ARRAY_POINTER), data + 2);

    // A stride of 0 means tightly packed, and for this format OpenGL works it out as 20 bytes. The
    // call also switches the arrays on, and format 0 below switches the texture coordinates off
    // again.
    arrays->SetPtrInterleaved(1, 0, data);
    EXPECT_EQ(Pointer(GL_TEXTURE_COORD_ARRAY_POINTER), data);
    EXPECT_EQ(Pointer(GL_VERTEX_ARRAY_POINTER), data + 2);
    EXPECT_EQ(GetInt(GL_VERTEX_ARRAY_STRIDE), 20);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    arrays->SetPtrInterleaved(0, 0, data);
    EXPECT_EQ(Pointer(GL_VERTEX_ARRAY_POINTER), data);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// The red share of the frame's pixel at (x, y) counted from the top.
int RedAt(int x, int y) {
    unsigned char pixel[4] = {};
    // OpenGL counts rows from the bottom, so in the 600-pixel window row 15 from the top is 600 -
    // 1 - 15 = 584.
    glReadPixels(x, 600 - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return pixel[0];
}

TEST_F(VertexArraysTest, ArraysAndThirtyTwoBitIndicesDraw) {
    gfx->Begin2D();
    // With texturing, depth test and culling off, a covered pixel takes exactly the colour set
    // below.
    gfx->Disable(GL_TEXTURE_2D);
    gfx->Disable(GL_DEPTH_TEST);
    gfx->Disable(GL_CULL_FACE);
    gfx->Color3f(1, 0, 0);
    gfx->ClearColor(0, 0, 0, 1);
    gfx->Clear();
    // Four vertices of a quad at x 10..20, then one far away at index 65536.
    std::vector<float> vertices(3 * 65537, 0.0f);
    const float quad[12] = {10, 10, 0, 20, 10, 0, 20, 20, 0, 10, 20, 0};
    std::copy(quad, quad + 12, vertices.begin());
    vertices[3 * 65536] = 700;
    vertices[3 * 65536 + 1] = 15;
    arrays->SetPtr(0, 0, vertices.data());
    arrays->Enable(0);
    arrays->DrawArrays(GL_QUADS, 0, 4);
    EXPECT_EQ(RedAt(15, 15), 255);
    EXPECT_EQ(RedAt(25, 15), 0);

    // A triangle whose third index needs more than 16 bits reaches the far vertex.
    gfx->Clear();
    // Cut to 16 bits, 65536 would become 0, and the triangle would collapse to a line and draw
    // nothing.
    const uint32_t indices[3] = {0, 3, 65536};
    arrays->DrawElements(GL_TRIANGLES, 3, indices);
    // The triangle runs from (10, 10) and (10, 20) to (700, 15). At x = 355, halfway, it spans y
    // 12.5 to 17.5, so row 15 is inside and row 25 is outside.
    EXPECT_EQ(RedAt(355, 15), 255) << "on the way to (700, 15)";
    EXPECT_EQ(RedAt(355, 25), 0);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

} // namespace
