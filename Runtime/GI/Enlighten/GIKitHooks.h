#pragma once

// Routes the GI kit's memory through the engine's allocator under the GI label and its error
// channel into the engine's log. Done once before the kit is first used.
void InstallGIKitHooks();
