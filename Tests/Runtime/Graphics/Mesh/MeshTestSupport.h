/*
 * Gives mesh tests a fixture that rebuilds the object system, the type registry and the current
 * graphics device around each test. Meshes made by its helpers live until tear-down, so tests hold
 * them by plain reference. Calls to the device, log entries and user messages are recorded for
 * tests to count or compare.
 */
#pragma once
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Math/HalfConversion.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

// The messages users heard, in order.
inline std::vector<std::string> s_Delivered;

inline void RecordDelivery(Object&, const EngineMessage& message, Mesh&)
{
    // Messages are told apart by address, not by content; one that matches none of the three is
    // dropped.
    if (&message == &EngineMessages::OnDidModifyMesh)
        s_Delivered.push_back("OnDidModifyMesh");
    else if (&message == &EngineMessages::OnDidModifyMeshBounds)
        s_Delivered.push_back("OnDidModifyMeshBounds");
    else if (&message == &EngineMessages::OnDidModifyMeshDelete)
        s_Delivered.push_back("OnDidModifyMeshDelete");
}

class MeshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RunStaticInitializers();
        InitializeFloatToHalfTable();
        // Clears the object unit before starting it, so nothing left from earlier carries into
        // this test.
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        TypeManager::Get().CallInitializeClass();
        SetGfxDevice(&m_Device);
        Mesh::SetUserMessageDelivery(&RecordDelivery);
        // The list is a global that outlives the fixture, so it is emptied here.
        s_Delivered.clear();
    }
    void TearDown() override
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeRecords::Object, objects, false);
        // Objects go first, while their types and the device are still in place.
        for (Object* object : objects)
            DeleteObject(object);
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
        // The device is a fixture member and is about to be destroyed, so the global pointer must
        // not keep it.
        SetGfxDevice(nullptr);
        Mesh::SetUserMessageDelivery(nullptr);
    }

    static Mesh& NewMesh()
    {
        Object* object = Produce(Mesh::GetStaticType(), Mesh::GetStaticType(), 0, kMemGeometry, kCreateObjectDefault);
        object->ResetFields();
        return static_cast<Mesh&>(*object);
    }

    static Mesh& Quad(std::vector<Vector3f> positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})
    {
        Mesh& mesh = NewMesh();
        mesh.SetVertices(positions.data(), uint32_t(positions.size()));
        // The indices are fixed: with fewer than four positions the triangles are refused and
        // logged, leaving a mesh with vertices alone.
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        mesh.SetTriangles(0, kPrimitiveTriangles, indices, 6, true, 0);
        return mesh;
    }

    size_t CountLogged(const std::string& prefix) const
    {
        size_t n = 0;
        for (const auto& e : m_Log.Entries())
            n += e.message.compare(0, prefix.size(), prefix) == 0;
        return n;
    }

    RecordingGfxDevice m_Device;
    TestLogRecorder m_Log;
};
