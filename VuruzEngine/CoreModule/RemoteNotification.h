#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.iOS.RemoteNotification: owns one remote notification record of the iOS layer, released
// by the finaliser.
struct VuruzEngine_iOS_RemoteNotification
{
    ScriptingObject header;
    intptr_t notificationWrapper;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_iOS_RemoteNotification);

// The release call's exception continues after the base finaliser.
void RemoteNotification_Finalize(VuruzEngine_iOS_RemoteNotification* self);
