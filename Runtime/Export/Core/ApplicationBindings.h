#pragma once

// The engine's log callback that raises the managed log events (Application.CallLogCallback). The
// managed side turns it on with its first log subscriber and off when the last one leaves.
void SetManagedLogCallbackDefined(bool defined);
bool IsManagedLogCallbackRegistered();
