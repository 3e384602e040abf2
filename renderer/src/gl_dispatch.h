// Every OpenGL, GLU and display entry point the renderer calls, through one table, so that a
// test can wrap any of them (to count calls or to make one fail) without touching the driver.
#pragma once

#include "platform/wgl.h"
#include "platform/win32.h"

#include <GL/gl.h>
#include <GL/glu.h>

struct GlDispatch {
    decltype(&::glBegin) glBegin = &::glBegin;
    decltype(&::glEnd) glEnd = &::glEnd;
    decltype(&::glNormal3f) glNormal3f = &::glNormal3f;
    decltype(&::glTexCoord2f) glTexCoord2f = &::glTexCoord2f;
    decltype(&::glVertex2i) glVertex2i = &::glVertex2i;
    decltype(&::glVertex2f) glVertex2f = &::glVertex2f;
    decltype(&::glVertex3f) glVertex3f = &::glVertex3f;
    decltype(&::glColor3f) glColor3f = &::glColor3f;
    decltype(&::glColor4f) glColor4f = &::glColor4f;
    decltype(&::glEnable) glEnable = &::glEnable;
    decltype(&::glDisable) glDisable = &::glDisable;
    decltype(&::glBlendFunc) glBlendFunc = &::glBlendFunc;
    decltype(&::glLineWidth) glLineWidth = &::glLineWidth;
    decltype(&::glPointSize) glPointSize = &::glPointSize;
    decltype(&::glMatrixMode) glMatrixMode = &::glMatrixMode;
    decltype(&::glLoadIdentity) glLoadIdentity = &::glLoadIdentity;
    decltype(&::glMultMatrixf) glMultMatrixf = &::glMultMatrixf;
    decltype(&::glPushMatrix) glPushMatrix = &::glPushMatrix;
    decltype(&::glPopMatrix) glPopMatrix = &::glPopMatrix;
    decltype(&::glRotatef) glRotatef = &::glRotatef;
    decltype(&::glTranslatef) glTranslatef = &::glTranslatef;
    decltype(&::glOrtho) glOrtho = &::glOrtho;
    decltype(&::glFrustum) glFrustum = &::glFrustum;
    decltype(&::glViewport) glViewport = &::glViewport;
    decltype(&::glPolygonMode) glPolygonMode = &::glPolygonMode;
    decltype(&::glCullFace) glCullFace = &::glCullFace;
    decltype(&::glFrontFace) glFrontFace = &::glFrontFace;
    decltype(&::glClearColor) glClearColor = &::glClearColor;
    decltype(&::glClear) glClear = &::glClear;
    decltype(&::glClearDepth) glClearDepth = &::glClearDepth;
    decltype(&::glDepthFunc) glDepthFunc = &::glDepthFunc;
    decltype(&::glShadeModel) glShadeModel = &::glShadeModel;
    decltype(&::glHint) glHint = &::glHint;
    decltype(&::glGetFloatv) glGetFloatv = &::glGetFloatv;
    decltype(&::glGenTextures) glGenTextures = &::glGenTextures;
    decltype(&::glDeleteTextures) glDeleteTextures = &::glDeleteTextures;
    decltype(&::glBindTexture) glBindTexture = &::glBindTexture;
    decltype(&::glPixelStorei) glPixelStorei = &::glPixelStorei;
    decltype(&::glTexImage2D) glTexImage2D = &::glTexImage2D;
    decltype(&::glTexParameteri) glTexParameteri = &::glTexParameteri;
    decltype(&::glTexEnvi) glTexEnvi = &::glTexEnvi;
    decltype(&::glTexEnvf) glTexEnvf = &::glTexEnvf;
    decltype(&::glDrawElements) glDrawElements = &::glDrawElements;
    decltype(&::glDrawArrays) glDrawArrays = &::glDrawArrays;
    decltype(&::glEnableClientState) glEnableClientState = &::glEnableClientState;
    decltype(&::glDisableClientState) glDisableClientState = &::glDisableClientState;
    decltype(&::glVertexPointer) glVertexPointer = &::glVertexPointer;
    decltype(&::glTexCoordPointer) glTexCoordPointer = &::glTexCoordPointer;
    decltype(&::glInterleavedArrays) glInterleavedArrays = &::glInterleavedArrays;

    decltype(&::gluBuild2DMipmaps) gluBuild2DMipmaps = &::gluBuild2DMipmaps;
    decltype(&::gluLookAt) gluLookAt = &::gluLookAt;

    decltype(&::GetDC) GetDC = &::GetDC;
    decltype(&::ReleaseDC) ReleaseDC = &::ReleaseDC;
    decltype(&::ChoosePixelFormat) ChoosePixelFormat = &::ChoosePixelFormat;
    decltype(&::SetPixelFormat) SetPixelFormat = &::SetPixelFormat;
    decltype(&::wglCreateContext) wglCreateContext = &::wglCreateContext;
    decltype(&::wglMakeCurrent) wglMakeCurrent = &::wglMakeCurrent;
    decltype(&::wglDeleteContext) wglDeleteContext = &::wglDeleteContext;
    decltype(&::SwapBuffers) SwapBuffers = &::SwapBuffers;
    decltype(&::EnumDisplaySettingsA) EnumDisplaySettingsA = &::EnumDisplaySettingsA;
    decltype(&::ChangeDisplaySettingsA) ChangeDisplaySettingsA = &::ChangeDisplaySettingsA;
};

// The module's one table; starts out pointing at the real entry points.
extern GlDispatch g_gl;
