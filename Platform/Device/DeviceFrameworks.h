#pragma once

// Which graphics frameworks this device has. The shell's API selection asks before it creates a GL
// context or loads the Metal framework, so a device without one behaves as the real one would: the
// context or the bundle is not there. Both are present by default; the Linux player clears the ones
// whose engine back end is not part of its build, and tests set them as they need. Main thread.
struct DeviceFrameworks
{
    bool metal = true;
    bool openGLES = true;
};

DeviceFrameworks& GetDeviceFrameworks();
