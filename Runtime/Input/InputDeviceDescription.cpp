/*
 * Turns a device description into one JSON object and passes that text, with the backend's
 * callbacks, to the native input system's registration.
 */
#include "Runtime/Input/InputDeviceDescription.h"
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Runtime/Input/NativeInputSystem.h"

core::string WriteInputDeviceDescription(const InputDeviceDescription& description)
{
    JSONWrite writer;
    // The order of these calls is the order of the fields in the text, so a new field has to be
    // placed with care.
    writer.Transfer(description.interfaceName, "interface");
    writer.Transfer(description.type, "type");
    writer.Transfer(description.product, "product");
    writer.Transfer(description.manufacturer, "manufacturer");
    writer.Transfer(description.serial, "serial");
    writer.Transfer(description.version, "version");
    if (!description.capabilities.empty())
        writer.Transfer(description.capabilities, "capabilities");
    core::string text;
    writer.OutputToString(text);
    return text;
}

uint32_t RegisterInputDeviceWithDescription(const InputDeviceDescription& description, InputDeviceCallbacks* callbacks)
{
    return RegisterInputDevice(WriteInputDeviceDescription(description), callbacks);
}
