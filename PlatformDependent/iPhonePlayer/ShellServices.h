#pragma once
#include <cstdint>

struct VuruzFrameStats;

// The services the engine asks of the shell. The shell sits above the engine, so it registers its
// functions here at launch; until then each service is absent: a query answers 0 and a notification
// goes nowhere. Main thread, except the present notification (the presenting thread).
struct ShellServiceFunctions
{
    int32_t (*selectedRenderingAPI)();
    void (*notifyGfxInited)();
    void (*notifyPresent)(const VuruzFrameStats& stats);
    void (*notifyFramerateChange)(int32_t targetFrameRate);
    void (*quit)();
    void (*destroyDisplayLink)();
    void (*destroyDisplayRenderBuffers)();
    void (*startMotionSensors)();
    void (*readGyroAndMotion)();
    void (*readAccelerometer)();
    bool (*isGyroAvailable)();
};

// Installs the functions and returns the previous set.
ShellServiceFunctions SetShellServiceFunctions(const ShellServiceFunctions& functions);

// The selected shell graphics API code: 0 none, 2 OpenGL ES 2, 3 OpenGL ES 3, 4 Metal.
int32_t VuruzSelectedRenderingAPI();
void ShellNotifyGfxInited();
void ShellNotifyPresent(const VuruzFrameStats& stats);
void ShellNotifyFramerateChange(int32_t targetFrameRate);
// Ends the process (exit 0) unless the shell has a quit handler.
void ShellQuit();
// Stops frames without ending the process.
void ShellDestroyDisplayLink();
// The displays' engine surfaces go before the device that made them.
void ShellReleaseDisplayRenderBuffers();
// The motion sensors: started once with graphics, sampled each input step (gyroscope and device
// motion first, then the accelerometer); without a shell there is no gyroscope.
void ShellStartMotionSensors();
void ShellReadGyroAndMotion();
void ShellReadAccelerometer();
bool ShellIsGyroAvailable();
// Processors of the device; tests pin it (0 gives the real count back).
int32_t ShellCPUCount();
void SetShellCPUCountOverride(int32_t count);
