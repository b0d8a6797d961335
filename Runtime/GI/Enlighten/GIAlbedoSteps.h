#pragma once

class EnlightenRuntimeManager;
struct GIAlbedoState;

// The albedo steps of the runtime manager's frame: its queues, data store, kit and the loaded
// settings' mapping, installed into the manager's step table (the other entries are kept) together
// with the meta pass's captures. Start-up calls the install once the manager exists.
void MakeGIAlbedoState(EnlightenRuntimeManager& manager, GIAlbedoState& state);
void InstallGIAlbedoSteps();
