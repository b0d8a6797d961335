#pragma once
#include <cstdint>

struct GfxDeviceStats;
struct VuruzFrameStats;

class EAGLContext;

// What the device asks of the shell: its OpenGL ES context, and the device facts the capability
// record reads. The shell sits above the device, so it installs its functions here at start-up. A
// missing entry answers as a shell without a context: the main context cannot be made, nothing is
// current or valid, and the device generation and memory are 0 (unknown).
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
// The device's present: the frame's record goes to the shell, which presents its displays.
void PresentFrameToShell(const GfxDeviceStats& frame);
int32_t GetGLESShellDeviceGeneration();
int32_t GetGLESShellGraphicsMemoryMB();
