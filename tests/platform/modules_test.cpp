// Module loading by Windows names: beside the program first, then the working directory,
// ".dll" answered by ".so", names in any letter case, and folders in Windows form.
#include "platform/win32.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// beside_probe.so lies beside this test program and answers 1; the copies the tests place in
// their working directory come from wander_probe.so, which answers 2.
const std::string kWanderer = std::string(PROBE_DIR) + "/wander_probe.so";

class ModulesTest : public ::testing::Test {
protected:
    ModulesTest() : cwd_(dir_.Path()) {}

    void Place(const std::string& relative) {
        std::filesystem::path to = std::filesystem::path(dir_.Path()) / relative;
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(kWanderer, to);
    }

    // Which build a name loads: 1 beside the program, 2 a copy here, 0 none.
    int Load(const std::string& name) {
        HMODULE module = LoadLibraryA(name.c_str());
        if (!module)
            return 0;
        auto probe =
            reinterpret_cast<int (*)()>(reinterpret_cast<void*>(GetProcAddress(module, "ProbeId")));
        EXPECT_NE(probe, nullptr);
        int id = probe ? probe() : -1;
        EXPECT_TRUE(FreeLibrary(module));
        return id;
    }

    TempDir dir_;
    ScopedWorkingDir cwd_;
};

TEST_F(ModulesTest, NamesAreFoundBesideTheProgramThenInTheWorkingDirectory) {
    Place("beside_probe.so");
    Place("Cwd_Probe.so");
    Place("real.dll");
    Place("game.so");
    Place("plugins/Easel.dil");
    const std::pair<std::string, int> cases[] = {
        {"beside_probe.dll", 1}, // beside the program wins over the copy here
        {"beside_probe.so", 1},
        {"BESIDE_PROBE.DLL", 1},
        {"cwd_probe.dll", 2},
        {"CWD_PROBE.so", 2},
        {"real.dll", 2}, // a real file of that name is taken as it is
        {"game.dll", 2},
        {".\\plugins\\easel.dil", 2},
        {dir_.Path() + "\\PLUGINS\\easel.dil", 2},
        {dir_.Path() + "/plugins/Easel.dil", 2},
        {"plugins\\easel.dll", 0},
        {"missing.dll", 0},
        {"easel.dil", 0}, // not searched for in folders below
        {"", 0},
    };
    for (const auto& [name, id] : cases) {
        testing::internal::CaptureStderr();
        int loaded = Load(name);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(loaded, id) << "for \"" << name << "\"";
        if (id == 0 && !name.empty()) {
            EXPECT_NE(err.find("LoadLibraryA"), std::string::npos) << err;
        }
    }
}

TEST_F(ModulesTest, ABrokenModuleFailsWithTheLoadersReasonOnTheTerminal) {
    dir_.Write("broken.dll", "this is not a shared object");
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadLibraryA("broken.dll"), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("LoadLibraryA:"), std::string::npos);
    EXPECT_NE(err.find("broken.dll"), std::string::npos) << err;
}

TEST_F(ModulesTest, SymbolsAreLookedUpAndModulesReleased) {
    HMODULE module = LoadLibraryA("beside_probe.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(LoadLibraryA("beside_probe.so"), module) << "one module, counted twice";
    testing::internal::CaptureStderr();
    EXPECT_EQ(GetProcAddress(module, "NoSuchEntry"), nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(GetProcAddress(nullptr, "ProbeId"), nullptr);
    EXPECT_EQ(GetProcAddress(module, nullptr), nullptr);
    EXPECT_NE(GetProcAddress(module, "ProbeId"), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_NE(GetProcAddress(module, "ProbeId"), nullptr) << "still held once";
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_FALSE(FreeLibrary(nullptr));
}

} // namespace
