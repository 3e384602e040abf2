// CSceneNode: its update and draw sequences and its owned parts.
#include "scene_node.h"

#include "animation.h"
#include "game_globals.h"
#include "gfx_interface.h"
#include "mesh.h"
#include "transform.h"

#include <new>

// Moves, animates and draws one mesh through a transform that the node either owns or borrows.
// Update steps the transform before the animation, and Draw applies that transform between a
// matrix push and pop, so one node's placement does not reach the next. Either allocation may
// fail, which is why the transform and the animation are tested before use.
CSceneNode::CSceneNode() : transform(new (std::nothrow) CTransform()) {}

CSceneNode::~CSceneNode() {
    delete animation;
    if (!transformShared)
        delete transform;
}

void CSceneNode::Update(const ActionBuffer* actions, float step) {
    if (transform)
        transform->Update(actions, step);
    if (animation && !animationPaused)
        animation->Advance(step);
}

void CSceneNode::Draw() { Draw(true); }

void CSceneNode::DrawLastFrame() { Draw(false); }

void CSceneNode::Draw(bool animate) {
    bool animated = animate && mesh && mesh->CanAnimate() && animation;
    if (mesh)
        mesh->PrepareDraw();
    g_gfx->PushMatrix();
    if (transform)
        transform->Apply();
    if (animated)
        mesh->RenderAnimated(animation);
    else if (mesh)
        mesh->Render();
    g_gfx->PopMatrix();
}

void CSceneNode::ShareTransform(ITransform* shared) {
    // Only the node's own transform is deleted; a second call just swaps one borrowed pointer for
    // another.
    if (!transformShared)
        delete transform;
    transform = shared;
    transformShared = true;
}

void CSceneNode::Animate(int32_t first, int32_t last, float framesPerSecond) {
    if (!animation)
        animation = new (std::nothrow) CAnimation();
    if (!animation)
        return;
    animation->firstFrame = first;
    animation->lastFrame = last;
    animation->currentFrame = first;
    animation->nextFrame = first + 1;
    animation->fraction = 0.0f;
    animation->framesPerSecond = framesPerSecond;
}
