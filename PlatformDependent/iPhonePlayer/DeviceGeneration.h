#pragma once
#include <cstdint>

// Device generations: the shell's numbers for the device models it knows.
enum DeviceGeneration : int32_t
{
    kDeviceGenerationUnknown = 0,
    kDeviceGenerationUnknownIPhone = 10001,
    kDeviceGenerationUnknownIPad = 10002,
    kDeviceGenerationUnknownIPod = 10003,
};

// The generation of a hardware model text ("iPhone10,3"); null or unknown gives 0.
int32_t DeviceGenerationFromModel(const char* model);
// Screen density of a generation, 0 when it is not known.
float DeviceDPIFromGeneration(int32_t generation);
// The interface orientations the device allows (bit 1 << orientation code).
int32_t AllowedOrientationMaskFromGeneration(int32_t generation);
bool GenerationHasForceTouch(int32_t generation);

// The same for this device, each computed once from the shell's device model.
int32_t ShellDeviceGeneration();
float ShellDeviceDPI();
int32_t ShellAllowedOrientationMask();
bool ShellHasForceTouchModel();
// Tests: the next answers are computed again from the shell's device model.
void ForgetShellDeviceGenerationForTests();
