// The real renderer over the pictures of the generated archive, read through the engine's own
// archive file system and image loader as one program reads them.
#pragma once

#include "file_system_manager.h"
#include "image_loader.h"

#include "game_fakes.h"
#include "frame_ppm.h"
#include "game_globals.h"
#include "support/temp_dir.h"
#include "support/test_renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class CArchiveRenderer {
public:
    // In a fresh working directory with the image plug-in and the archive, mounted as the engine
    // and the game module mount them: the directory, then the archive. The game's globals
    // g_log, g_engine, g_fileSystem and g_gfx are the engine's here, as in one program. Fails the
    // calling test at the first step that does not work; wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop there.
    void Open(CServiceEngine* engine, ILog* log, int width, int height, const char* className) {
        namespace fs = std::filesystem;
        m_dir = std::make_unique<TempWorkDir>();
        fs::create_directories(m_dir->File("plugins"));
        fs::copy_file(RUN_DIR "/plugins/easel.dil", m_dir->File("plugins/easel.dil"));
        fs::copy_file(RUN_DIR "/gfx.bnd", m_dir->File("gfx.bnd"));
        g_log = log;
        g_engine = engine;
        g_fileSystem = &files;
        files.MountFileSystem("");
        files.MountFileSystem("gfx.bnd");
        ASSERT_EQ(files.FileSystems().size(), 2u);
        engine->services.files = &files;
        engine->services.images = &loader;
        engine->services.memory = &memory;
        loader.Enumerate();
        ASSERT_EQ(loader.Formats().size(), 1u);
        engine->language = 2;
        ASSERT_NO_FATAL_FAILURE(renderer.Open(engine, width, height, className));
        g_gfx = renderer.Gfx();
    }
    // The play objects release their textures first; the working directory goes last.
    void Close() {
        renderer.Close();
        m_dir.reset();
    }

    IGfxAPI* Gfx() const { return renderer.Gfx(); }

    CFileSystemManager files;
    CImageLoader loader;
    CTestMemory memory;
    TestRenderer renderer;

private:
    std::unique_ptr<TempWorkDir> m_dir;
};
