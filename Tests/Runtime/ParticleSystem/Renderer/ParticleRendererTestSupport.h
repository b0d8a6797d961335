/*
 * Shared fixture for the particle renderer tests: it starts the type registry and message handler
 * before a test, and deletes the objects and cleans up the types after it. The helpers produce
 * renderers and meshes that tests never delete themselves, and query the recorded log. A derived
 * fixture that overrides SetUp or TearDown has to call the base version, with SetUp first.
 */
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRenderer.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"

// Renderers and meshes over the player's class registry, with the log recorded.
class ParticleRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CleanupObjectUnit();
        StartFuzzTypeSystem();
        // Meshes tell the renderers that use them when they go.
        GetMessageHandler().Initialize();
    }
    void TearDown() override
    {
        // Objects go first, while their types are still registered.
        DeleteAllObjects();
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
    }

    static ParticleSystemRenderer& NewRenderer()
    {
        const Vuruz::Type* type = ParticleSystemRenderer::GetStaticType();
        return *static_cast<ParticleSystemRenderer*>(Produce(type, type, 0, kMemBaseObject, kCreateObjectDefault));
    }

    // A readable mesh of vertexCount vertices on a line, with the given submeshes of triangles over them.
    static Mesh& NewMesh(uint32_t vertexCount, uint32_t subMeshes = 1, int32_t topology = kPrimitiveTriangles)
    {
        const Vuruz::Type* type = Mesh::GetStaticType();
        Mesh& mesh = *static_cast<Mesh*>(Produce(type, type, 0, kMemBaseObject, kCreateObjectDefault));
        std::vector<Vector3f> positions;
        // The y coordinate alternates between 0 and 1, so vertices 0, 1 and 2 form a triangle with
        // area.
        for (uint32_t i = 0; i < vertexCount; ++i)
            positions.push_back(Vector3f(float(i), float(i % 2), 0.0f));
        mesh.SetVertices(positions.data(), vertexCount);
        mesh.SetSubMeshCount(int32_t(subMeshes));
        // Every submesh uses the same first vertices, so a mesh needs at least three of them, or
        // four for a strip.
        const uint32_t indices[] = {0, 1, 2, 3};
        for (uint32_t s = 0; s < subMeshes; ++s)
            mesh.SetTriangles(s, topology, indices, topology == kPrimitiveTriangleStrip ? 4 : 3, true, 0);
        return mesh;
    }

    // Counts log entries containing the text, so several matches in one message count once.
    size_t CountLogged(const std::string& text) const
    {
        size_t n = 0;
        for (const TestLogRecorder::Entry& e : m_Log.Entries())
            n += e.message.find(text) != std::string::npos;
        return n;
    }

    static std::vector<int> Streams(const uint8_t* list)
    {
        std::vector<int> ids;
        // The length is tested before the element is read, so a full list without an end marker is
        // not overrun.
        for (int i = 0; i < kParticleStreamListMax && list[i] != ParticleSystemVertexStream::kEnd; ++i)
            ids.push_back(list[i]);
        return ids;
    }

    TestLogRecorder m_Log;
};
