#pragma once
#include <cstdint>
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Math/Vector3.h"

// What a halo draw takes of its camera.
struct HaloCameraView
{
    Vector3f position = Vector3f(0, 0, 0);
    uint32_t cullingMask = ~0u;
    // Set: camera-facing quads in world space under the camera's view matrix; clear: quads built in view
    // space and drawn under an identity view.
    bool worldSpaceQuads = false;
};

enum
{
    kHalosPerBatch = 64,
    kHaloVerticesPerHalo = 21,
    // Position (3 floats), colour (RGBA bytes), uv (2 floats).
    kHaloVertexSize = 24,
};

// The copies one geometry job draws from, so a draw in flight never sees later record changes.
struct HaloBatch
{
    HaloRecord halos[kHalosPerBatch];
    Vector3f cameraPosition;
    bool worldSpaceQuads;
    uint32_t count;
};

// The batch's halos as joined 21-vertex strips (count x 21 x kHaloVertexSize bytes).
void WriteHaloBatchVertices(const HaloBatch& batch, bool linearColorSpace, uint8_t* out);

// The halo material's cache slot is forgotten (shutdown, or a test's new objects).
void ResetHaloMaterial();
