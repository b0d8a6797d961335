#pragma once
#include "Runtime/GfxDevice/opengles/GLESContextServices.h"

class EAGLContext;

// The shell's OpenGL ES context services, as the engine's device calls them.

// Hands the functions below to the device; the shell calls it before the graphics device is made.
void InstallGLESContextServices();

// Creates or fetches the shared context, makes the main display's context current (creating it when
// the thread has none) and forgets the blit program; true when the shared context exists.
bool GLESContext_InitMain();
// The context the main display renders with.
EAGLContext* ShellMainDisplayGLESContext();
bool GLESContext_MakeMainCurrent();
void GLESContext_ClearCurrent();
EAGLContext* GLESContext_GetCurrent();
// Always true: the platform never loses a GL context.
bool GLESContext_IsValid();
// Never makes a new context: *recreated becomes false; reports success.
bool GLESContext_HandleInvalid(bool* recreated);
void GLESContext_ReleaseBlitProgram();
EAGLContext* GLESContext_MainEAGLContext();

// The pixel size of the main display's layer; 0 by 0 (the default) means the shell has no display surface.
void GLESContext_SetMainDisplaySize(int width, int height);
// The main display's surface, made on the main context at InitMain; null when there is none.
const GLESMainDisplaySurface* GLESContext_GetMainDisplaySurface();
void GLESContext_DestroyMainDisplaySurface();
// Presents the main display's colour renderbuffer; false without a surface.
bool GLESContext_PresentMainDisplay();
