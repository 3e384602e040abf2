// IMesh: the texture list and the operations a mesh need not implement.
#include "mesh.h"

#include "game_globals.h"
#include "log_interface.h"

// Keeps a list of texture handles in which the last one is drawn, logs a failure for optional draw
// calls a mesh has not overridden, and releases the textures on destruction.
IMesh::~IMesh() { DeleteTextures(); }

void IMesh::RenderAll() {
    if (g_log)
        g_log->Log("IMesh::RenderAll FAILED, not implemented");
}

void IMesh::RenderAnimated(CAnimation* animation) {
    (void)animation;
    if (g_log)
        g_log->Log("IMesh::RenderAnimated FAILED, not implemented");
}

int IMesh::AddTexture(std::string name) {
    TextureHandle handle;
    // Without g_gfx the default handle is still pushed, so the returned position is valid either
    // way.
    if (g_gfx)
        handle = g_gfx->GetTextureManager()->Load(name, true);
    textures.push_back(handle);
    return static_cast<int>(textures.size()) - 1;
}

TextureHandle IMesh::GetCurrentTexture() const {
    return textures.empty() ? TextureHandle() : textures.back();
}

void IMesh::DeleteTextures() {
    if (g_gfx) {
        ITextureManager* textureManager = g_gfx->GetTextureManager();
        for (const TextureHandle& handle : textures)
            textureManager->Delete(handle);
    }
    textures.clear();
}
