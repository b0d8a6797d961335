/*
 * Holds a mesh's blend shapes as four flat arrays linked by index ranges, with the code that
 * serialises them. A channel's frameIndex and frameCount select a run in shapes and in
 * fullWeights, and a shape's firstVertex and vertexCount select a run in vertices. Nothing here
 * checks these ranges, so readers of stored data must do it before they index.
 */
#pragma once
#include <cstdint>
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector3Transfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

struct BlendShapeVertex
{
    // The mesh vertex these offsets belong to. Entries of one shape must be in rising index order,
    // because sampling finds them by binary search.
    uint32_t index = 0;
    Vector3f vertex = Vector3f(0, 0, 0);
    Vector3f normal = Vector3f(0, 0, 0);
    Vector3f tangent = Vector3f(0, 0, 0);

    static const char* GetTypeString() { return "BlendShapeVertex"; }
    // Stored with the offsets first.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(vertex, "vertex");
        transfer.Transfer(normal, "normal");
        transfer.Transfer(tangent, "tangent");
        transfer.Transfer(index, "index");
    }
};

struct MeshBlendShape
{
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;

    static const char* GetTypeString() { return "MeshBlendShape"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(hasNormals, "hasNormals");
        transfer.Transfer(hasTangents, "hasTangents");
        // Pads after the two bools so that whatever follows starts aligned.
        transfer.Align();
    }
};

struct MeshBlendShapeChannel
{
    core::string name;
    uint32_t nameHash = 0;
    // With frameIndex 4 and frameCount 3 the channel owns frames 4, 5 and 6.
    int32_t frameIndex = 0;
    int32_t frameCount = 0;

    static const char* GetTypeString() { return "MeshBlendShapeChannel"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Align();
        transfer.Transfer(nameHash, "nameHash");
        transfer.Transfer(frameIndex, "frameIndex");
        transfer.Transfer(frameCount, "frameCount");
    }
};

// The name string moves by its bytes like the other engine strings.
template <> struct IsBitwiseRelocatable<MeshBlendShapeChannel> : std::true_type
{
};

// The blend shapes of a mesh: per-vertex offsets grouped into frames and named channels.
class BlendShapeData
{
public:
    // Empties all four together, because the ranges in one array mean nothing without the others;
    // the memory is freed as well.
    void Clear()
    {
        vertices.clear_dealloc();
        shapes.clear_dealloc();
        channels.clear_dealloc();
        fullWeights.clear_dealloc();
    }

    static const char* GetTypeString() { return "BlendShapeData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(vertices, "vertices");
        transfer.Align();
        transfer.Transfer(shapes, "shapes");
        transfer.Align();
        transfer.Transfer(channels, "channels");
        transfer.Align();
        transfer.Transfer(fullWeights, "fullWeights");
        transfer.Align();
    }

    dynamic_array<BlendShapeVertex> vertices;
    dynamic_array<MeshBlendShape> shapes;
    dynamic_array<MeshBlendShapeChannel> channels;
    // Parallel to shapes: entry i is the channel weight at which frame i applies in full.
    dynamic_array<float> fullWeights;
};
