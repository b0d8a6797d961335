#pragma once
#include <cstdint>
#include "Runtime/Math/Vector4.h"

struct GIChartMap;

// One renderer (or terrain) of a system as the meta pass draws it.
struct GIMetaPassEntry
{
    int32_t instanceID;
    // Scale (x, y) and offset (z, w) in the system's dynamic lightmap.
    Vector4f lightmapST;
    // Texture scale and offset for a terrain's material; (1, 1, 0, 0) otherwise.
    Vector4f terrainST;
};

// Meta flags: albedo output, then two emission outputs with their own material filters, then the
// other vertex control.
enum GIMetaFlags : int32_t
{
    kGIMetaAlbedo = 1,
    kGIMetaEmissionBaked = 2,
    kGIMetaEmissionRealtime = 4,
    kGIMetaOtherVertexControl = 8
};

// A capture of a system's renderers: width x height rendered, post-processed down to the output.
typedef bool (*GIMetaPassCapture)(int32_t width, int32_t height, const GIMetaPassEntry* entries, size_t entryCount,
                                  void* output, int32_t downsampleCount, int32_t dilationPasses, int32_t metaFlags,
                                  bool postProcess, const GIChartMap* chartMap);
