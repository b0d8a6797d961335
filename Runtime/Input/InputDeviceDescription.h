#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

class InputDeviceCallbacks;

// What a backend tells the managed input system about a device. Every field is written, empty or not.
struct InputDeviceDescription
{
    core::string interfaceName;
    core::string type;
    core::string product;
    core::string manufacturer;
    core::string serial;
    core::string version;
    // Itself JSON text; left out when empty.
    core::string capabilities;
};

// The compact JSON object of the description, fields in the order the managed side expects.
core::string WriteInputDeviceDescription(const InputDeviceDescription& description);
// Writes the description and registers the device; 0 on failure.
uint32_t RegisterInputDeviceWithDescription(const InputDeviceDescription& description, InputDeviceCallbacks* callbacks);
