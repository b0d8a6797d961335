#pragma once
#include <cstdint>
#include <cstring>

// What the vertex and skinning kernels read and write per vertex.
namespace math
{
enum VertexChannels
{
    kP,
    kPN,
    kPNT
};

// Vertex streams are byte buffers with any stride: read through memcpy, never a cast.
inline float LoadFloat(const uint8_t* p)
{
    float f;
    std::memcpy(&f, p, sizeof(f));
    return f;
}
} // namespace math
