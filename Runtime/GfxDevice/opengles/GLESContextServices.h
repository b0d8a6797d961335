#pragma once
#include <cstdint>

struct GfxDeviceStats;
struct VuruzFrameStats;

class EAGLContext;

// The main display's GL surface: a system framebuffer over a colour renderbuffer whose storage is the
// layer's drawable, and a packed depth-stencil renderbuffer of the same size.
struct GLESMainDisplaySurface
{
    uint32_t framebuffer = 0;
    uint32_t colorRenderbuffer = 0;
    uint32_t depthRenderbuffer = 0;
    uint32_t colorFormat = 0x8058; // GL_RGBA8_OES
    uint32_t depthFormat = 0x88F0; // GL_DEPTH24_STENCIL8_OES
    int width = 0;
    int height = 0;
};

// What the device asks of the shell: its OpenGL ES context, and the device facts the capability
// record reads. The shell sits above the device, so it installs its functions here at start-up. A
// missing entry answers as a shell without a context: the main context cannot be made, nothing is
// current or valid, there is no display surface, and the device generation and memory are 0 (unknown).
struct GLESContextServices
{
    // Makes the main display's context current; true when the shared context exists.
    bool (*initMain)() = nullptr;
    bool (*makeMainCurrent)() = nullptr;
    void (*clearCurrent)() = nullptr;
    EAGLContext* (*getCurrent)() = nullptr;
    bool (*isValid)() = nullptr;
    // Sets *recreated when the shell had to make a new context; false when it cannot recover.
    bool (*handleInvalid)(bool* recreated) = nullptr;
    void (*releaseBlitProgram)() = nullptr;
    // Null when the shell has no display surface.
    const GLESMainDisplaySurface* (*getMainDisplaySurface)() = nullptr;
    bool (*presentMainDisplay)() = nullptr;
    // A finished frame for the shell to present (ShellNotifyPresent); the shell decides whether the
    // display shows it.
    void (*notifyPresent)(const VuruzFrameStats& stats) = nullptr;
    // The shell's device generation code of the model it runs on, and its graphics-memory estimate.
    int32_t (*getDeviceGeneration)() = nullptr;
    int32_t (*getGraphicsMemoryMB)() = nullptr;
};

void SetGLESContextServices(const GLESContextServices& services);
const GLESContextServices& GetGLESContextServices();

// Through the services, answering "none" for a missing entry.
bool InitMainGLESContext();
bool MakeMainGLESContextCurrent();
void ClearCurrentGLESContext();
EAGLContext* GetCurrentGLESContext();
bool IsGLESContextValid();
bool HandleInvalidGLESContext(bool* recreated);
void ReleaseGLESBlitProgram();
const GLESMainDisplaySurface* GetGLESMainDisplaySurface();
bool PresentGLESMainDisplay();
// The device's present: the frame's record goes to the shell, which presents its displays.
void PresentFrameToShell(const GfxDeviceStats& frame);
int32_t GetGLESShellDeviceGeneration();
int32_t GetGLESShellGraphicsMemoryMB();
