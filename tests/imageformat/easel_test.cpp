// The easel plug-in as the engine sees it: the module file in the run folder, its entry point
// and its format object reading real files through the engine's services.
#include "image_format_interface.h"

#include "imageformat/disk_files.h"
#include "imageformat/tga_writer.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// Loads the easel module from the run folder, asks its exported GetImageFormat for the format
// object and uses that object only through the IImageLoader interface. The fixture's engine hands
// the module a file system rooted in a temporary folder, a memory service that tracks its blocks
// and a log that keeps its lines. Tests write TGA files into that folder, call Load and then
// compare the image, the opens and closes, the live blocks and the log.
typedef IImageLoader* (*GetImageFormatFn)(IEngine*);

// The services are a base class, so they exist before SetUp hands out the engine and outlive the
// module that uses them.
class EaselTest : public ::testing::Test, protected CDiskServices {
protected:
    void SetUp() override {
        // RTLD_NOW resolves the module's functions at once, so a missing one fails here with its
        // name and not in the middle of a test.
        m_module = dlopen(RUN_DIR "/plugins/easel.dil", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_module, nullptr) << dlerror();
        auto entry = reinterpret_cast<GetImageFormatFn>(dlsym(m_module, "GetImageFormat"));
        ASSERT_NE(entry, nullptr);
        format = entry(&engine);
        ASSERT_NE(format, nullptr);
    }
    void TearDown() override {
        // The object's destructor is code inside the module, so it must run before dlclose. If
        // SetUp stopped early, format is still null and the delete does nothing.
        delete format;
        if (m_module)
            dlclose(m_module);
    }

    IImageLoader* format = nullptr;

private:
    void* m_module = nullptr;
};

TEST_F(EaselTest, DescribesTheTgaFormat) {
    EXPECT_STREQ(format->GetExtension(), ".tga");
    EXPECT_EQ(format->GetPriority(), 2);
    EXPECT_EQ(format->GetDescription(), "TGA Loader v1.00, 2004-09-23");
}

TEST_F(EaselTest, SupportsOnlyTheTwoExactSpellings) {
    const struct {
        const char* extension;
        bool supported;
    } cases[] = {{"tga", true},   {"TGA", true},   {"Tga", false},  {"tGA", false},
                 {".tga", false}, {"tga ", false}, {"tgax", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(format->SupportsExtension(c.extension), c.supported) << c.extension;
}

TEST_F(EaselTest, LoadsThroughTheEngineServicesAndClosesTheFile) {
    const std::vector<uint8_t> rgba = {10, 20, 30, 40, 50, 60, 70, 80};
    ASSERT_TRUE(WriteBytes(dir.File("paket1.tga"), TopDownRgba(1, 2, rgba).Bytes()));
    CImage image;
    ASSERT_TRUE(format->Load("paket1.tga", &image));
    EXPECT_EQ(image.bytesPerPixel, 4);
    EXPECT_EQ(image.width, 1);
    EXPECT_EQ(image.height, 2);
    // The pixels must be a block of the engine's memory service, because the caller owns them
    // after Load and frees them through that same service.
    ASSERT_EQ(memory.live.count(image.pixels), 1u);
    EXPECT_EQ(std::vector<uint8_t>(image.pixels, image.pixels + 8), rgba);
    EXPECT_EQ(files.opens, 1);
    EXPECT_EQ(files.closes, 1);
    EXPECT_TRUE(log.lines.empty());
    memory.Free(reinterpret_cast<void**>(&image.pixels));
}

TEST_F(EaselTest, MissingFileFailsWithItsLine) {
    CImage image;
    EXPECT_FALSE(format->Load("nowhere.tga", &image));
    EXPECT_EQ(log.lines, std::vector<std::string>{"CEasel::Load FAILED couldn't open file: "
                                                  "nowhere.tga"});
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 0);
    // The load gives up before asking for memory, so there is nothing for the caller to free.
    EXPECT_EQ(memory.allocs, 0);
}

TEST_F(EaselTest, UnknownFormatClosesTheFile) {
    // An 8 bit grey image of type 3: the file opens, but the loader does not take its format.
    TgaFile grey;
    grey.imageType = 3;
    grey.depth = 8;
    grey.width = 2;
    grey.height = 2;
    grey.data = {1, 2, 3, 4};
    ASSERT_TRUE(WriteBytes(dir.File("grey.tga"), grey.Bytes()));
    CImage image;
    EXPECT_FALSE(format->Load("grey.tga", &image));
    EXPECT_EQ(log.lines,
              std::vector<std::string>{"CEasel::Load FAILED unknown fileformat: grey.tga"});
    EXPECT_EQ(files.opens, 1);
    // The failing path has to close the file too; no one else holds a pointer to it.
    EXPECT_EQ(files.closes, 1);
    EXPECT_TRUE(memory.live.empty());
}

// Text from the file name reaches the log only as an argument.
TEST_F(EaselTest, PercentSignsInTheNameAreLoggedAsText) {
    CImage image;
    EXPECT_FALSE(format->Load("%s%n%d.tga", &image));
    EXPECT_EQ(log.lines,
              std::vector<std::string>{"CEasel::Load FAILED couldn't open file: %s%n%d.tga"});
}

} // namespace
