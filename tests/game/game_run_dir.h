// The real program's working directory for a test under its own X server: its modules linked
// from the build's run folder, its settings and archives copied, so a test may change them.
#pragma once

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

class GameRunDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under tests/with_display.sh";
        const fs::path run = RUN_DIR;
        for (const char* module : {"prism.so", "chime.so", "glimmerfrost.so", "plugins"})
            fs::create_symlink(run / module, dir / module);
        for (const char* data : {"config.dat", "gfx.bnd", "sounds.bnd"})
            fs::copy_file(run / data, dir / data);
    }

    TempWorkDir dir;
};
