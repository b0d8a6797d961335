#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// delegate void VuruzEngine.Events.EventCallback(): the engine's parameterless event callback.
struct VuruzEngine_Events_EventCallback
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Events_EventCallback);

// Runs each subscribed method in order; the first exception stops the list and continues to the caller.
void EventCallback_Invoke(VuruzEngine_Events_EventCallback* self);
