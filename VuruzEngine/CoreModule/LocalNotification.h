#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.iOS.LocalNotification: owns one notification object of the iOS layer, released by the
// finaliser. iOS counts dates from 2001-01-01 00:00:00 UTC; the class keeps that date's tick count.
struct VuruzEngine_iOS_LocalNotification
{
    ScriptingObject header;
    intptr_t notificationWrapper;
};
struct VuruzEngine_iOS_LocalNotification_StaticFields
{
    int64_t m_NSReferenceDateTicks; // set by the class constructor
};
VO2ROD_DECLARE_CLASS(VuruzEngine_iOS_LocalNotification);

int64_t LocalNotification_GetReferenceDateTicks();
// The release call's exception continues after the base finaliser.
void LocalNotification_Finalize(VuruzEngine_iOS_LocalNotification* self);
