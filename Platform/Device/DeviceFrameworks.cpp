/*
 * Keeps one mutable set of framework flags, built on first use.
 */
#include "Platform/Device/DeviceFrameworks.h"

DeviceFrameworks& GetDeviceFrameworks()
{
    static DeviceFrameworks s_Frameworks;
    return s_Frameworks;
}
