// The real renderer prism.so, loaded from the run folder and created on a real test window.
#pragma once

#include "gfx_interface.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <optional>

class TestRenderer {
public:
    TestRenderer() = default;
    ~TestRenderer() { Close(); }
    TestRenderer(const TestRenderer&) = delete;
    TestRenderer& operator=(const TestRenderer&) = delete;

    // Fails the calling test at the first step that does not work; wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop there.
    void Open(IEngine* engine, int width, int height, const char* className) {
        m_window.emplace(width, height, className);
        ASSERT_NE(m_window->window, nullptr);
        m_module = dlopen(RUN_DIR "/prism.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_module, nullptr) << dlerror();
        auto entry = reinterpret_cast<IGfxAPI* (*)(IEngine*)>(dlsym(m_module, "GetGfxAPI"));
        ASSERT_NE(entry, nullptr);
        m_gfx = entry(engine);
        ASSERT_NE(m_gfx, nullptr);
        ASSERT_TRUE(m_gfx->Create(m_window->window, width, height, 24, 16, 0, true));
    }

    // The renderer is released before its module goes, and the window last.
    void Close() {
        if (m_gfx)
            m_gfx->Release();
        m_gfx = nullptr;
        if (m_module)
            dlclose(m_module);
        m_module = nullptr;
        m_window.reset();
    }

    IGfxAPI* Gfx() const { return m_gfx; }

private:
    std::optional<TestWindow> m_window;
    void* m_module = nullptr;
    IGfxAPI* m_gfx = nullptr;
};
