#pragma once
// One input as a particle renderer: byte 0 picks the read of the written record (bit 0: binary or
// converting), the render mode (bits 1 to 3) and custom streams (bit 4); the rest, up to 255 bytes, is
// the stream list. The renderer lays the list out, computes its instance record, and is written and
// read back; the read must keep the first 45 ids.
#include <algorithm>
#include <cstdint>
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleInstanceLayout.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRenderer.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"

inline ParticleSystemRenderer& NewFuzzParticleRenderer()
{
    const Vuruz::Type* type = ParticleSystemRenderer::GetStaticType();
    return *static_cast<ParticleSystemRenderer*>(Produce(type, type, 0, kMemBaseObject, kCreateObjectDefault));
}

// False when the read-back list differs from what the renderer held.
inline bool RunParticleRendererStreamInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return true;
    const size_t count = std::min<size_t>(size - 1, 255);
    ParticleSystemRenderer& written = NewFuzzParticleRenderer();
    ParticleRendererFields fields = written.GetFields();
    fields.renderMode = uint16_t((data[0] >> 1) & 7);
    fields.useCustomVertexStreams = (data[0] & 16) != 0;
    written.SetFields(fields);
    written.SetVertexStreams(data + 1, count);
    written.UpdateVertexLayout();
    ComputeParticleInstanceLayout(written.GetVertexStreams());
    const ObjectBody body = MakeObjectBody(written);
    ParticleSystemRenderer& read = NewFuzzParticleRenderer();
    StoredBytes stored(body.bytes);
    if ((data[0] & 1) != 0)
        stored.ReadConverting(read, *body.tree);
    else
        stored.ReadBinary(read);
    read.CheckConsistency();
    read.UpdateVertexLayout();
    // Equal up to the end marker, which an id of 45 inside the input also is.
    const uint8_t* a = written.GetVertexStreams();
    const uint8_t* b = read.GetVertexStreams();
    bool same = written.GetVertexStride() == read.GetVertexStride();
    for (int i = 0; same && i < kParticleStreamListSize; ++i)
    {
        same = a[i] == b[i];
        if (a[i] == ParticleSystemVertexStream::kEnd)
            break;
    }
    DeleteObject(&written);
    DeleteObject(&read);
    return same;
}
