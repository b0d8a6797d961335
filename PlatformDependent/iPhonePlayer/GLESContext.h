#pragma once

class EAGLContext;

// The shell's OpenGL ES context services, as the engine's device calls them.

// Creates or fetches the shared context, makes the main display's context current (creating it when
// the thread has none) and forgets the blit program; true when the shared context exists.
bool GLESContext_InitMain();
bool GLESContext_MakeMainCurrent();
void GLESContext_ClearCurrent();
EAGLContext* GLESContext_GetCurrent();
// Always true: the platform never loses a GL context.
bool GLESContext_IsValid();
// Never makes a new context: *recreated becomes false; reports success.
bool GLESContext_HandleInvalid(bool* recreated);
void GLESContext_ReleaseBlitProgram();
EAGLContext* GLESContext_MainEAGLContext();
