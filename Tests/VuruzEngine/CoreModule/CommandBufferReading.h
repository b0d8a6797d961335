/*
 * Lets tests build a managed command buffer and read back what was recorded in the native one
 * behind it. A command lies in the stream as a four-byte id followed directly by its payload
 * struct.
 */
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Camera/RenderCommandLayouts.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "VuruzEngine/CoreModule/CommandBuffer.h"

// A managed command buffer as a script's constructor call leaves it.
inline VuruzEngine_Rendering_CommandBuffer* NewCommandBuffer()
{
    // Allocation does not run the constructor, so it is called separately; it sets up the native
    // buffer that NativeBuffer reads through m_Ptr.
    auto* buffer = reinterpret_cast<VuruzEngine_Rendering_CommandBuffer*>(
        scripting_object_new(VO2ROD_CLASS(VuruzEngine_Rendering_CommandBuffer)));
    CommandBuffer_ctor(buffer);
    return buffer;
}

inline const RenderingCommandBuffer& NativeBuffer(VuruzEngine_Rendering_CommandBuffer* buffer)
{
    return *reinterpret_cast<const RenderingCommandBuffer*>(buffer->m_Ptr);
}

// The buffer's one command, which must be a mesh draw.
inline DrawMeshCommand OnlyDrawMesh(VuruzEngine_Rendering_CommandBuffer* buffer)
{
    const CommandStream& stream = NativeBuffer(buffer).GetStream();
    DrawMeshCommand command = {};
    int32_t id = 0;
    EXPECT_EQ(4u + sizeof(DrawMeshCommand), stream.GetUsedSize());
    // The expectation above reports a wrong size but does not stop. Returning the zeroed command
    // keeps the copies below from reading past the end.
    if (stream.GetUsedSize() < 4u + sizeof(DrawMeshCommand))
        return command;
    std::memcpy(&id, stream.GetData(), 4);
    EXPECT_EQ(kDrawMesh, id);
    // Copied out because the payload starts four bytes in and may not be aligned for the struct.
    std::memcpy(&command, stream.GetData() + 4, sizeof(command));
    return command;
}

// Sub-meshes of four vertices and six indices each.
inline void GiveSubMeshes(Mesh& mesh, uint32_t count)
{
    std::vector<SubMesh> subMeshes(count);
    for (SubMesh& subMesh : subMeshes)
    {
        subMesh.vertexCount = 4;
        subMesh.indexCount = 6;
    }
    mesh.SetSubMeshes(subMeshes.data(), count);
}
