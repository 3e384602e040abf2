// CSceneNode: draws a mesh placed by a transform, with an optional frame animation.
#pragma once

#include "action_buffer.h"

#include <cstdint>

class CAnimation;
class IMesh;
class ITransform;

class CSceneNode {
public:
    // Starts with a transform of its own (none when it cannot be allocated).
    CSceneNode();
    CSceneNode(const CSceneNode&) = delete;
    CSceneNode& operator=(const CSceneNode&) = delete;
    // Deletes the animation, and the transform unless it is shared.
    virtual ~CSceneNode();

    // The transform's update, then the animation's advance unless it is paused.
    void Update(const ActionBuffer* actions, float step);
    // Prepare, push, transform, draw (animated when the mesh can and an animation exists), pop.
    void Draw();
    // As Draw, but the mesh keeps the frame it was last drawn with, whatever the animation.
    void DrawLastFrame();
    // Places the node by someone else's transform (a flight controller): the node's own is
    // deleted, and the shared one is never deleted by the node.
    void ShareTransform(ITransform* shared);
    // Runs the sheet's frames first..last from the first at the given rate; the animation is
    // made on first use (and the node stays still when it cannot be allocated).
    void Animate(int32_t first, int32_t last, float framesPerSecond);

    CAnimation* animation = nullptr; // owned
    IMesh* mesh = nullptr;           // not owned
    ITransform* transform = nullptr; // owned unless transformShared
    bool transformShared = false;
    bool animationPaused = false;

private:
    void Draw(bool animate);
};
