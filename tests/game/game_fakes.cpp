// The test-side engine services of the game tests.
#include "game_fakes.h"

#include "explosion.h"
#include "game_globals.h"
#include "game_state.h"
#include "missile.h"
#include "player_rocket.h"
#include "support/disk_file.h"
#include "ufo.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

// Backs the fake engine services with real files and heap blocks, and notes requests in public
// vectors and counters that tests compare afterwards. Requests are mostly noted before any
// refusal, so failed ones show up too. UseTestServices points some of the module globals into a
// test's engine, which must outlive their use. CPlayEngine copies a broadcast's parameter record
// while it is still valid, then calls the test's callback.
void CDiskFileSystemManager::CloseFile(IFile** file) {
    if (!*file)
        return;
    delete *file;
    *file = nullptr;
}

bool CDiskFileSystemManager::FileExists(const std::string& name) {
    std::error_code error;
    // The error_code overload reports a failed lookup as false where the plain one would throw.
    return std::filesystem::exists(name, error);
}

IFile* CDiskFileSystemManager::OpenFile(const std::string& name, int mode) {
    opened.push_back(name + " " + std::to_string(mode));
    // FileExists ignores both refusals, so a name in unopenable can exist and still not open.
    // refuseNewFiles stops only FILE_WRITE_NEW; other modes still reach the disk.
    if (std::find(unopenable.begin(), unopenable.end(), name) != unopenable.end() ||
        (refuseNewFiles && mode == FILE_WRITE_NEW))
        return nullptr;
    CDiskFile* file = new CDiskFile(failWrites);
    if (!file->Open(name, mode)) {
        delete file;
        return nullptr;
    }
    return file;
}

IFont* CTestFontManager::CreateFont(const FontDesc* desc) {
    created.push_back(*desc);
    return refuse ? nullptr : new CTestFont();
}

void CTestFontManager::ReleaseFont(IFont** font) {
    // Counted even for a null font, so a needless release shows up in the total.
    ++released;
    delete *font;
    *font = nullptr;
}

void CTestSound::Sfx_Add(int id, std::string name, int maxPlaybacks) {
    calls.push_back("Sfx_Add " + std::to_string(id) + " " + name + " " +
                    std::to_string(maxPlaybacks));
}

void CTestSound::Sfx_Delete(int id) { calls.push_back("Sfx_Delete " + std::to_string(id)); }

void CTestSound::Sfx_Play(int id) { calls.push_back("Sfx_Play " + std::to_string(id)); }

void* CTestMemory::Alloc(void** out, int bytes) {
    *out = bytes > 0 ? std::malloc(size_t(bytes)) : nullptr;
    // Zero or negative sizes and a failed malloc give null and are not counted, which matches Free
    // skipping null.
    if (*out)
        ++outstanding;
    return *out;
}

void CTestMemory::Free(void** block) {
    if (!*block)
        return;
    std::free(*block);
    *block = nullptr;
    --outstanding;
}

bool CTestImages::LoadImage(const std::string& name, CImage* image) {
    for (const auto& entry : m_pictures) {
        if (entry.first != name)
            continue;
        const Picture& p = entry.second;
        void* block = nullptr;
        // An empty picture asks for 0 bytes, gets null and so fails to load. The block comes from
        // the memory service, so the caller has to give it back there.
        if (!m_memory->Alloc(&block, int(p.rgba.size())))
            return false;
        std::memcpy(block, p.rgba.data(), p.rgba.size());
        image->pixels = static_cast<uint8_t*>(block);
        image->bytesPerPixel = 4;
        image->width = p.width;
        image->height = p.height;
        return true;
    }
    return false;
}

// The size of rgba is not checked: a 2 by 3 picture needs 24 bytes. With a name added twice,
// LoadImage finds the first.
void CTestImages::Add(const std::string& name, int width, int height, std::vector<uint8_t> rgba) {
    m_pictures.push_back({name, {width, height, std::move(rgba)}});
}

void UseTestServices(CTestEngine* engine, IGfxAPI* gfx, IInput* input) {
    ResetGameGlobals();
    g_engine = engine;
    g_gfx = gfx;
    g_input = input;
    g_cursor = &engine->cursor;
    g_log = &engine->log;
}

void ResetGameGlobals() {
    g_engine = nullptr;
    g_cameraHolder = nullptr;
    g_fileSystem = nullptr;
    g_fontManager = nullptr;
    g_gfx = nullptr;
    g_imageLoader = nullptr;
    g_inputManager = nullptr;
    g_input = nullptr;
    g_log = nullptr;
    g_memory = nullptr;
    g_cursor = nullptr;
    g_sound = nullptr;
    g_timer = nullptr;
    g_font = nullptr;
    g_rocketSpeed = 800.0f;
    g_explosionMaxRadius = 120.0f;
    CMissile::g_missileSlowMotion = 0;
    CUfo::g_ufoSlowMotion = 0;
    g_missileCursor = 0;
}

void CPlayEngine::BroadcastMessage(uint32_t mask, int message, void* param) {
    CTestEngine::BroadcastMessage(mask, message, param);
    SentMessage b;
    b.mask = mask;
    b.id = message;
    b.hasParam = param != nullptr;
    // Only game and GUI messages have their ids read as below; for other masks the record's type
    // is unknown, so just its presence is kept.
    if (param && (mask & (MSGMASK_GAME | MSGMASK_GUI))) {
        switch (message) {
        case MSG_EXPLOSION_START:
        case MSG_BURST:
        case MSG_SPLIT_MISSILE:
        case MSG_UFO_FIRE:
            b.position = *static_cast<const PositionMsg*>(param);
            break;
        case MSG_EXPLOSION_GROWING:
            b.hit = *static_cast<const ExplosionHitMsg*>(param);
            break;
        case MSG_ADD_SCORE:
        case MSG_NEW_HIGHSCORE:
            b.value = *static_cast<const uint32_t*>(param);
            break;
        case MSG_LAUNCH_ATTACK:
        case MSG_MARKER_DONE:
        case MSG_SPAWN_BONUS:
        case MSG_ADD_ROCKETS:
            b.value = *static_cast<const int32_t*>(param);
            break;
        default:
            break;
        }
    }
    // Stored before the callback runs, so broadcasts sent from inside it land after this one. The
    // callback gets the local copy, which stays valid if the vector grows.
    broadcasts.push_back(b);
    if (onBroadcast)
        onBroadcast(b);
}

std::vector<SentMessage> CPlayEngine::Of(uint32_t mask, int id) const {
    std::vector<SentMessage> kept;
    for (const SentMessage& b : broadcasts) {
        // The whole mask must match: a broadcast sent with mask 3 is not found under mask 1.
        if (b.mask == mask && b.id == id)
            kept.push_back(b);
    }
    return kept;
}

std::vector<std::string> CPlayEngine::Lines(size_t first) const {
    std::vector<std::string> lines;
    for (size_t i = first; i < broadcasts.size(); ++i)
        lines.push_back(std::to_string(broadcasts[i].mask) + " " +
                        std::to_string(broadcasts[i].id));
    return lines;
}
