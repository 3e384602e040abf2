// CSprite: a textured quad centred on the current origin, optionally a frame of a sprite sheet.
#pragma once

#include "mesh.h"

#include <cstdint>
#include <string>

class CSprite : public IMesh {
public:
    bool CanAnimate() override { return true; }
    void Render() override;
    // The animation's current frame, then the quad.
    void RenderAnimated(CAnimation* animation) override;
    // Switches the renderer to its pixel projection.
    void PrepareDraw() override;

    // Sets the size and adds the texture; the texture rectangle and the sheet stay as they are.
    void Load(float width, float height, std::string name);
    void SetSize(float width, float height);
    void SetBlend(bool on) { blend = on; }
    void SetBlendFunc(int source, int destination);
    // Rows take no part in the frame computation.
    void SetAnimation(int columns, int rows, float cellWidth, float cellHeight);
    // Only on a sheet, and only when the frame changes; frames run row by row from the top left.
    void SetFrame(int frame);
    // Deletes every texture; the sprite then draws untextured until a texture is added.
    void ClearTextures() { DeleteTextures(); }

    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    float left = 0.0f;
    float right = 1.0f;
    float top = 0.0f;
    float bottom = 1.0f;
    bool blend = false;
    int32_t blendSource = GFX_SRC_ALPHA;
    int32_t blendDestination = GFX_ONE_MINUS_SRC_ALPHA;
    bool sheet = false;
    int32_t frame = -1; // the sheet frame last shown
    int32_t columns = 0;
    int32_t rows = 0;
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
};
