#pragma once

// The analytics module in the module registry: its load makes the session service and then the
// client, its clean-up destroys them in the reverse order.
void InstallVuruzAnalyticsModuleCallbacks();
