// Sprites, transforms, animations and scene nodes against a recording renderer: the quad's
// corners and texture rectangle, sheet frames, textures added, failed and cleared, the
// animation's frame steps and the node's draw sequences.
#include "animation.h"
#include "scene_node.h"
#include "sprite.h"
#include "transform.h"

#include "game_fakes.h"
#include "game_globals.h"
#include "recording_gfx.h"

#include <gtest/gtest.h>

namespace {

// Checks what sprites, transforms, animations and scene nodes send to the renderer by comparing
// recorded lines of text. Each test gets a fresh renderer and log, reached by the code under test
// through the globals g_gfx and g_log. A test usually sets up its objects, clears the recorded
// calls, draws, and compares the list, so that loading does not show up in it. Texture uids count
// up from 1 in each test, which is why expected lines can name them.
class SceneTest : public ::testing::Test {
protected:
    // The reset comes first, so that it cannot undo the two pointers set after it.
    void SetUp() override {
        ResetGameGlobals();
        g_gfx = &gfx;
        g_log = &log;
    }
    // The globals point at members of this fixture, so they are reset while those members still
    // exist. Objects local to a test body are already destroyed by then, with the recording
    // renderer still in place.
    void TearDown() override { ResetGameGlobals(); }

    CRecordingGfx gfx;
    CLineLog log;
};

// The expected lines of one textured quad, from half its width and height and its texture
// rectangle. The corners run top right, top left, bottom left, bottom right, with the negative y
// taking the top texture edge t.
std::vector<std::string> Quad(float hw, float hh, float l, float r, float t, float b) {
    auto f = [](float v) {
        char text[32];
        // The same format as the recorder uses for floats, since the lines are compared as text.
        std::snprintf(text, sizeof text, "%g", double(v));
        return std::string(text);
    };
    return {"Begin 7",
            "TexCoord2f " + f(r) + " " + f(t),
            "Vertex2f " + f(hw) + " " + f(-hh),
            "TexCoord2f " + f(l) + " " + f(t),
            "Vertex2f " + f(-hw) + " " + f(-hh),
            "TexCoord2f " + f(l) + " " + f(b),
            "Vertex2f " + f(-hw) + " " + f(hh),
            "TexCoord2f " + f(r) + " " + f(b),
            "Vertex2f " + f(hw) + " " + f(hh),
            "End"};
}

// The first list is taken by value, so the caller's list is not changed by the insertion.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A transform that counts its deletions, as a flight controller shared with a node.
class CCountedTransform : public CTransform {
public:
    // The count lives outside the object, so that it can still be read after the deletion.
    explicit CCountedTransform(int* deleted) : m_deleted(deleted) {}
    ~CCountedTransform() override { ++*m_deleted; }
    void Update(const ActionBuffer*, float step) override { steps += step; }

    float steps = 0.0f;

private:
    int* m_deleted;
};

// A mesh that implements only what it must.
class CPlainMesh : public IMesh {
public:
    void Render() override { g_gfx->Begin(GFX_QUADS); }
    void PrepareDraw() override {}
};

} // namespace

TEST_F(SceneTest, ASpriteDrawsItsQuadAroundTheOrigin) {
    CSprite sprite;
    // A size of 48 by 48 puts the corners 24 from the origin on each side.
    sprite.Load(48, 48, "paket1");
    gfx.calls.clear();
    sprite.Render();
    EXPECT_EQ(gfx.calls,
              Joined({"Disable 0xB71", "Disable 0xBE2", "Bind 1"}, Quad(24, 24, 0, 1, 0, 1)));

    sprite.SetSize(100, 20);
    sprite.SetBlend(true);
    gfx.calls.clear();
    sprite.Render();
    EXPECT_EQ(gfx.calls,
              Joined({"Disable 0xB71", "Enable 0xBE2", "SetBlendFunc 0x302 0x303", "Bind 1"},
                     Quad(50, 10, 0, 1, 0, 1)));

    sprite.SetBlendFunc(GFX_SRC_ALPHA, GFX_ONE);
    gfx.calls.clear();
    sprite.Render();
    // Entries 0 and 1 are the Disable and Enable lines, so the blend function is the third call.
    EXPECT_EQ(gfx.calls[2], "SetBlendFunc 0x302 1");

    gfx.calls.clear();
    sprite.PrepareDraw();
    EXPECT_EQ(gfx.calls, std::vector<std::string>{"Begin2D"});
}

TEST_F(SceneTest, SheetFramesRunRowByRowFromTheTopLeft) {
    struct Case {
        int frame;
        float left, right, top, bottom;
    };
    // Frame 6 in a sheet of 4 columns is column 6 % 4 = 2 and row 6 / 4 = 1: left is 2 * 0.25 =
    // 0.5 and top is 1 * 0.1875. The last frame, 19, is column 3 of row 4, and its bottom edge is
    // 0.9375, not 1.
    const Case cases[] = {{6, 0.5f, 0.75f, 0.1875f, 0.375f},
                          {0, 0.0f, 0.25f, 0.0f, 0.1875f},
                          {3, 0.75f, 1.0f, 0.0f, 0.1875f},
                          {4, 0.0f, 0.25f, 0.1875f, 0.375f},
                          {19, 0.75f, 1.0f, 0.75f, 0.9375f}};
    CSprite sprite;
    sprite.Load(64, 64, "shield");
    sprite.SetAnimation(4, 5, 0.25f, 0.1875f);
    for (const Case& c : cases) {
        sprite.SetFrame(c.frame);
        EXPECT_EQ(sprite.frame, c.frame);
        EXPECT_FLOAT_EQ(sprite.left, c.left) << c.frame;
        EXPECT_FLOAT_EQ(sprite.right, c.right) << c.frame;
        EXPECT_FLOAT_EQ(sprite.top, c.top) << c.frame;
        EXPECT_FLOAT_EQ(sprite.bottom, c.bottom) << c.frame;
    }
    gfx.calls.clear();
    sprite.Render();
    // The loop ended on frame 19, so its rectangle is the one drawn.
    EXPECT_EQ(gfx.Calls("TexCoord2f"),
              (std::vector<std::string>{"TexCoord2f 1 0.75", "TexCoord2f 0.75 0.75",
                                        "TexCoord2f 0.75 0.9375", "TexCoord2f 1 0.9375"}));

    // The same frame again is not recomputed.
    sprite.left = 0.125f;
    // A recomputation would put left back to 0.75 and overwrite the planted 0.125.
    sprite.SetFrame(19);
    EXPECT_FLOAT_EQ(sprite.left, 0.125f);
}

TEST_F(SceneTest, WithoutASheetFramesChangeNothing) {
    CSprite sprite;
    sprite.Load(10, 10, "logo");
    sprite.SetFrame(6);
    // -1 means that no sheet frame was chosen; the rectangle still covers the whole texture.
    EXPECT_EQ(sprite.frame, -1);
    EXPECT_EQ(sprite.left, 0.0f);
    EXPECT_EQ(sprite.right, 1.0f);
    EXPECT_EQ(sprite.top, 0.0f);
    EXPECT_EQ(sprite.bottom, 1.0f);

    // A sheet without columns has no frames either (and divides by nothing).
    sprite.SetAnimation(0, 0, 0.5f, 0.5f);
    sprite.SetFrame(3);
    EXPECT_EQ(sprite.frame, -1);
}

TEST_F(SceneTest, TexturesAreAddedInOrderAndTheLastIsDrawn) {
    gfx.textures.missing = {"nothing"};
    CSprite sprite;
    // The result is the texture's index in the sprite's list, not its uid, which is one higher
    // here.
    EXPECT_EQ(sprite.AddTexture("a"), 0);
    EXPECT_EQ(sprite.AddTexture("b"), 1);
    EXPECT_EQ(sprite.AddTexture("c"), 2);
    EXPECT_EQ(gfx.Calls("Load"),
              (std::vector<std::string>{"Load a mipmap", "Load b mipmap", "Load c mipmap"}));
    gfx.calls.clear();
    sprite.Render();
    EXPECT_EQ(gfx.Calls("Bind"), std::vector<std::string>{"Bind 3"});

    // A texture that fails to load stays in the list as the null handle and draws untextured.
    EXPECT_EQ(sprite.AddTexture("nothing"), 3);
    gfx.calls.clear();
    sprite.Render();
    EXPECT_EQ(gfx.Calls("Bind"), std::vector<std::string>{"Bind 0"});
    EXPECT_EQ(gfx.Calls("Vertex2f").size(), 4u);
}

TEST_F(SceneTest, ClearedTexturesAreDeletedAndTheSpriteDrawsUntextured) {
    CSprite sprite;
    sprite.Load(32, 32, "logo");
    sprite.AddTexture("logo2");
    gfx.calls.clear();
    sprite.ClearTextures();
    // Deletion goes in the order of adding, one call for each texture.
    EXPECT_EQ(gfx.calls, (std::vector<std::string>{"Delete 1", "Delete 2"}));
    EXPECT_TRUE(sprite.textures.empty());

    gfx.calls.clear();
    sprite.Render();
    EXPECT_EQ(gfx.Calls("Bind"), std::vector<std::string>{"Bind 0"});

    // A texture added afterwards is drawn again.
    sprite.AddTexture("logo3");
    gfx.calls.clear();
    sprite.Render();
    // The recorder does not reuse the uids 1 and 2 of the deleted textures, so the new one is 3.
    EXPECT_EQ(gfx.Calls("Bind"), std::vector<std::string>{"Bind 3"});
}

TEST_F(SceneTest, AMeshDeletesItsTexturesWhenDestroyed) {
    {
        // The inner block ends the sprite's life before the calls are checked; the clear leaves
        // only what its destructor does.
        CSprite sprite;
        sprite.Load(8, 8, "one");
        sprite.AddTexture("two");
        gfx.calls.clear();
    }
    EXPECT_EQ(gfx.calls, (std::vector<std::string>{"Delete 1", "Delete 2"}));
}

TEST_F(SceneTest, OperationsAMeshDoesNotImplementAreLogged) {
    CPlainMesh mesh;
    CAnimation animation;
    EXPECT_FALSE(mesh.CanAnimate());
    mesh.RenderAll();
    mesh.RenderAnimated(&animation);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"IMesh::RenderAll FAILED, not implemented",
                                        "IMesh::RenderAnimated FAILED, not implemented"}));
    CSprite sprite;
    sprite.RenderAll();
    // The sprite does not implement RenderAll either, so it adds a third line to the two above.
    EXPECT_EQ(log.lines.size(), 3u);
    // CPlainMesh's Render would record a Begin, so an empty list shows that neither call falls
    // back to it.
    EXPECT_TRUE(gfx.calls.empty());
}

TEST_F(SceneTest, AnAnimationStepsAtMostOneFramePerCall) {
    CAnimation animation;
    EXPECT_EQ(animation.framesPerSecond, 6.0f);
    animation.firstFrame = 0;
    animation.lastFrame = 19;
    animation.currentFrame = 0;
    animation.nextFrame = 1;
    animation.framesPerSecond = 20.0f;

    // One step is worth 20 / 150 = 0.1333 frames. Seven steps add up to 0.9333, still below one
    // frame; the eighth makes 1.0667, which moves on one frame and keeps 0.0667.
    const float step = 1.0f / 150.0f;
    for (int i = 1; i <= 7; ++i) {
        animation.Advance(step);
        ASSERT_EQ(animation.currentFrame, 0) << "step " << i;
    }
    animation.Advance(step);
    EXPECT_EQ(animation.currentFrame, 1) << "the first change is at the 8th step";
    EXPECT_NEAR(animation.fraction, 0.0667f, 0.0001f);

    // 20 changes per second on average; after frame 19 comes frame 0.
    int changes = 0, wraps = 0;
    int last = animation.currentFrame;
    for (int i = 0; i < 1500; ++i) {
        animation.Advance(step);
        if (animation.currentFrame != last) {
            ++changes;
            if (animation.currentFrame == 0) {
                EXPECT_EQ(last, 19);
                ++wraps;
            } else {
                EXPECT_EQ(animation.currentFrame, last + 1);
            }
            last = animation.currentFrame;
        }
    }
    // 1500 steps of 0.1333 frames are 200 changes, and 200 over a range of 20 frames is 10 wraps.
    // The fraction carried in and rounding may shift the count by one.
    EXPECT_NEAR(changes, 200, 1);
    EXPECT_EQ(wraps, 10);

    // A long step is stepped off over later calls.
    CAnimation slow;
    slow.lastFrame = 9;
    slow.nextFrame = 1;
    slow.Advance(0.5f); // 3 frames' worth
    EXPECT_EQ(slow.currentFrame, 1);
    // A step of zero adds no time, so only the remainder works here: 3 frames' worth drops to 2,
    // then to 1, and a change needs more than 1.
    slow.Advance(0.0f);
    EXPECT_EQ(slow.currentFrame, 2);
    slow.Advance(0.0f);
    EXPECT_EQ(slow.currentFrame, 2) << "exactly 1.0 left does not step";
}

TEST_F(SceneTest, ATransformTranslatesThenRotates) {
    CTransform transform;
    EXPECT_EQ(transform.GetPosition()[0], 0.0f);
    transform.SetPosition(400, 300, 0);
    transform.SetAngle(180);
    gfx.calls.clear();
    transform.Apply();
    // Translating first makes the rotation turn the object about its own position; the other order
    // would swing it around the origin. The axis is y until another is set.
    EXPECT_EQ(gfx.calls, (std::vector<std::string>{"Translatef 400 300 0", "Rotatef 180 0 1 0"}));
    transform.SetRotationAxis(0, 0, 1);
    gfx.calls.clear();
    transform.Apply();
    EXPECT_EQ(gfx.calls[1], "Rotatef 180 0 0 1");
    EXPECT_EQ(transform.GetPosition()[1], 300.0f);
}

TEST_F(SceneTest, ANodeDrawsPlainOrAnimated) {
    CSprite sprite;
    sprite.Load(48, 48, "paket1");
    sprite.SetAnimation(4, 5, 0.25f, 0.1875f);
    CSceneNode node;
    node.mesh = &sprite;
    node.transform->SetPosition(100, 200, 0);

    gfx.calls.clear();
    node.Draw();
    // Begin2D comes from the mesh's PrepareDraw and precedes the push. The sheet is set but there
    // is no animation, so the whole texture is drawn.
    EXPECT_EQ(gfx.calls,
              Joined(Joined({"Begin2D", "PushMatrix", "Translatef 100 200 0", "Rotatef 0 0 1 0",
                             "Disable 0xB71", "Disable 0xBE2", "Bind 1"},
                            Quad(24, 24, 0, 1, 0, 1)),
                     {"PopMatrix"}));

    node.animation = new CAnimation();
    // The node hands the animation's current frame to the sprite: frame 6 gives the rectangle
    // worked out in the sheet test.
    node.animation->currentFrame = 6;
    gfx.calls.clear();
    node.Draw();
    EXPECT_EQ(gfx.calls,
              Joined(Joined({"Begin2D", "PushMatrix", "Translatef 100 200 0", "Rotatef 0 0 1 0",
                             "Disable 0xB71", "Disable 0xBE2", "Bind 1"},
                            Quad(24, 24, 0.5f, 0.75f, 0.1875f, 0.375f)),
                     {"PopMatrix"}));

    // Without a mesh the matrix is still pushed and popped.
    CSceneNode empty;
    gfx.calls.clear();
    empty.Draw();
    // Begin2D is absent, because it is the mesh that asks for it.
    EXPECT_EQ(gfx.calls, (std::vector<std::string>{"PushMatrix", "Translatef 0 0 0",
                                                   "Rotatef 0 0 1 0", "PopMatrix"}));
}

TEST_F(SceneTest, ANodeAnimatesUnlessPaused) {
    CSceneNode node;
    node.animation = new CAnimation();
    node.animation->lastFrame = 3;
    node.animation->nextFrame = 1;
    node.Update(nullptr, 0.2f); // 6 fps: 1.2 frames
    EXPECT_EQ(node.animation->currentFrame, 1);
    node.animationPaused = true;
    // Unpaused, half a second would add 3 frames' worth; the fraction checked below shows that
    // paused time is dropped and not saved up.
    node.Update(nullptr, 0.5f);
    EXPECT_EQ(node.animation->currentFrame, 1);
    EXPECT_NEAR(node.animation->fraction, 0.2f, 1e-5f);
}

TEST_F(SceneTest, ASharedTransformIsUsedButNeverDeleted) {
    int deleted = 0;
    // Both transforms are locals declared outside the node's block: they outlive it, and a delete
    // by the node would be invalid.
    CCountedTransform first(&deleted);
    CCountedTransform controller(&deleted);
    {
        CSceneNode node;
        node.ShareTransform(&first);
        // Sharing a second transform replaces the first, again without deleting it.
        node.ShareTransform(&controller);
        EXPECT_EQ(deleted, 0) << "a shared transform is never deleted by the node";
        EXPECT_TRUE(node.transformShared);
        node.Update(nullptr, 0.25f);
        EXPECT_EQ(controller.steps, 0.25f);
        // The position is changed after sharing and still shows in the draw, so the node uses this
        // very object and no copy.
        controller.SetPosition(5, 6, 0);
        gfx.calls.clear();
        node.Draw();
        EXPECT_EQ(gfx.Calls("Translatef"), std::vector<std::string>{"Translatef 5 6 0"});
    }
    // Checked once more after the node's destructor has run.
    EXPECT_EQ(deleted, 0);

    // A node's own transform is deleted with it.
    int ownDeleted = 0;
    {
        CSceneNode node;
        // The transform the node was built with is freed by hand before its pointer is
        // overwritten. It was not set through ShareTransform, so the node still counts the
        // replacement as its own.
        delete node.transform;
        node.transform = new CCountedTransform(&ownDeleted);
    }
    EXPECT_EQ(ownDeleted, 1);
}

TEST_F(SceneTest, AnimateStartsTheRangeAgainOnTheSameAnimation) {
    CSceneNode node;
    node.Animate(0, 19, 20.0f);
    ASSERT_NE(node.animation, nullptr);
    CAnimation* made = node.animation;
    // Each call is worth 0.05 * 20 = 1 frame, so about 30 changes in a range of 20 frames end
    // partway through it, away from frame 0.
    for (int i = 0; i < 30; ++i)
        node.animation->Advance(0.05f);
    EXPECT_NE(node.animation->currentFrame, 0);

    node.Animate(4, 9, 40.0f);
    // Pointers to the animation taken before the second call stay good, since the object is
    // reused.
    EXPECT_EQ(node.animation, made) << "a second call makes no second animation";
    EXPECT_EQ(node.animation->firstFrame, 4);
    EXPECT_EQ(node.animation->lastFrame, 9);
    EXPECT_EQ(node.animation->currentFrame, 4);
    EXPECT_EQ(node.animation->nextFrame, 5);
    // Progress towards the next frame is dropped too, so the new range starts with a full first
    // frame.
    EXPECT_EQ(node.animation->fraction, 0.0f);
    EXPECT_EQ(node.animation->framesPerSecond, 40.0f);
}
