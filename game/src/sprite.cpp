// CSprite: the quad, its sheet frames and its textures.
#include "sprite.h"

#include "animation.h"
#include "game_globals.h"

void CSprite::Render() {
    g_gfx->Disable(GFX_DEPTH_TEST);
    if (blend) {
        g_gfx->Enable(GFX_BLEND);
        g_gfx->SetBlendFunc(blendSource, blendDestination);
    } else {
        g_gfx->Disable(GFX_BLEND);
    }
    g_gfx->GetTextureManager()->Bind(GetCurrentTexture());
    // In the pixel projection y grows downward: -halfHeight is the top edge, which carries the
    // texture's first row, and this order is counter-clockwise on screen.
    g_gfx->Begin(GFX_QUADS);
    g_gfx->TexCoord2f(right, top);
    g_gfx->Vertex2f(halfWidth, -halfHeight);
    g_gfx->TexCoord2f(left, top);
    g_gfx->Vertex2f(-halfWidth, -halfHeight);
    g_gfx->TexCoord2f(left, bottom);
    g_gfx->Vertex2f(-halfWidth, halfHeight);
    g_gfx->TexCoord2f(right, bottom);
    g_gfx->Vertex2f(halfWidth, halfHeight);
    g_gfx->End();
}

void CSprite::RenderAnimated(CAnimation* animation) {
    SetFrame(animation->currentFrame);
    Render();
}

void CSprite::PrepareDraw() { g_gfx->Begin2D(); }

void CSprite::Load(float width, float height, std::string name) {
    SetSize(width, height);
    AddTexture(name);
}

void CSprite::SetSize(float width, float height) {
    halfWidth = width * 0.5f;
    halfHeight = height * 0.5f;
}

void CSprite::SetBlendFunc(int source, int destination) {
    blendSource = source;
    blendDestination = destination;
}

void CSprite::SetAnimation(int columns_, int rows_, float cellWidth_, float cellHeight_) {
    sheet = true;
    columns = columns_;
    rows = rows_;
    cellWidth = cellWidth_;
    cellHeight = cellHeight_;
}

void CSprite::SetFrame(int frame_) {
    // A sheet without columns has no frames to pick.
    if (!sheet || frame_ == frame || columns <= 0)
        return;
    frame = frame_;
    int column = frame % columns;
    int row = frame / columns;
    left = column * cellWidth;
    right = left + cellWidth;
    top = row * cellHeight;
    bottom = top + cellHeight;
}
