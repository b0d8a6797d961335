#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// Runs a notification's subscribers in order; a subscriber's exception ends the notification and
// goes on to the engine, which logs it.
void InvokeAnalyticsNotification(System_MulticastDelegate* handlers, void** arguments);
