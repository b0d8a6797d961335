#pragma once
#include "Runtime/GfxDevice/opengles/GLESContextServices.h"

class EAGLContext;

// The shell's OpenGL ES context services, as the engine's device calls them.

// Hands the functions below to the device; the shell calls it before the graphics device is made.
void InstallGLESContextServices();

// Creates or fetches the shared context, makes the main display's context current and forgets the
// blit program; true when the shared context exists. The display's surfaces come later, once the
// device is up (the display manager builds them).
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
