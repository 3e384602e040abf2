// The window of the floor programs: 800 x 600 without a border, with a double-buffered
// compatibility GL context of 8-bit colour and a 24-bit depth buffer, as the platform layer opens.
#pragma once

#include <SDL.h>

// The window with its context made current in *context; null with the stage that failed in
// *failed.
inline SDL_Window* OpenFloorWindow(SDL_GLContext* context, const char** failed) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        *failed = "no video";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow("floor", 0, 0, 800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS);
    if (!window) {
        *failed = "no window";
        return nullptr;
    }
    *context = SDL_GL_CreateContext(window);
    if (!*context) {
        *failed = "no GL context";
        return nullptr;
    }
    return window;
}
