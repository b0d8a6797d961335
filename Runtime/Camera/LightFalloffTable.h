#pragma once

class VuruzInputLightFalloffTable;

// What the realtime GI runtime keeps for lights: its one falloff table, made on the first request and
// held until the runtime goes (ReleaseGIFalloffTable).
struct GIFalloffTableOwner
{
    VuruzInputLightFalloffTable* table = nullptr;
};
// The realtime GI runtime registers its owner while it exists; null without one.
void SetGIFalloffTableOwner(GIFalloffTableOwner* owner);
GIFalloffTableOwner* GetGIFalloffTableOwner();

// The owner's table, built from the light falloff on first use.
VuruzInputLightFalloffTable* GetGIFalloffTable(GIFalloffTableOwner& manager);
void ReleaseGIFalloffTable(GIFalloffTableOwner& manager);

// A light's GI data: its counted reference to the falloff table (null when no GI runtime gave one).
struct GILightData
{
    VuruzInputLightFalloffTable* falloffTable = nullptr;
};
// Takes the registered GI runtime's table; without a runtime the reference stays as it was.
void RefreshLightFalloffTable(GILightData& data);
void ReleaseLightFalloffTable(GILightData& data);
// The table's 16 values for the GI kit; null without a table.
const float* GetLightFalloffTableData(const GILightData& data);
