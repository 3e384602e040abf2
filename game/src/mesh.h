// IMesh: something a scene node draws, with the textures it owns.
#pragma once

#include "gfx_interface.h"

#include <string>
#include <vector>

class CAnimation;

class IMesh {
public:
    IMesh() = default;
    IMesh(const IMesh&) = delete;
    IMesh& operator=(const IMesh&) = delete;
    // Deletes every texture of the list in the texture manager.
    virtual ~IMesh();
    virtual bool CanAnimate() { return false; }
    virtual void Render() = 0;
    virtual void RenderAll();
    virtual void RenderAnimated(CAnimation* animation);
    virtual void PrepareDraw() = 0;

    // Loads the texture with mipmaps and makes it the one drawn; a failed load is kept as the
    // null handle. Returns its position in the list.
    int AddTexture(std::string name);
    // The texture drawn: the one added last, or the null handle when the list is empty.
    TextureHandle GetCurrentTexture() const;

    std::vector<TextureHandle> textures;

protected:
    void DeleteTextures();
};
