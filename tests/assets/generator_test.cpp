// The asset generator as the build runs it: the same sources give the same bytes, the build's
// archives and header are the ones the sources give, and broken sources fail the build with
// a message that says where.
#include "asset_files.h"
#include "support/whole_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class DataGenerator : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_dir.Path().empty()); }

    // Runs asset_gen with the words after it; its exit status, stderr kept in errors.
    int Run(const std::string& words) {
        const std::string err = (m_dir / "stderr.txt").string();
        const std::string command =
            std::string("'") + ASSET_GEN + "' " + words + " 2>'" + err + "'";
        const int status = std::system(command.c_str());
        const std::vector<uint8_t> text = ReadFileBytes(err);
        errors.assign(text.begin(), text.end());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Every step into a fresh folder: loose files, both archives and the header.
    fs::path GenerateAll(const std::string& name, const std::string& assets = ASSETS_SOURCE_DIR) {
        const fs::path out = m_dir / name;
        fs::create_directories(out / "run");
        EXPECT_EQ(Run("all '" + assets + "' '" + ASSET_FONT_DIR + "' '" + out.string() + "' '" +
                      (out / "run").string() + "' '" + (out / "checks.h").string() + "'"),
                  0)
            << errors;
        return out;
    }

    TempDir m_dir;
    std::string errors;
};

TEST_F(DataGenerator, SameSourcesGiveTheSameBytes) {
    const fs::path first = GenerateAll("first");
    const fs::path second = GenerateAll("second");
    for (const char* file : {"run/gfx.bnd", "run/sounds.bnd", "checks.h"}) {
        const std::vector<uint8_t> a = ReadFileBytes((first / file).string());
        EXPECT_FALSE(a.empty()) << file;
        EXPECT_EQ(a, ReadFileBytes((second / file).string())) << file;
    }
    // The build's own output is what the sources give: nothing stale in the run folder.
    EXPECT_EQ(ReadFileBytes((first / "run/gfx.bnd").string()),
              ReadFileBytes(std::string(RUN_DIR) + "/gfx.bnd"));
    EXPECT_EQ(ReadFileBytes((first / "run/sounds.bnd").string()),
              ReadFileBytes(std::string(RUN_DIR) + "/sounds.bnd"));
    EXPECT_EQ(ReadFileBytes((first / "checks.h").string()), ReadFileBytes(ARCHIVE_CHECKS_HEADER));
}

struct BrokenSource {
    const char* file;    // below assets/
    const char* find;    // text replaced ...
    const char* replace; // ... by this
    const char* message; // what the generator must say
};

void PrintTo(const BrokenSource& b, std::ostream* os) { *os << b.file << ": " << b.replace; }

const BrokenSource kBroken[] = {
    // A bar with a beat too few: the score's bar lines catch it.
    {"music/julsang.txt", "| G:4 | Em:4 |", "| G:3 | Em:4 |", "off the bar line"},
    // A note the module cannot hold.
    {"music/julsang.txt", "| G2:2 D3:2 | E2:2", "| G2:2 D3:2 | Q2:2", "unknown note"},
    // An SVG drawn for another size than its picture is shown at.
    {"pictures/target.svg", "width=\"32\" height=\"32\"", "width=\"40\" height=\"32\"",
     "screen size"},
    // A picture that could not be a texture on OpenGL 1.1.
    {"pictures/pictures.txt", "picture raket 64x64", "picture raket 48x64", "powers of two"},
    // A member nothing makes.
    {"archives.txt", "    no_ammo.wav", "    no_ammo.ogg", "no_ammo.ogg"},
    // A sound layer of an unknown kind.
    {"sounds/effects.txt", "layer noise length 0.18", "layer hiss length 0.18", "layer kind"},
    // A sound of a role the role table does not have.
    {"sounds/effects.txt", "sound no_ammo length 0.2 role click",
     "sound no_ammo length 0.2 role clack", "needs a role"},
    // A loudness the sounds of the role can reach only by peaking above -1 dBFS.
    {"sounds/roles.txt", "role click -24", "role click -3", "role click) peaks at"},
};

class DataBrokenSources : public DataGenerator,
                          public ::testing::WithParamInterface<BrokenSource> {};

TEST_P(DataBrokenSources, FailTheBuildSayingWhere) {
    const BrokenSource& b = GetParam();
    const fs::path assets = m_dir / "assets";
    fs::copy(ASSETS_SOURCE_DIR, assets, fs::copy_options::recursive);
    const fs::path file = assets / b.file;
    std::vector<uint8_t> bytes = ReadFileBytes(file.string());
    std::string text(bytes.begin(), bytes.end());
    const size_t at = text.find(b.find);
    ASSERT_NE(at, std::string::npos) << "the source changed: " << b.find;
    text.replace(at, std::string(b.find).size(), b.replace);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

    const fs::path out = m_dir / "out";
    fs::create_directories(out / "run");
    EXPECT_NE(Run("all '" + assets.string() + "' '" + ASSET_FONT_DIR + "' '" + out.string() +
                  "' '" + (out / "run").string() + "' '" + (out / "checks.h").string() + "'"),
              0);
    EXPECT_NE(errors.find(b.message), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(out / "checks.h")) << "a header for a failed build";
}

INSTANTIATE_TEST_SUITE_P(Assets, DataBrokenSources, ::testing::ValuesIn(kBroken));

TEST_F(DataGenerator, UnknownStepIsRefusedWithItsUsage) {
    EXPECT_NE(Run("paint"), 0);
    EXPECT_NE(errors.find("usage: asset_gen"), std::string::npos) << errors;
}

} // namespace
