#pragma once
#include <cstddef>
#include <cstdint>

class InstancingProperties;
class ShaderPropertySheet;
struct InstancedProperty;

// What an explicit instanced draw supplies besides its sheet of per-instance arrays.
struct InstancedDrawProperties
{
    enum : uint8_t
    {
        kHasLightProbesA = 1,
        kHasLightProbesB = 2,
        kHasOcclusion = 4,
    };

    // No sheet, zero light probes and occlusion.
    InstancedDrawProperties();
    // Blocks that are null are taken from the sheet like user properties.
    InstancedDrawProperties(const ShaderPropertySheet* sheet, const float* lightProbesA, const float* lightProbesB,
                            const float* occlusion, int32_t occlusionChannel);

    uint32_t noMergeMask;
    const ShaderPropertySheet* sheet;
    float lightProbesA[12]; // built-ins 4 to 6
    float lightProbesB[16]; // built-ins 7 to 10
    float occlusion[4];
    int32_t occlusionChannel;
    uint8_t presence;
};

// (|fade|, min(trunc(|fade| * 16), 15) / 16): the cross-fade factor and its dither step.
void InstancingLODFade(float fade, float out[2]);

// Writes components floats per instance to destination (step stride) converted to the record's data
// type; source advances by sourceStride bytes per instance (0: one value for all, null: zeros).
// Unsupported counts or types are warned about (once, naming the property) and nothing is written.
bool WriteInstancedValues(const InstancedProperty& property, uint32_t components, const float* source,
                          size_t sourceStride, uint8_t* destination, uint32_t instanceCount, bool objectMatrixGroup);

// Fills the per-instance buffers (one base per instancing buffer of the layout) for instances
// firstInstance to firstInstance + instanceCount - 1 of an explicit draw.
void SetInstancedPropertiesFromArrays(const InstancingProperties& layout, uint8_t* const* bases,
                                      uint32_t firstInstance, uint32_t instanceCount,
                                      const ShaderPropertySheet* fallbackSheet, const InstancedDrawProperties& draw);
