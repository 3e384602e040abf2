// The engine object and its frame.
#include "engine.h"

#include "engine_globals.h"
#include "fixed_step.h"
#include "gfx_interface.h"
#include "image_loader.h"
#include "language_file.h"
#include "le_fields.h"
#include "sound_interface.h"
#include "win_main.h"

#include <cstdio>
#include <cstring>

namespace {

// Builds the services, starts the plug-ins and the game module, and runs each frame. The
// constructor publishes the services through globals, Create then brings up input, sound, graphics
// and the game in that order, and Destroy takes everything down. Tick reads the clock, spends the
// time on fixed logic steps, draws once and only then applies a requested state change. Tick needs
// a successful Create, while the window-driven calls also cope with services that do not exist
// yet.
const char* const kLanguageFile = "language.dat";

} // namespace

CEngine::CEngine()
    : m_instance(nullptr), m_window(nullptr), m_gfx(nullptr), m_sound(nullptr),
      m_textReceiver(nullptr), m_log(new CLogFile("log.txt")), m_input(nullptr),
      m_inputManager(nullptr), m_imageLoader(nullptr), m_language(0), m_timingLog(false) {
    std::memset(&m_actions, 0, sizeof(m_actions));

    // The globals are set first, so code called from the rest of this constructor can already
    // reach the log, files and timer.
    g_engine = this;
    g_fileSystem = &m_fileSystem;
    g_log = &m_log;
    g_timer = &m_timer;

    g_config.Open("config.dat");
    m_log.SetEnabled(g_config.GetBool("log", false));
    m_timer.Update();
    m_fileSystem.MountFileSystem("");
    // The camera and the text-input receiver belong to states; once those are deleted nothing
    // may call them.
    m_states.SetAllExitedHandler([this]() {
        m_cameraHolder.camera = nullptr;
        m_textReceiver = nullptr;
    });

    // The file is read through the file system, so this has to follow the mount.
    m_language = ReadLanguageFile(&m_fileSystem, kLanguageFile);
}

CEngine::~CEngine() {}

IImageManager* CEngine::GetImageManager() { return m_imageLoader; }

bool CEngine::Create(HWND window, HINSTANCE instance) {
    m_window = window;
    m_instance = instance;

    m_imageLoader = new CImageLoader;
    m_imageLoader->Enumerate();

    if (!Init_InputSystem())
        return Failed("the keyboard and mouse could not be opened");
    if (!Init_SoundAPI()) {
        const std::string sound = g_config.GetString("sounddll", "chime.dll");
        // A plug-in that was made but did not start has found no sound device to play on.
        if (m_sound)
            return Failed("no audio output could be opened for the sound plug-in " + sound +
                          "; SDL_AUDIODRIVER=dummy runs the game silently");
        return Failed("the sound plug-in " + sound + " could not be loaded or started");
    }
    if (!Init_GfxAPI())
        return Failed("the renderer plug-in " + g_config.GetString("gfxdll", "prism.dll") +
                      " could not be loaded or could not open the display");
    const std::string game = g_config.GetString("gamedll", "game.dll");
    // The game receives this engine while it starts, so input, sound and graphics are already up
    // by then.
    if (!CStateManager::LoadGame(game, this)) {
        m_log.Log("CEngine::Create FAILED Couldn't load game");
        return Failed("the game module " + game + " could not be loaded or started");
    }
    m_cursor.Init();
    // The first state is entered directly, not as a pending request, so that a failure can still
    // stop the start-up.
    if (!m_states.SwitchState(3, false)) {
        m_log.Log("CEngine::Create FAILED Couldn't set default game state: %d", 3);
        return Failed("the game's first state (3) could not be entered");
    }
    return true;
}

bool CEngine::Failed(const std::string& reason) {
    m_startFailure = reason;
    return false;
}

bool CEngine::Init_InputSystem() {
    m_log.Log("CEngine::Init_InputSystem");
    m_input = new CInput;
    if (!m_input->Init(m_instance, m_window)) {
        m_log.Log("CEngine::Init_InputSystem CInput FAILED");
        MessageBoxA(m_window, "CEngine::Init_InputSystem CInput FAILED", "Input Error!", MB_OK);
        return false;
    }
    m_inputManager = new CInputManager;
    m_inputManager->SetInput(m_input);
    m_actions.stamp = 0;
    g_input = m_input;
    m_log.Log("CEngine::Init_InputSystem OK");
    return true;
}

bool CEngine::Init_SoundAPI() {
    const std::string name = g_config.GetString("sounddll", "chime.dll");
    m_log.Log("CEngine::Init_SoundAPI %s", name.c_str());
    if (m_soundModule.Load(name)) {
        GetSoundAPIFn getSound = ProcAs<GetSoundAPIFn>(m_soundModule.GetProc("GetSoundAPI"));
        if (getSound)
            m_sound = getSound(this);
    }
    // This covers a module that did not load, a missing entry point and an entry point that
    // returned null. A failing Init below leaves m_sound set instead, which is how Create tells
    // the two cases apart.
    if (!m_sound) {
        m_log.Log("CEngine::Init_SoundAPI FAILED Couldn't load %s", name.c_str());
        MessageBoxA(m_window, "Couldn't load dll", name.c_str(), MB_OK);
        return false;
    }
    return m_sound->Init(m_window);
}

bool CEngine::Init_GfxAPI() {
    const std::string name = g_config.GetString("gfxdll", "prism.dll");
    m_log.Log("CEngine::Init_GfxAPI %s", name.c_str());
    if (m_gfxModule.Load(name)) {
        GetGfxAPIFn getGfx = ProcAs<GetGfxAPIFn>(m_gfxModule.GetProc("GetGfxAPI"));
        if (getGfx)
            m_gfx = getGfx(this);
    }
    if (!m_gfx) {
        m_log.Log("CEngine::Init_GfxAPI FAILED Couldn't load %s", name.c_str());
        MessageBoxA(m_window, "Couldn't load dll", name.c_str(), MB_OK);
        return false;
    }
    // Published before the renderer's own Create, so code called from there can already use the
    // global.
    g_gfx = m_gfx;

    const bool windowed = !g_config.GetBool("fullscreen", true);
    const int depthBits = g_config.GetInt("depthbpp", 16);
    const int colourBits = g_config.GetInt("bpp", 16);
    const int height = g_config.GetInt("yres", 600);
    const int width = g_config.GetInt("xres", 800);
    return m_gfx->Create(m_window, width, height, colourBits, depthBits, 0, windowed);
}

void CEngine::Destroy() {
    // Id 0 enters nothing, so this only exits the states. It must come before FreeGame, because
    // states made by the game module need its code for Exit and for their destructors.
    m_states.SwitchState(0, true);
    CStateManager::FreeGame();
    m_cursor.Release();
    if (m_imageLoader) {
        delete m_imageLoader;
        m_imageLoader = nullptr;
    }
    if (m_gfx) {
        m_gfx->Release();
        m_gfx = nullptr;
        g_gfx = nullptr;
    }
    if (m_inputManager) {
        delete m_inputManager;
        m_inputManager = nullptr;
    }
    if (m_input) {
        m_input->Kill();
        delete m_input;
        m_input = nullptr;
        g_input = nullptr;
    }
    if (m_sound) {
        m_sound->Release();
        m_sound = nullptr;
    }
    // The sound and graphics objects come from these modules, so the modules are freed only after
    // both objects have been released.
    m_soundModule.Free();
    m_gfxModule.Free();
}

void CEngine::Tick() {
    m_timer.Update();
    const double elapsed = m_timer.Elapsed();
    // Time left over is kept for the next frame. With steps of 1/150 second, frames of 0.016
    // seconds run 2, 2 and then 3 steps. A very short frame may run none and still draws.
    RunFixedSteps(&g_stepAccumulator, elapsed, [this]() {
        m_input->Update();
        // The actions are rebuilt for each step, so nothing from an earlier step is seen twice.
        // The stamp is not cleared here.
        std::memset(m_actions.entries, 0, sizeof(m_actions.entries));
        m_actions.count = 0;
        m_inputManager->FillActionBuffer(&m_actions);
        m_states.UpdateStates(&m_actions, kLogicStep);
        m_cursor.Update(&m_actions, kLogicStep);
    });

    m_gfx->BeginScene();
    m_gfx->Clear();
    m_gfx->LoadIdentity();
    // The camera is optional; without one the identity transform just loaded stays in place. The
    // frustum is calculated after this and before the states draw, so they find this frame's
    // result.
    if (m_cameraHolder.camera)
        m_cameraHolder.camera->Apply();
    m_gfx->GetFrustum()->Calculate();
    m_states.RenderStates();
    m_cursor.Draw();
    m_gfx->EndScene();
    m_gfx->SwapBuffers();

    Sleep(0);
    // No update or render pass is running here, so states can be deleted without a loop still
    // holding them.
    m_states.ApplyPendingState();
}

void CEngine::Activate() {
    m_log.Log("CEngine::Activate");
    if (m_input)
        m_input->AcquireAll();
    m_states.ActivateAll();
    // Makes this moment the starting point of the next Tick's measurement, so the time spent
    // inactive is not played back as game time.
    m_timer.Update();
    if (m_gfx)
        m_gfx->Activate();
}

void CEngine::Deactivate() {
    m_log.Log("CEngine::Deactivate");
    m_states.DeactivateAll();
    if (m_input)
        m_input->UnacquireAll();
    if (m_gfx)
        m_gfx->Deactivate();
}

void CEngine::OnResize(int width, int height) {
    if (!m_gfx)
        return;
    m_log.Log("Client Rect Size %d*%d", width, height);
    m_gfx->Resize(width, height);
}

void CEngine::ForwardChar(UINT message, WPARAM wParam, LPARAM lParam) {
    // Characters are dropped while no state has asked for them.
    if (m_textReceiver)
        m_textReceiver->OnChar(message, wParam, lParam);
}

// The message is posted, not sent, so the caller and the current frame finish before the window
// starts to close.
void CEngine::Quit() { PostMessageA(m_window, WM_CLOSE, 0, 0); }

void CEngine::SetLanguage(int language) {
    // The new choice holds for this run even if saving it fails.
    m_language = language;
    // Written beside the file and renamed over it, so a failed write keeps the old choice; the
    // temporary file is this save's own, so a second program saving at once cannot empty it.
    const std::string tempName = platform::UniqueTempName(kLanguageFile);
    const std::string tempPath = platform::NativePath(".\\" + tempName);
    IFile* file = m_fileSystem.OpenFile(tempName, FILE_WRITE_NEW);
    bool saved = false;
    if (file) {
        uint8_t bytes[4];
        WriteLE32(bytes, (uint32_t)language);
        saved = file->Write(bytes, 4);
        m_fileSystem.CloseFile(&file);
        // The file is closed before the rename, and a failed write skips the rename altogether.
        // Either failure leads to the temporary file being removed.
        saved = saved &&
                std::rename(tempPath.c_str(),
                            platform::NativePath(std::string(".\\") + kLanguageFile).c_str()) == 0;
        if (!saved)
            std::remove(tempPath.c_str());
    }
    if (!saved)
        m_log.Log("CEngine::SetLanguage FAILED couldn't save language configuration");
}

void CEngine::BroadcastMessage(uint32_t mask, int message, void* param) {
    m_states.BroadcastMessage(mask, message, param);
}

void CEngine::SetWindowTitle(const char* text) { SetWindowTextA(m_window, text); }

void CEngine::SetWindowMenu(const HMENU* menu) { SetMenu(m_window, *menu); }

void CEngine::SetTimingLog(bool on) {
    m_timingLog = on;
    m_states.SetLogFlag(on);
}

void CEngine::EnterState(int id) {
    const int64_t start = m_timingLog ? m_timer.GetTicks() : 0;
    // Takes effect at once and leaves the other states running.
    m_states.SwitchState(id, false);
    if (m_timingLog)
        m_log.Log("Time elapsed %f", m_timer.SecondsSince(start));
}

void CEngine::ChangeState(int id) {
    const int64_t start = m_timingLog ? m_timer.GetTicks() : 0;
    // Only notes the request. The switch, which exits all current states first, happens at the end
    // of Tick.
    m_states.SetPendingState(id, true);
    if (m_timingLog)
        m_log.Log("Time elapsed %f", m_timer.SecondsSince(start));
}

void CEngine::SetExitURLAndQuit(const char* url) {
    // Replaces any address already set, and null clears it.
    m_exitURL = url ? url : "";
    Quit();
}

void CEngine::SetExitURL(const char* url) {
    // Gives way to an address that is already there: after "a", a call with "b" changes nothing.
    if (m_exitURL.empty())
        m_exitURL = url ? url : "";
}
