#pragma once
#include "Runtime/Camera/LightFalloff.h"
#include "Runtime/Camera/RefcountedData.h"

// The light falloff table in the layout the realtime GI kit reads: 16 floats in one block of the GI
// label.
class VuruzInputLightFalloffTable : public RefcountedData
{
public:
    explicit VuruzInputLightFalloffTable(const float values[kGIFalloffTableSize]);

    // Null once the block is released.
    const float* GetData() const { return m_Data; }
    // Frees the block; the table lives on empty until its last holder lets go.
    void ReleaseData();

protected:
    ~VuruzInputLightFalloffTable() override;

private:
    float* m_Data;
};
