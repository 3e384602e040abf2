// The texture manager against a real OpenGL context: shared textures by name, handles and the
// bind cache, uploads, deletion, statistics, and what it refuses.
#include "prism_fixture.h"

#include "texture_manager.h"

#include <dlfcn.h>

namespace {

// Loads made-up pictures through the texture manager and compares three views of the result: the
// handle returned, the OpenGL calls recorded by a spy, and the state read back from the context. A
// handle carries an index and a uid; the uid identifies the texture, while uid 0 means that there
// is none. Because the manager skips binds it believes are redundant, many tests bind another
// texture first, so that the bind under test has to reach OpenGL. Byte totals and block counts are
// checked against the sizes of the pictures.
Picture Solid(int bytesPerPixel, int width, int height, std::vector<uint8_t> colour) {
    Picture p;
    p.bytesPerPixel = bytesPerPixel;
    p.width = width;
    p.height = height;
    // The colour is captured by copy, because the function is called long after this parameter is
    // gone.
    p.pixel = [colour](int, int) { return colour; };
    return p;
}

class TextureManagerTest : public PrismTest {
protected:
    // The three pictures differ in size, so their byte counts tell them apart: 4*4*4 = 64, 8*2*3 =
    // 48 and 2*2*4 = 16.
    void SetUp() override {
        PrismTest::SetUp();
        textures = gfx->GetTextureManager();
        engine.images.pictures["paket1"] = Solid(4, 4, 4, {255, 0, 0, 255});
        engine.images.pictures["paket2"] = Solid(3, 8, 2, {0, 255, 0});
        engine.images.pictures["paket3"] = Solid(4, 2, 2, {0, 0, 255, 128});
        engine.log.lines.clear();
    }

    // The texture object the upload left bound.
    GLint LoadBound(const char* name, TextureHandle* handle, bool mipmap = false) {
        *handle = textures->Load(name, mipmap);
        // This is the new texture's name only when the load really uploaded, so the tests call the
        // helper once for each name.
        return GetInt(GL_TEXTURE_BINDING_2D);
    }

    ITextureManager* textures = nullptr;
};

// Does without the fixture and opens prism.so itself, because exact first values can be expected
// only when nothing has been loaded through the module before. The other tests compare uids with
// each other or set the counter themselves.
TEST(TextureModuleTest, FirstTextureOfAFreshModuleHasIndex0AndUid1) {
    RecordedBoxes boxes;
    TestWindow window;
    CRendererEngine engine;
    engine.images.pictures["paket1"] = Solid(4, 2, 2, {1, 2, 3, 4});
    // RTLD_NOW resolves every symbol here, so a missing one fails with a message from dlerror and
    // not later in the middle of a call.
    void* module = dlopen(RUN_DIR "/prism.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    // dlsym returns an untyped pointer, so the compiler cannot check this signature; it has to be
    // kept equal to the exported function by hand.
    auto getGfx = reinterpret_cast<IGfxAPI* (*)(IEngine*)>(dlsym(module, "GetGfxAPI"));
    ASSERT_NE(getGfx, nullptr);
    IGfxAPI* gfx = getGfx(&engine);
    ASSERT_TRUE(gfx->Create(window.window, 800, 600, 16, 16, 0, true));
    TextureHandle first = gfx->GetTextureManager()->Load("paket1", false);
    EXPECT_EQ(first.index, 0);
    EXPECT_EQ(first.uid, 1u);
    // Release has to come before dlclose, which may unmap the code that this call runs in.
    gfx->Release();
    dlclose(module);
}

// The name alone decides whether a texture is shared. The second load asks for mipmaps, yet it
// gets the first handle back without decoding or uploading again, so whoever loads a name first
// settles its mipmaps.
TEST_F(TextureManagerTest, OneNameIsOneTextureAndItsSecondMipmapFlagIsIgnored) {
    GlSpy spy;
    TextureHandle first = textures->Load("paket1", false);
    TextureHandle again = textures->Load("paket1", true);
    EXPECT_NE(first.uid, 0u);
    EXPECT_EQ(first, again);
    EXPECT_EQ(first.index, again.index);
    EXPECT_EQ(spy.Count("glGenTextures"), 1);
    EXPECT_EQ(spy.Count("gluBuild2DMipmaps"), 0);
    EXPECT_EQ(engine.images.loads, std::vector<std::string>{"paket1"}) << "no second decoding";
    EXPECT_EQ(textures->GetCount(), 1);
    // No picture is called "Paket1", so this load fails with uid 0. A lookup that ignored case
    // would have found the first texture and returned its uid.
    EXPECT_EQ(textures->Load("Paket1", false).uid == first.uid, false) << "names are exact";
    EXPECT_TRUE(engine.log.lines.empty());
}

// If the first uid is n, the unknown name uses up n + 1 and the failing picture n + 2, so the next
// good load gets n + 3. The index moves from 0 to 1 only, since it counts the records kept.
TEST_F(TextureManagerTest, FailedLoadGivesTheNullHandleAndStillCostsAUid) {
    TextureHandle before = textures->Load("paket1", false);
    TextureHandle missing = textures->Load("nowhere", false);
    engine.images.pictures["broken"] = Solid(4, 2, 2, {0});
    engine.images.pictures["broken"].fails = true;
    TextureHandle broken = textures->Load("broken", false);
    TextureHandle after = textures->Load("paket2", false);
    EXPECT_EQ(missing.uid, 0u);
    EXPECT_EQ(broken.uid, 0u);
    EXPECT_EQ(missing, textures->GetNullHandle());
    EXPECT_EQ(after.uid, before.uid + 3) << "each failed load used a uid";
    EXPECT_EQ(after.index, 1) << "no record was kept";
    EXPECT_EQ(textures->GetCount(), 2);
    EXPECT_TRUE(engine.log.lines.empty()) << "the image loader logs the reason, not the manager";
    // Covers the two good loads as well: their pixel blocks have been freed after the upload.
    EXPECT_EQ(engine.memory.live, 0);
}

// The handles b and c were given out while a stood before them in the list. After the delete their
// stored indices may no longer match, so the uid has to lead to the right texture.
TEST_F(TextureManagerTest, HandleFindsItsTextureAfterEarlierOnesAreDeleted) {
    TextureHandle a, b, c;
    LoadBound("paket1", &a);
    GLint nameB = LoadBound("paket2", &b);
    GLint nameC = LoadBound("paket3", &c);
    textures->Delete(a);
    EXPECT_EQ(textures->GetCount(), 2);
    // The last upload left c bound, so binding b and then c changes the binding both times.
    textures->Bind(b);
    EXPECT_EQ(GetInt(GL_TEXTURE_BINDING_2D), nameB);
    textures->Bind(c);
    EXPECT_EQ(GetInt(GL_TEXTURE_BINDING_2D), nameC);
    EXPECT_TRUE(glIsTexture(nameB));
}

// The index is only a hint for the lookup. With two textures, -1, -1000, 2 and 1 << 30 lie outside
// the list and must not be used to read it, while 0 is inside but belongs to a. In each case the
// uid still finds b.
TEST_F(TextureManagerTest, HandleIndexIsUsedOnlyInsideTheList) {
    TextureHandle a, b;
    LoadBound("paket1", &a);
    GLint nameB = LoadBound("paket2", &b);
    textures->Bind(a);
    for (int index : {-1, -1000, 2, 1 << 30, 0}) {
        TextureHandle odd = b;
        odd.index = index;
        textures->Bind(odd);
        EXPECT_EQ(GetInt(GL_TEXTURE_BINDING_2D), nameB) << "index " << index;
        // Moves the binding away from b; otherwise the next round would pass even if its bind did
        // nothing.
        textures->Bind(a);
    }
    // The opposite case: the index is valid, but no record has this uid, so the index alone must
    // not select the texture there.
    TextureHandle stranger;
    stranger.index = 1;
    stranger.uid = 0xDEAD;
    textures->Bind(stranger);
    EXPECT_EQ(GetInt(GL_TEXTURE_BINDING_2D), 0) << "a handle naming no texture binds none";
}

TEST_F(TextureManagerTest, BindCacheKeepsRepeatedBindsFromOpenGL) {
    GlSpy spy;
    textures->Bind(textures->GetNullHandle());
    EXPECT_TRUE(spy.None()) << "texture 0 is bound already";

    TextureHandle a, b;
    GLint nameA = LoadBound("paket1", &a);
    LoadBound("paket2", &b);
    // Drops the calls made by the two uploads, so the counts below start from zero.
    spy.Forget();
    textures->Bind(b);
    EXPECT_EQ(spy.Count("glBindTexture"), 0) << "the upload left it bound";
    textures->Bind(a);
    textures->Bind(a);
    textures->Bind(a);
    EXPECT_EQ(spy.Count("glBindTexture"), 1);
    EXPECT_EQ(GetInt(GL_TEXTURE_BINDING_2D), nameA);

    // Deleting the bound texture keeps the cache: binding it again reaches nothing.
    textures->Delete(a);
    spy.Forget();
    textures->Bind(a);
    EXPECT_TRUE(spy.None());
    EXPECT_EQ(GetInt(GL_TEXTURE_BINDING_2D), 0) << "OpenGL unbound the deleted texture itself";
    // The cache still holds a, so b counts as a change and is bound for real.
    textures->Bind(b);
    EXPECT_EQ(spy.Count("glBindTexture"), 1);
}

// The counter holds the uid given out last: from 0xFFFFFFFE the next is 0xFFFFFFFF. One more step
// would wrap to 0, which marks the null handle, so numbering goes on at 1.
TEST_F(TextureManagerTest, UidAfterTheLargestIsOne) {
    g_textureUid = 0xFFFFFFFEu;
    EXPECT_EQ(textures->Load("paket1", false).uid, 0xFFFFFFFFu);
    EXPECT_EQ(textures->Load("paket2", false).uid, 1u);
    EXPECT_EQ(textures->Load("paket3", false).uid, 2u);
}

// The total is 64 bytes for paket1 plus 48 for paket2, which makes 112. The smaller mipmap levels
// of paket2 are not counted. With true, the names follow the total, one line for each record.
TEST_F(TextureManagerTest, StatisticsLineCountsRecordsAndBytes) {
    textures->Load("paket1", false);
    textures->Load("paket2", true);
    textures->LogStats(false);
    EXPECT_EQ(engine.log.lines, std::vector<std::string>{"Antal texturer 2, gfx mem in use 112"});
    engine.log.lines.clear();
    textures->LogStats(true);
    EXPECT_EQ(engine.log.lines, (std::vector<std::string>{"Antal texturer 2, gfx mem in use 112",
                                                          "paket1", "paket2"}));
    engine.log.lines.clear();
    // Loading a known name returns the existing handle, so this deletes the first texture and
    // makes no new one. The unknown uid after it changes nothing, which leaves paket2's 48 bytes.
    textures->Delete(textures->Load("paket1", false));
    TextureHandle gone;
    gone.uid = 12345;
    textures->Delete(gone);
    textures->LogStats(false);
    EXPECT_EQ(engine.log.lines, std::vector<std::string>{"Antal texturer 1, gfx mem in use 48"});
}

// How an image of each form is uploaded.
struct UploadCase {
    int bytesPerPixel;
    bool mipmap;
    GLenum format;
    // Only the minifying filter depends on mipmaps; the magnifying filter is expected to be
    // GL_LINEAR in every case.
    GLint minFilter;
};

void PrintTo(const UploadCase& c, std::ostream* out) {
    *out << c.bytesPerPixel << " bytes" << (c.mipmap ? ", mipmaps" : "");
}

class TextureUploadTest : public TextureManagerTest,
                          public ::testing::WithParamInterface<UploadCase> {};

TEST_P(TextureUploadTest, UploadsTheComponentsAndSetsTheFilters) {
    const UploadCase& c = GetParam();
    Picture p;
    p.bytesPerPixel = c.bytesPerPixel;
    p.width = 4;
    p.height = 2;
    // Red changes with the column and green with the row, so swapped or shifted texels would show.
    // The largest values, 180 and 200, fit in a byte. A picture of 3 bytes a pixel uses only the
    // first three and drops the 99.
    p.pixel = [](int x, int y) {
        return std::vector<uint8_t>{(uint8_t)(x * 60), (uint8_t)(y * 200), 7, 99};
    };
    engine.images.pictures["picture"] = p;
    GlSpy spy;
    TextureHandle handle = textures->Load("picture", c.mipmap);
    ASSERT_NE(handle.uid, 0u);
    // OpenGL's default alignment of 4 would expect padded rows: a row of two 3-byte pixels has 6
    // bytes but would be read as 8.
    EXPECT_EQ(spy.CountExactly(spy::Call("glPixelStorei", GL_UNPACK_ALIGNMENT, 1)), 1);
    if (c.mipmap) {
        // The byte count doubles as the internal format, because OpenGL still accepts the plain
        // component counts 3 and 4 there.
        EXPECT_EQ(spy.Count(spy::Call("gluBuild2DMipmaps", GL_TEXTURE_2D, c.bytesPerPixel, 4, 2,
                                      c.format, GL_UNSIGNED_BYTE)),
                  1);
        EXPECT_EQ(spy.Count("glTexImage2D"), 0);
    } else {
        EXPECT_EQ(spy.Count(spy::Call("glTexImage2D", GL_TEXTURE_2D, 0, c.bytesPerPixel, 4, 2, 0,
                                      c.format, GL_UNSIGNED_BYTE)),
                  1);
    }
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, c.minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &value);
    // A texture stored as RGB has no alpha bits at all.
    EXPECT_EQ(value > 0, c.bytesPerPixel == 4);

    // The pixels arrive row for row as they were in memory.
    std::vector<uint8_t> back(4 * 2 * 4);
    // Asking for GL_RGBA gives four bytes a texel whatever was uploaded, hence 4 * 2 * 4 = 32
    // bytes. OpenGL fills in a missing alpha as 255.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            const uint8_t* texel = &back[(y * 4 + x) * 4];
            EXPECT_EQ(texel[0], x * 60);
            EXPECT_EQ(texel[1], y * 200);
            EXPECT_EQ(texel[2], 7);
            EXPECT_EQ(texel[3], c.bytesPerPixel == 4 ? 99 : 255);
        }
    }
    EXPECT_EQ(engine.memory.live, 0) << "the pixel memory went back to the engine";
}

INSTANTIATE_TEST_SUITE_P(Forms, TextureUploadTest,
                         ::testing::Values(UploadCase{3, false, GL_RGB, GL_LINEAR},
                                           UploadCase{4, false, GL_RGBA, GL_LINEAR},
                                           UploadCase{3, true, GL_RGB, GL_LINEAR_MIPMAP_NEAREST},
                                           UploadCase{4, true, GL_RGBA, GL_LINEAR_MIPMAP_NEAREST}));

// The refusal has to come after the image is decoded, since only then is the pixel size known, but
// before an OpenGL texture is made. Each load therefore still owns a block that it must free. The
// names differ, so all five pictures are decoded.
TEST_F(TextureManagerTest, OnlyThreeOrFourBytesAPixelAreUploaded) {
    GlSpy spy;
    for (int bytesPerPixel : {0, 1, 2, 5, -1}) {
        std::string name = "odd" + std::to_string(bytesPerPixel);
        engine.images.pictures[name] = Solid(bytesPerPixel, 2, 2, {9});
        EXPECT_EQ(textures->Load(name, false).uid, 0u) << bytesPerPixel;
    }
    // One block for each load: even the sizes 0 and -1 get a one-byte block from the test memory.
    EXPECT_EQ(engine.memory.freed, 5);
    EXPECT_EQ(engine.memory.live, 0) << "the pixels are freed all the same";
    EXPECT_EQ(textures->GetCount(), 0);
    EXPECT_EQ(spy.Count("glGenTextures"), 0);

    uint8_t pixels[16] = {};
    CImage image;
    image.pixels = pixels;
    image.width = 2;
    image.height = 2;
    // The same rule holds for an image passed in directly, which does not go through the loader.
    for (int bytesPerPixel : {0, 2, 5}) {
        image.bytesPerPixel = bytesPerPixel;
        EXPECT_EQ(textures->CreateFromImage(&image, false).uid, 0u) << bytesPerPixel;
    }
    EXPECT_EQ(textures->GetCount(), 0);
    EXPECT_EQ(spy.Count("glGenTextures"), 0);
}

// 65536 * 65536 * 4 is 2^34 and 2^30 * 2 * 4 is 2^33. Neither fits in 32 bits, and the low 32 bits
// of both are 0, so a truncated product would look like an empty image. The other two sizes give a
// negative count, -16.
TEST_F(TextureManagerTest, SizesWhoseByteCountOverflowsAreRefused) {
    GlSpy spy;
    uint8_t pixels[16] = {};
    CImage image;
    image.pixels = pixels;
    image.bytesPerPixel = 4;
    const std::pair<int, int> sizes[] = {{65536, 65536}, {1 << 30, 2}, {-2, 2}, {2, -2}};
    for (const auto& size : sizes) {
        image.width = size.first;
        image.height = size.second;
        EXPECT_EQ(textures->CreateFromImage(&image, false).uid, 0u)
            << size.first << " x " << size.second;
    }
    EXPECT_EQ(spy.Count("glTexImage2D"), 0) << "nothing was read from the small buffer";
    // The refused images must not have changed the byte total either.
    textures->LogStats(false);
    EXPECT_EQ(engine.log.lines.back(), "Antal texturer 0, gfx mem in use 0");
}

// Tests both sides of the limit: 255 characters are accepted and 256 are refused. The refusal
// comes before the loader is called and before a uid is taken, unlike a failed load, which does
// cost a uid.
TEST_F(TextureManagerTest, NamesThatDoNotFitTheRecordAreRefused) {
    const std::string longest(255, 'a');
    const std::string tooLong(256, 'b');
    engine.images.pictures[longest] = Solid(4, 2, 2, {1});
    engine.images.pictures[tooLong] = Solid(4, 2, 2, {1});
    uint32_t counter = g_textureUid;
    EXPECT_EQ(textures->Load(tooLong, false).uid, 0u);
    EXPECT_EQ(g_textureUid, counter) << "no record was made";
    EXPECT_TRUE(engine.images.loads.empty());
    TextureHandle kept = textures->Load(longest, false);
    EXPECT_NE(kept.uid, 0u);
    // Finding the record again shows that the longest name was stored whole and not cut short.
    EXPECT_EQ(textures->Load(longest, false), kept);
    textures->LogStats(true);
    EXPECT_EQ(engine.log.lines.back(), longest);
}

// Pixels passed in directly stay the caller's property. Here they are a local array, so the
// manager must not free them as it does the blocks from the image loader.
TEST_F(TextureManagerTest, ImageRecordMakesANamelessTextureAndKeepsItsPixels) {
    uint8_t pixels[2 * 2 * 3] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    CImage image;
    image.pixels = pixels;
    image.bytesPerPixel = 3;
    image.width = 2;
    image.height = 2;
    TextureHandle made = textures->CreateFromImage(&image, false);
    EXPECT_NE(made.uid, 0u);
    EXPECT_EQ(made.index, 0);
    GLint name = GetInt(GL_TEXTURE_BINDING_2D);
    EXPECT_NE(name, 0);
    EXPECT_EQ(image.pixels, pixels) << "the caller keeps the pixels";
    EXPECT_EQ(pixels[0], 10);

    // An image left at its defaults is accepted, unlike one with a bad pixel size: it gets a uid
    // and a record, but binding it gives texture 0.
    CImage empty;
    TextureHandle none = textures->CreateFromImage(&empty, true);
    EXPECT_NE(none.uid, 0u) << "a record without an OpenGL texture";
    EXPECT_EQ(textures->GetCount(), 2);
    textures->Bind(none);
    EXPECT_EQ(GetInt(GL_TEXTURE_BINDING_2D), 0);
    textures->Bind(made);
    EXPECT_EQ(GetInt(GL_TEXTURE_BINDING_2D), name);
    textures->LogStats(true);
    // The 12 bytes are 2 * 2 * 3 from the first image; the empty one adds none. Each nameless
    // record still writes its own, empty, line.
    EXPECT_EQ(engine.log.lines,
              (std::vector<std::string>{"Antal texturer 2, gfx mem in use 12", "", ""}));
}

// Both loads return the same handle, and nothing counts the users, so the first delete removes the
// texture for everyone. Code that shares a name has to agree on who deletes it.
TEST_F(TextureManagerTest, SharedTextureDeletedByOneUserIsGoneForBoth) {
    TextureHandle cursor = textures->Load("paket1", false);
    TextureHandle sprite = textures->Load("paket1", true);
    // Moves the cache off the shared handle, so the later bind has to look the texture up and
    // finds it gone.
    textures->Bind(textures->GetNullHandle());
    textures->Delete(cursor);
    textures->Bind(sprite);
    EXPECT_EQ(GetInt(GL_TEXTURE_BINDING_2D), 0);
    textures->Delete(sprite);
    EXPECT_EQ(textures->GetCount(), 0);
}

// Wrap modes belong to the bound texture, so SetWrap first binds the one it is given. It must do
// so through the cache, or the cache would still name b and a later Bind(b) would be skipped while
// a is bound.
TEST_F(TextureManagerTest, WrapModesBindThroughTheCache) {
    TextureHandle a, b;
    GLint nameA = LoadBound("paket1", &a);
    GLint nameB = LoadBound("paket2", &b);
    textures->SetWrap(a, GL_REPEAT, GL_CLAMP);
    EXPECT_EQ(GetInt(GL_TEXTURE_BINDING_2D), nameA);
    GLint s = 0, t = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &t);
    EXPECT_EQ(s, GL_REPEAT);
    EXPECT_EQ(t, GL_CLAMP);
    GlSpy spy;
    textures->Bind(a);
    EXPECT_TRUE(spy.None()) << "the bound handle followed";
    // With a single mode given, both directions receive it.
    textures->SetWrap(b, GL_REPEAT);
    EXPECT_EQ(GetInt(GL_TEXTURE_BINDING_2D), nameB);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &t);
    EXPECT_EQ(s, GL_REPEAT);
    EXPECT_EQ(t, GL_REPEAT);
}

TEST_F(TextureManagerTest, DeletingFreesTheOpenGLTexture) {
    TextureHandle a;
    GLint name = LoadBound("paket1", &a);
    ASSERT_TRUE(glIsTexture(name));
    GlSpy spy;
    textures->Delete(a);
    EXPECT_FALSE(glIsTexture(name));
    // The handle's record went with the first delete, so this call must not reach OpenGL, which
    // could have given the same name to a new texture.
    textures->Delete(a);
    EXPECT_EQ(spy.Count("glDeleteTextures"), 1) << "a second delete finds nothing";
}

} // namespace
