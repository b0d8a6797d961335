#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// Calls each subscriber of the list in the order combined, with the same arguments. A subscriber that
// throws is logged and the later ones still run: one script's fault must not silence the others.
// A null list calls nothing.
void InvokeEachSubscriber(System_MulticastDelegate* subscribers, void** arguments);

// Calls the list the way raising an event does: in order, the first exception stops it and goes on
// to the caller. Returns the last result; a null list calls nothing.
ScriptingObject* InvokeSubscribersOrRaise(System_MulticastDelegate* subscribers, void** arguments);

// A static event's subscription from any thread: read, combine (or remove), publish with a
// compare-and-exchange, again when another thread published in between. A result that is not of the
// event's delegate class raises InvalidCastException and leaves the field as it was.
void UpdateSubscriberField(System_MulticastDelegate** field, System_MulticastDelegate* value, bool add,
                           ScriptingClass* delegateClass);
