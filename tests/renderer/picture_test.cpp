// Pictures: textured, blended quads drawn in the pixel projection as the game draws its sprites
// and particles, compared pixel for pixel with the colours they must give.
#include "prism_fixture.h"
#include "support/screen_shot.h"

#include <algorithm>
#include <cmath>

namespace {

struct Rgba {
    int r, g, b, a;
};

// The frame as OpenGL drew it, addressed from the top left like the pixel projection.
class Frame {
public:
    Frame() : m_pixels(800 * 600 * 4) {
        glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
    }
    Rgb At(int x, int y) const {
        const uint8_t* p = &m_pixels[((size_t)(599 - y) * 800 + x) * 4];
        return {p[0], p[1], p[2]};
    }

private:
    std::vector<uint8_t> m_pixels;
};

::testing::AssertionResult Close(const Rgb& actual, const Rgb& expected, int tolerance = 2) {
    if (std::abs(actual.r - expected.r) > tolerance ||
        std::abs(actual.g - expected.g) > tolerance ||
        std::abs(actual.b - expected.b) > tolerance) {
        return ::testing::AssertionFailure()
               << ToString(actual) << " is not " << ToString(expected);
    }
    return ::testing::AssertionSuccess();
}

const Rgb kGrey{128, 128, 128};

class PictureTest : public PrismTest {
protected:
    void SetUp() override {
        PrismTest::SetUp();
        textures = gfx->GetTextureManager();
        gfx->Begin2D();
        gfx->Clear();
    }

    // A picture of one colour, or two: the top half and the bottom half.
    TextureHandle Texture(const std::string& name, Rgba top, Rgba bottom, int size = 32) {
        Picture p;
        p.bytesPerPixel = 4;
        p.width = size;
        p.height = size;
        p.pixel = [top, bottom, size](int, int y) {
            Rgba c = y < size / 2 ? top : bottom;
            return std::vector<uint8_t>{(uint8_t)c.r, (uint8_t)c.g, (uint8_t)c.b, (uint8_t)c.a};
        };
        engine.images.pictures[name] = p;
        return textures->Load(name, true);
    }

    // A sprite exactly as the game draws one: its corners counter-clockwise on screen from the
    // right top, the texture's first row at the top edge.
    void Sprite(const TextureHandle& texture, float x, float y, float width, float height,
                int source = GL_SRC_ALPHA, int destination = GL_ONE_MINUS_SRC_ALPHA) {
        gfx->Disable(GFX_DEPTH_TEST);
        gfx->Enable(GFX_BLEND);
        gfx->SetBlendFunc(source, destination);
        textures->Bind(texture);
        gfx->Begin(GFX_QUADS);
        gfx->TexCoord2f(1, 0);
        gfx->Vertex2f(x + width, y);
        gfx->TexCoord2f(0, 0);
        gfx->Vertex2f(x, y);
        gfx->TexCoord2f(0, 1);
        gfx->Vertex2f(x, y + height);
        gfx->TexCoord2f(1, 1);
        gfx->Vertex2f(x + width, y + height);
        gfx->End();
    }

    ITextureManager* textures = nullptr;
};

TEST_F(PictureTest, SpriteLandsOnItsPixelsWithItsFirstRowOnTop) {
    TextureHandle sprite = Texture("sprite", {255, 0, 0, 255}, {0, 0, 255, 128});
    gfx->Color4f(1, 1, 1, 1);
    Sprite(sprite, 100, 50, 32, 32);
    Frame frame;
    const float a = 128 / 255.0f;
    const Rgb blended{(int)std::lround(128 * (1 - a)), (int)std::lround(128 * (1 - a)),
                      (int)std::lround(255 * a + 128 * (1 - a))};
    for (int x = 100; x < 132; ++x) {
        EXPECT_TRUE(Close(frame.At(x, 50), {255, 0, 0})) << "top row, x " << x;
        EXPECT_TRUE(Close(frame.At(x, 65), {255, 0, 0})) << "last red row, x " << x;
        EXPECT_TRUE(Close(frame.At(x, 66), blended)) << "first blue row, x " << x;
        EXPECT_TRUE(Close(frame.At(x, 81), blended)) << "bottom row, x " << x;
        EXPECT_TRUE(Close(frame.At(x, 49), kGrey)) << "above, x " << x;
        EXPECT_TRUE(Close(frame.At(x, 82), kGrey)) << "below, x " << x;
    }
    for (int y = 50; y < 82; ++y) {
        EXPECT_TRUE(Close(frame.At(99, y), kGrey)) << "left of it, y " << y;
        EXPECT_TRUE(Close(frame.At(132, y), kGrey)) << "right of it, y " << y;
    }
}

// One quad of a texel colour and a renderer colour over the grey of Create, with a blend pair.
struct Blend {
    const char* what;
    int source, destination;
    Rgba texel;
    float colour[4];
    Rgb expected;
};

void PrintTo(const Blend& b, std::ostream* out) { *out << b.what; }

class PictureBlendTest : public PictureTest, public ::testing::WithParamInterface<Blend> {};

TEST_P(PictureBlendTest, QuadBlendsOverTheBackground) {
    const Blend& b = GetParam();
    TextureHandle texture = Texture("quad", b.texel, b.texel, 16);
    gfx->Color4f(b.colour[0], b.colour[1], b.colour[2], b.colour[3]);
    Sprite(texture, 300, 200, 64, 64, b.source, b.destination);
    Frame frame;
    EXPECT_TRUE(Close(frame.At(332, 232), b.expected));
    EXPECT_TRUE(Close(frame.At(299, 232), kGrey));
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, PictureBlendTest,
    ::testing::Values(
        // Sprites and fonts: half-transparent blue over grey.
        Blend{"sprite",
              GL_SRC_ALPHA,
              GL_ONE_MINUS_SRC_ALPHA,
              {0, 0, 255, 128},
              {1, 1, 1, 1},
              {64, 64, 191}},
        // Particles add their light, tinted and faded by their colour.
        Blend{"particle",
              GL_SRC_ALPHA,
              GL_ONE,
              {255, 255, 255, 255},
              {0.0f, 1.0f, 0.0f, 0.5f},
              {128, 255, 128}},
        Blend{
            "faint particle", GL_SRC_ALPHA, GL_ONE, {0, 0, 255, 64}, {1, 1, 1, 1}, {128, 128, 192}},
        // Title pictures carry colours already weighted by their alpha.
        Blend{
            "title", GL_ONE, GL_ONE_MINUS_SRC_ALPHA, {100, 0, 0, 128}, {1, 1, 1, 1}, {164, 64, 64}},
        Blend{"tinted sprite",
              GL_SRC_ALPHA,
              GL_ONE_MINUS_SRC_ALPHA,
              {255, 255, 255, 255},
              {1.0f, 0.0f, 0.0f, 0.5f},
              {191, 64, 64}}),
    [](const ::testing::TestParamInfo<Blend>& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(PictureTest, LaterSpritesCoverEarlierOnesAndTheFrameReachesTheScreen) {
    TextureHandle red = Texture("red", {255, 0, 0, 255}, {255, 0, 0, 255});
    TextureHandle green = Texture("green", {0, 255, 0, 255}, {0, 255, 0, 255});
    gfx->Color4f(1, 1, 1, 1);
    for (int i = 0; i < 10; ++i) {
        Sprite(i % 2 ? green : red, 10.0f + i * 16, 500, 32, 32);
    }
    Frame frame;
    EXPECT_TRUE(Close(frame.At(12, 510), {255, 0, 0}));
    EXPECT_TRUE(Close(frame.At(28, 510), {0, 255, 0})) << "the second covers the first's half";
    EXPECT_TRUE(Close(frame.At(44, 510), {255, 0, 0}));
    EXPECT_TRUE(Close(frame.At(180, 510), {0, 255, 0})) << "the last one's right half";
    EXPECT_TRUE(Close(frame.At(200, 510), kGrey));

    gfx->SwapBuffers();
    glFinish();
    ScreenShot screen;
    ASSERT_TRUE(screen.Valid());
    screen.Save(std::string(TEST_BINARY_DIR) + "/picture_sprites.ppm");
    EXPECT_TRUE(Close(screen.At(12, 510), {255, 0, 0}));
    EXPECT_TRUE(Close(screen.At(28, 510), {0, 255, 0}));
    EXPECT_TRUE(Close(screen.At(400, 100), kGrey));
}

} // namespace
