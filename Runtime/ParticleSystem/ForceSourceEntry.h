#pragma once
#include <cstdint>
#include "Runtime/Math/Matrix4x4.h"

struct ForceFieldData;

// The kind of a gathered wind source; force fields carry their shape.
constexpr uint16_t kWindSourceShape = 0xFFFF;

// One source an update applies, gathered on the main thread: the world matrix and a counted data
// block, so the update looks up no component, transform or texture.
struct ForceSourceEntry
{
    Matrix4x4f matrix;
    uint16_t kind;
    uint16_t windMode;
    float windStrength;
    float windRadius;
    ForceFieldData* data;
};
