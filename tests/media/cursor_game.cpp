// A game module for the cursor's program test: it mounts "gfx.bnd" as the game does, and its
// first state shows a 32-pixel cursor whose hot spot is its centre and logs the hot spot each
// time it changes.
#include "engine_interface.h"
#include "game_module_interface.h"

namespace {

IEngine* g_engine = nullptr;

class CCursorState : public IEngineState {
public:
    bool Init() override {
        IMouseCursor* cursor = g_engine->GetCursor();
        cursor->SetSize(32);
        cursor->SetOffset(16, 16);
        cursor->SetVisible(true);
        g_engine->GetLog()->Log("cursor state ready");
        return true;
    }
    void Exit() override {}
    const char* GetName() override { return "cursor"; }
    void Render() override {}
    void Update(ActionBuffer* actions, float step) override {
        (void)actions;
        (void)step;
        const float* hot = g_engine->GetCursor()->GetHotSpot();
        if (m_logged && hot[0] == m_x && hot[1] == m_y)
            return;
        m_logged = true;
        m_x = hot[0];
        m_y = hot[1];
        g_engine->GetLog()->Log("cursor hot spot %.2f %.2f", m_x, m_y);
    }

private:
    bool m_logged = false;
    float m_x = 0;
    float m_y = 0;
};

} // namespace

MODULE_EXPORT bool InitGameDLL(IEngine* engine) {
    g_engine = engine;
    engine->GetFileSystemManager()->MountFileSystem("gfx.bnd");
    return true;
}

MODULE_EXPORT IEngineState* CreateEngineState(int id) {
    return id == 3 ? new CCursorState : nullptr;
}

MODULE_EXPORT void FreeGameDLL() {}
