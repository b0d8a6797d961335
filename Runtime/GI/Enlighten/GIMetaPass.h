#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/GI/Enlighten/GIMetaPassEntry.h"

class BaseRenderer;
class ImageReference;
class Material;

// Renders a system's renderers with their shaders' Meta pass into a temporary target that covers the
// lightmap's unit square, reads the pixels back and post-processes them to the output size. Main
// thread, with the graphics device; every device state it changes is restored except the two meta
// control vectors, which end at zero.
class GIMetaPass
{
public:
    // Output: four bytes per texel, R, G, B, A.
    static bool RenderAlbedo(int32_t width, int32_t height, const GIMetaPassEntry* entries, size_t entryCount,
                             void* output, int32_t downsampleCount, int32_t dilationPasses, int32_t metaFlags,
                             bool postProcess, const GIChartMap* chartMap);
    // Output: four half floats per texel, R, G, B, A.
    static bool RenderEmission(int32_t width, int32_t height, const GIMetaPassEntry* entries, size_t entryCount,
                               void* output, int32_t downsampleCount, int32_t dilationPasses, int32_t metaFlags,
                               bool postProcess, const GIChartMap* chartMap);
    // The image's size is the target's; false when the read-back fails or no target can be had.
    static bool RenderToImage(bool emission, const GIMetaPassEntry* entries, size_t entryCount, int32_t metaFlags,
                              ImageReference& image, bool swizzle);
    static void RenderAlbedoEmission(int32_t metaFlags, const GIMetaPassEntry* entries, size_t entryCount,
                                     bool emission);
    // The last pass of type Meta in the active subshader of the material's shader; -1 without one.
    static int32_t FindMetaPass(const Material* material);
    // The sub-mesh a renderer's material slot draws.
    static int32_t SubMeshOfSlot(const BaseRenderer& renderer, int32_t slot);
};

// Hands the two captures to the albedo updates.
void InstallGIMetaPassCaptures();
