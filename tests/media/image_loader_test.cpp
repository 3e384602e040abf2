// The image loader with real plug-in files in a real "plugins" folder: which files are loaded,
// how the formats are ordered, and which format reads which image.
#include "image_loader.h"

#include "bnd_writer.h"
#include "engine_globals.h"
#include "file_system_manager.h"
#include "image_format_interface.h"
#include "imageformat/disk_files.h"
#include "imageformat/tga_writer.h"
#include "support/service_engine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The 64 KiB buffer leaves room for the deep folder used further down. A failing getcwd gives an
// empty string.
std::string WorkingDirectory() {
    std::vector<char> buffer(1 << 16);
    return getcwd(buffer.data(), buffer.size()) ? std::string(buffer.data()) : std::string();
}

// Runs each test inside its own temporary folder, because the loader looks for "plugins" under the
// working directory. A test first copies modules in with Install, then calls Enumerate, which
// creates the loader and scans the folder; a module installed later is not seen by that scan. The
// results are read from loader->Formats() and from the log. The services behind the engine globals
// come from CDiskServices and outlive the loader.
class ImageLoaderTest : public ::testing::Test, protected CDiskServices {
protected:
    void SetUp() override {
        m_previous = WorkingDirectory();
        ASSERT_FALSE(dir.Path().empty());
        Enter(dir.Path());
        g_log = &log;
        g_fileSystem = &files;
        g_engine = &engine;
    }
    void TearDown() override {
        // The loader goes first, while the globals still point at the services. It is null when a
        // test never enumerated or has deleted it already, and deleting null does nothing.
        delete loader;
        g_log = nullptr;
        g_fileSystem = nullptr;
        g_engine = nullptr;
        // The working directory belongs to the whole process, so the next test would otherwise
        // start inside this test's folder.
        EXPECT_EQ(chdir(m_previous.c_str()), 0);
    }

    // Makes folder the working directory, with an empty "plugins" folder in it.
    void Enter(const std::string& folder) {
        ASSERT_EQ(chdir(folder.c_str()), 0);
        // Read back from the system instead of copied from folder: the logged paths are compared
        // as text, and getcwd resolves symbolic links that folder may contain.
        m_cwd = WorkingDirectory();
        fs::create_directories(m_cwd + "/plugins");
    }
    // "easel" is the real plug-in from the run directory; any other name is a fake module. A
    // non-empty second argument is the whole file name of the copy, extension included.
    void Install(const std::string& module, const std::string& as = "") {
        const std::string from = module == "easel" ? std::string(RUN_DIR "/plugins/easel.dil")
                                                   : FAKE_FORMAT_DIR "/" + module + ".dil";
        fs::copy_file(from, PluginPath(as.empty() ? module + ".dil" : as));
    }
    std::string PluginPath(const std::string& file) const { return m_cwd + "/plugins/" + file; }
    // The log shows Windows separators after the working directory, while PluginPath needs slashes
    // to reach the same file on disk.
    std::string LoggedPath(const std::string& file) const { return m_cwd + "\\plugins\\" + file; }

    // To be called once per test, since a second call would overwrite the pointer to the first
    // loader. ImageLoaderLoadTest already calls it in SetUp.
    void Enumerate() {
        loader = new CImageLoader;
        loader->Enumerate();
    }
    std::vector<std::string> Descriptions() const {
        std::vector<std::string> out;
        for (IImageLoader* format : loader->Formats())
            out.push_back(format->GetDescription());
        return out;
    }
    // The order in which the plug-in files were found, from the log.
    std::vector<std::string> FoundOrder() const {
        std::vector<std::string> out;
        // LoggedPath("") ends in a backslash, so what follows the prefix in a line is the bare
        // file name.
        const std::string prefix = "CPluginManager::LoadDLL - " + LoggedPath("");
        for (const std::string& line : log.lines)
            if (line.compare(0, prefix.size(), prefix) == 0)
                out.push_back(line.substr(prefix.size()));
        return out;
    }

    CImageLoader* loader = nullptr;

private:
    std::string m_previous;
    std::string m_cwd;
};

TEST_F(ImageLoaderTest, LoadsOnlyTheDilFilesOfThePluginsFolder) {
    Install("easel");
    ASSERT_TRUE(WriteBytes(PluginPath("readme.txt"), {'h', 'i'}));
    // The name contains ".dil" but does not end in it. As the whole log is compared below, even an
    // attempt to load this file or the text file would show.
    fs::copy_file(FAKE_FORMAT_DIR "/fake_one.dil", PluginPath("fake_one.dil.txt"));
    Enumerate();
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "CPluginManager::Enumerate - " + LoggedPath("*.dil"),
                             "CPluginManager::LoadDLL - " + LoggedPath("easel.dil"),
                             "TGA Loader v1.00, 2004-09-23",
                         }));
    EXPECT_EQ(Descriptions(), std::vector<std::string>{"TGA Loader v1.00, 2004-09-23"});
}

TEST_F(ImageLoaderTest, MissingPluginsFolderGivesNoFormats) {
    // fs::remove deletes a directory only when it is empty, so this has to happen before any
    // Install.
    fs::remove(dir.File("plugins"));
    Enumerate();
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(loader->Formats().empty());
    CImage image;
    EXPECT_FALSE(loader->LoadImage("mousecursor", &image));
    EXPECT_EQ(log.lines.back(), "CImageLoader::LoadImage FAILED File not found: mousecursor");
}

TEST_F(ImageLoaderTest, SkipsPluginsThatCannotBeBound) {
    // Each bad file fails at another stage: fake_null yields no instance, fake_no_entry lacks
    // GetImageFormat, and broken.dil is plain text that cannot be loaded as a library. The good
    // plug-in must still end up in the list.
    Install("fake_null");
    Install("fake_no_entry");
    ASSERT_TRUE(
        WriteBytes(PluginPath("broken.dil"), {'n', 'o', 't', ' ', 'a', ' ', 'l', 'i', 'b'}));
    Install("easel");
    Enumerate();
    EXPECT_EQ(Descriptions(), std::vector<std::string>{"TGA Loader v1.00, 2004-09-23"});
    EXPECT_TRUE(log.Has("CPluginManager::LoadDLL FAILED - " + LoggedPath("broken.dil")));
    EXPECT_TRUE(log.Has("CImageLoader::InitDLL FAILED Couldn't locate function GetImageFormat"));
    EXPECT_TRUE(log.Has("CImageLoader::InitDLL FAILED Couldn't create IImageLoader instance"));
    std::vector<std::string> found = FoundOrder();
    // The order in which files are found is not part of this test, so both sides are compared
    // sorted.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"broken.dil", "easel.dil", "fake_no_entry.dil",
                                               "fake_null.dil"}));
}

// Smaller priority first; equal priorities keep the order the files were found in.
TEST_F(ImageLoaderTest, OrdersFormatsStablyByPriority) {
    // Installed out of priority order, so the expected result cannot come from the order of these
    // calls.
    Install("fake_three");
    Install("fake_tga");
    Install("fake_three_too");
    Install("easel");
    Install("fake_one");
    Enumerate();
    // Both of these have priority 3, so their expected order is taken from the log. Cutting the
    // four characters of ".dil" turns the file name into the format's description.
    std::vector<std::string> threes;
    for (const std::string& file : FoundOrder())
        if (file.rfind("fake_three", 0) == 0)
            threes.push_back(file.substr(0, file.size() - 4));
    ASSERT_EQ(threes.size(), 2u);
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"fake_one", "TGA Loader v1.00, 2004-09-23",
                                                        threes[0], threes[1], "fake_tga"}));
    std::vector<int> priorities;
    for (IImageLoader* format : loader->Formats())
        priorities.push_back(format->GetPriority());
    EXPECT_EQ(priorities, (std::vector<int>{1, 2, 3, 3, 5}));
}

// The working directory is asked for at whatever length it has.
TEST_F(ImageLoaderTest, WorkingDirectoryLongerThan1024Characters) {
    // Twelve components of 101 characters, slash included, add 1212 to the temporary path, so the
    // total passes 1200 however short that path is. Each name stays at 100 characters, below the
    // usual limit of 255 for one component.
    std::string deep = dir.Path();
    for (int i = 0; i < 12; ++i)
        deep += "/" + std::string(100, char('a' + i));
    fs::create_directories(deep);
    // Enter moves the fixture to the deep folder and updates m_cwd, which LoggedPath uses.
    // m_previous is left alone, so TearDown still returns to the starting directory.
    Enter(deep);
    ASSERT_GT(deep.size(), 1200u);
    Install("easel");
    Enumerate();
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0], "CPluginManager::Enumerate - " + LoggedPath("*.dil"));
    EXPECT_EQ(loader->Formats().size(), 1u);
}

// Starts with three formats loaded: fake_one with priority 1, the real TGA loader with 2 and
// fake_tga with 5. A one-pixel paket1.tga lies in the working directory.
class ImageLoaderLoadTest : public ImageLoaderTest {
protected:
    void SetUp() override {
        ImageLoaderTest::SetUp();
        Install("easel");
        Install("fake_one");
        Install("fake_tga");
        Enumerate();
        // Drops the lines written by Enumerate, so the tests can compare the whole log with what
        // LoadImage alone adds.
        log.lines.clear();
        ASSERT_TRUE(WriteBytes(dir.File("paket1.tga"), TopDownRgb(1, 1, {10, 20, 30}).Bytes()));
    }
};

TEST_F(ImageLoaderLoadTest, FirstFormatWhoseFileExistsReadsIt) {
    CImage image;
    ASSERT_TRUE(loader->LoadImage("paket1", &image));
    // fake_one comes first but has no paket1.one to read, so the TGA loader is used. A fake format
    // would have logged its Load call.
    EXPECT_TRUE(log.lines.empty());
    // The pixels are a live block of the engine's memory service, so the caller has to give them
    // back through the same service.
    ASSERT_EQ(memory.live.count(image.pixels), 1u);
    EXPECT_EQ(std::vector<uint8_t>(image.pixels, image.pixels + 3),
              (std::vector<uint8_t>{10, 20, 30}));
    memory.Free(reinterpret_cast<void**>(&image.pixels));

    // With a file for the format of priority 1 as well, that format reads.
    ASSERT_TRUE(WriteBytes(dir.File("paket1.one"), {1}));
    CImage other;
    ASSERT_TRUE(loader->LoadImage("paket1", &other));
    EXPECT_EQ(log.lines, std::vector<std::string>{"fake_one Load paket1.one"});
    EXPECT_EQ(other.width, 1);
}

TEST_F(ImageLoaderLoadTest, NameWithItsExtensionIsNotFound) {
    CImage image;
    // The loader adds each format's extension to the name, so this asks for paket1.tga.tga and the
    // like.
    EXPECT_FALSE(loader->LoadImage("paket1.tga", &image));
    EXPECT_EQ(log.lines, std::vector<std::string>{
                             "CImageLoader::LoadImage FAILED File not found: paket1.tga"});
}

// A later format with the same extension is not tried when the first one fails.
TEST_F(ImageLoaderLoadTest, DamagedFileIsTheFirstFormatsFailure) {
    // Type 3 at 8 bits is uncompressed greyscale in the TGA format. The plug-in refuses it as an
    // unknown file format.
    TgaFile grey;
    grey.imageType = 3;
    grey.depth = 8;
    grey.width = 1;
    grey.height = 1;
    grey.data = {5};
    ASSERT_TRUE(WriteBytes(dir.File("paket2.tga"), grey.Bytes()));
    CImage image;
    EXPECT_FALSE(loader->LoadImage("paket2", &image));
    // This single line also shows that the loader adds no "File not found" of its own once a
    // format has found its file.
    EXPECT_EQ(log.lines,
              std::vector<std::string>{"CEasel::Load FAILED unknown fileformat: paket2.tga"});
    EXPECT_EQ(image.width, 0);
}

// The engine's own file systems: the working directory first, then the archive.
TEST_F(ImageLoaderTest, LooseFileOverridesTheArchiveMember) {
    const std::vector<uint8_t> inArchive = TopDownRgb(1, 1, {200, 0, 0}).Bytes();
    ASSERT_TRUE(WriteArchive(dir.File("gfx.bnd"),
                             {{"mousecursor.tga", inArchive}, {"paket1.tga", inArchive}}));
    CFileSystemManager manager;
    manager.MountFileSystem("");
    manager.MountFileSystem("gfx.bnd");
    ASSERT_EQ(manager.FileSystems().size(), 2u);
    CServiceEngine archiveEngine{&manager, &log, &memory};
    // Both globals are switched before the loader is created, so that it does not start out with
    // the fixture's own file system.
    g_engine = &archiveEngine;
    g_fileSystem = &manager;
    Install("easel");
    Enumerate();

    // No loose mousecursor.tga exists yet, so the red pixel must come from the archive.
    CImage fromArchive;
    ASSERT_TRUE(loader->LoadImage("mousecursor", &fromArchive));
    EXPECT_EQ(std::vector<uint8_t>(fromArchive.pixels, fromArchive.pixels + 3),
              (std::vector<uint8_t>{200, 0, 0}));
    memory.Free(reinterpret_cast<void**>(&fromArchive.pixels));

    // Blue instead of red tells the two sources apart. Nothing is mounted or enumerated again, so
    // the loose file has to be found at the time of the call.
    ASSERT_TRUE(WriteBytes(dir.File("mousecursor.tga"), TopDownRgb(1, 1, {0, 0, 200}).Bytes()));
    CImage loose;
    ASSERT_TRUE(loader->LoadImage("mousecursor", &loose));
    EXPECT_EQ(std::vector<uint8_t>(loose.pixels, loose.pixels + 3),
              (std::vector<uint8_t>{0, 0, 200}));
    memory.Free(reinterpret_cast<void**>(&loose.pixels));

    CImage missing;
    EXPECT_FALSE(loader->LoadImage("paket2", &missing));
    EXPECT_EQ(log.lines.back(), "CImageLoader::LoadImage FAILED File not found: paket2");
    // manager and archiveEngine are locals and are gone by the time TearDown runs, so the loader
    // is deleted while they still exist. The null pointer keeps TearDown from deleting it a second
    // time.
    delete loader;
    loader = nullptr;
}

TEST_F(ImageLoaderLoadTest, NamesReachTheLogAsText) {
    CImage image;
    // The name is made of printf conversions. It must reach the log unchanged, as an argument and
    // not as the format itself.
    EXPECT_FALSE(loader->LoadImage("%s%d%n", &image));
    EXPECT_EQ(log.lines,
              std::vector<std::string>{"CImageLoader::LoadImage FAILED File not found: %s%d%n"});
}

} // namespace
