#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/GarbageCollector.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"

namespace
{
struct ChannelWrite
{
    int32_t channel;
    int32_t format;
    int32_t dimension;
    ScriptingArray* values;
    int32_t count;
};
std::vector<ChannelWrite> s_Writes;

// Records what the managed side hands over, then lets the engine do the write.
void RecordingSetArrayForChannelImpl(ScriptingObjectPtr self, int32_t channel, int32_t format, int32_t dimension,
                                     ScriptingArrayPtr values, int32_t count)
{
    s_Writes.push_back({channel, format, dimension, values, count});
    InternalCalls::Mesh_SetArrayForChannelImpl(self, channel, format, dimension, values, count);
}

template <typename T> ScriptingArray* ArrayOf(const std::vector<T>& values)
{
    ScriptingArray* array = vo2rod_collections::NewArray<T>(static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        vo2rod_collections::Elements<T>(array)[i] = values[i];
    return array;
}

template <typename T> ManagedList<T>* ListOf(const std::vector<T>& values, int32_t capacity)
{
    ManagedList<T>* list = List_New<T>(capacity);
    for (const T& value : values)
        List_Add(list, value);
    return list;
}

const std::vector<VuruzEngine_Vector3> kTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
const std::vector<VuruzEngine_Vector2> kTriangleUVs = {{0, 0}, {1, 0}, {0, 1}};

class MeshApiTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        // The internal calls must be in the table before the runtime starts.
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
        s_Writes.clear();
    }

    VuruzEngine_Mesh* NewMesh()
    {
        VuruzEngine_Mesh* mesh =
            reinterpret_cast<VuruzEngine_Mesh*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Mesh)));
        Mesh_ctor(mesh);
        m_Loose.push_back(NativeOf(mesh).GetInstanceID());
        return mesh;
    }
    VuruzEngine_Mesh* NewTriangle()
    {
        VuruzEngine_Mesh* mesh = NewMesh();
        Mesh_set_vertices(mesh, ArrayOf(kTriangle));
        s_Writes.clear();
        return mesh;
    }
    static Mesh& NativeOf(VuruzEngine_Mesh* mesh) { return *reinterpret_cast<Mesh*>(mesh->base.m_CachedPtr); }
    static int32_t Length(ScriptingArray* array) { return array != nullptr ? scripting_array_length32(array) : -1; }
    static bool AnyTexCoordChannel(VuruzEngine_Mesh* mesh)
    {
        for (int32_t channel = 4; channel <= 11; ++channel)
            if (Mesh_HasChannel(mesh, channel))
                return true;
        return false;
    }

    ScopedInternalCallSlot<Binding::Mesh_SetArrayForChannelImpl> m_Recording{&RecordingSetArrayForChannelImpl};
};

TEST_F(MeshApiTest, TheEngineBindsANewMeshToItsWrapper)
{
    VuruzEngine_Mesh* mesh = NewMesh();
    EXPECT_EQ(reinterpret_cast<ScriptingObjectPtr>(mesh), GetOrCreateScriptingWrapper(&NativeOf(mesh)));
    EXPECT_TRUE(Mesh_get_canAccess(mesh));
    EXPECT_EQ(0, Mesh_get_vertexCount(mesh));
}

TEST_F(MeshApiTest, EachTypedSetterWritesItsChannelFormatAndDimension)
{
    struct Case
    {
        const char* member;
        void (*set)(VuruzEngine_Mesh*, ScriptingArray*);
        ScriptingArray* (*make)();
        int32_t channel, format, dimension;
    };
    const Case cases[] = {
        {"vertices", &Mesh_set_vertices, [] { return ArrayOf(kTriangle); }, 0, 0, 3},
        {"normals", &Mesh_set_normals, [] { return ArrayOf(kTriangle); }, 1, 0, 3},
        {"tangents", &Mesh_set_tangents,
         [] {
             return ArrayOf(std::vector<VuruzEngine_Vector4>(3, {1, 0, 0, 1}));
         },
         2, 0, 4},
        {"uv", &Mesh_set_uv, [] { return ArrayOf(kTriangleUVs); }, 4, 0, 2},
        {"uv2", &Mesh_set_uv2, [] { return ArrayOf(kTriangleUVs); }, 5, 0, 2},
        {"uv3", &Mesh_set_uv3, [] { return ArrayOf(kTriangleUVs); }, 6, 0, 2},
        {"colors", &Mesh_set_colors,
         []
         {
             ScriptingArray* array = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Color), sizeof(VuruzEngine_Color), 3);
             return array;
         },
         3, 0, 4},
        {"colors32", &Mesh_set_colors32,
         [] {
             return ArrayOf(std::vector<VuruzEngine_Color32>(3, {1, 2, 3, 4}));
         },
         3, 2, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.member);
        VuruzEngine_Mesh* mesh = NewTriangle();
        ScriptingArray* values = c.make();
        CapturedLogRecords log;
        c.set(mesh, values);
        ASSERT_EQ(1u, s_Writes.size());
        EXPECT_EQ(c.channel, s_Writes[0].channel);
        EXPECT_EQ(c.format, s_Writes[0].format);
        EXPECT_EQ(c.dimension, s_Writes[0].dimension);
        EXPECT_EQ(values, s_Writes[0].values);
        EXPECT_EQ(3, s_Writes[0].count);
        EXPECT_TRUE(log.Messages().empty());
        EXPECT_TRUE(Mesh_HasChannel(mesh, c.channel));
    }
}

TEST_F(MeshApiTest, ColoursThirtyTwoTravelPackedAndReadBackByteForByte)
{
    VuruzEngine_Mesh* mesh = NewTriangle();
    const std::vector<VuruzEngine_Color32> colors = {{255, 0, 0, 255}, {0, 128, 0, 64}, {1, 2, 3, 4}};
    Mesh_SetColors(mesh, ListOf(colors, 4));
    ASSERT_EQ(1u, s_Writes.size());
    EXPECT_EQ(3, s_Writes[0].channel);
    EXPECT_EQ(2, s_Writes[0].format);
    EXPECT_EQ(1, s_Writes[0].dimension);

    ScriptingArray* read = Mesh_get_colors32(mesh);
    ASSERT_EQ(3, Length(read));
    EXPECT_EQ(VO2ROD_CLASS(VuruzEngine_Color32), scripting_class_get_element_class(read->object.klass));
    EXPECT_EQ(0, std::memcmp(colors.data(), ScriptingArrayElements(read), 3 * sizeof(VuruzEngine_Color32)));
}

TEST_F(MeshApiTest, TexCoordSetSevenWritesChannelEleven)
{
    VuruzEngine_Mesh* mesh = NewTriangle();
    Mesh_SetUVs(mesh, 7, ListOf(kTriangleUVs, 8));
    ASSERT_EQ(1u, s_Writes.size());
    EXPECT_EQ(11, s_Writes[0].channel);
    EXPECT_EQ(0, s_Writes[0].format);
    EXPECT_EQ(2, s_Writes[0].dimension);
    dynamic_array<float> stored(kMemTempAlloc);
    NativeOf(mesh).GetChannelAsFloats(11, 2, stored);
    EXPECT_EQ((std::vector<float>{0, 0, 1, 0, 0, 1}), std::vector<float>(stored.begin(), stored.end()));
    for (int32_t channel = 4; channel < 11; ++channel)
        EXPECT_FALSE(Mesh_HasChannel(mesh, channel)) << channel;
}

TEST_F(MeshApiTest, TexCoordSetsOutsideZeroToSevenLogAndChangeNothing)
{
    for (int32_t set : {8, -1})
    {
        SCOPED_TRACE(set);
        VuruzEngine_Mesh* mesh = NewTriangle();
        CapturedLogRecords log;
        Mesh_SetUVs(mesh, set, ListOf(kTriangleUVs, 3));
        ASSERT_EQ(1u, log.Messages().size());
        EXPECT_NE(std::string::npos, log.Messages()[0].find("uv index"));
        EXPECT_TRUE(s_Writes.empty());
        EXPECT_FALSE(AnyTexCoordChannel(mesh));
        EXPECT_EQ(3, Mesh_get_vertexCount(mesh));
    }
    // The channel look-up itself throws for the same sets.
    EXPECT_EQ("uvIndex", RaisedBy([] { Mesh_GetUVChannel(8); }).parameter);
    EXPECT_EQ("System.ArgumentException", RaisedBy([] { Mesh_GetUVChannel(-1); }).klass);
    EXPECT_EQ("channel", RaisedBy([] { Mesh_DefaultDimensionForChannel(12); }).parameter);
}

TEST_F(MeshApiTest, AListOfCapacitySixteenHoldingThreeSetsThreeFromItsOwnStorage)
{
    VuruzEngine_Mesh* mesh = NewMesh();
    ManagedList<VuruzEngine_Vector3>* list = ListOf(kTriangle, 16);
    ASSERT_EQ(16, List_get_Capacity(list));
    Mesh_SetVertices(mesh, list);
    s_Writes.clear();

    const int64_t before = GarbageCollector::GetThreadAllocationCount();
    Mesh_SetVertices(mesh, list);
    EXPECT_EQ(before, GarbageCollector::GetThreadAllocationCount());
    ASSERT_EQ(1u, s_Writes.size());
    EXPECT_EQ(list->_items, s_Writes[0].values);
    EXPECT_EQ(3, s_Writes[0].count);
    EXPECT_EQ(3, Mesh_get_vertexCount(mesh));
    ScriptingArray* read = Mesh_get_vertices(mesh);
    ASSERT_EQ(3, Length(read));
    EXPECT_EQ(0, std::memcmp(kTriangle.data(), ScriptingArrayElements(read), 3 * sizeof(VuruzEngine_Vector3)));
}

TEST_F(MeshApiTest, EmptyAndNullListsAndArraysClearTheChannel)
{
    VuruzEngine_Mesh* mesh = NewTriangle();
    Mesh_set_uv(mesh, ArrayOf(kTriangleUVs));
    Mesh_set_uv(mesh, nullptr);
    ASSERT_EQ(2u, s_Writes.size());
    EXPECT_EQ(4, s_Writes[1].channel);
    EXPECT_EQ(2, s_Writes[1].dimension);
    EXPECT_EQ(0, s_Writes[1].count);
    EXPECT_FALSE(Mesh_HasChannel(mesh, 4));

    Mesh_SetNormals(mesh, ListOf(kTriangle, 3));
    Mesh_SetNormals(mesh, nullptr);
    EXPECT_FALSE(Mesh_HasChannel(mesh, 1));

    Mesh_SetVertices(mesh, List_New<VuruzEngine_Vector3>(4));
    EXPECT_EQ(0, Mesh_get_vertexCount(mesh));
}

TEST_F(MeshApiTest, ShortNormalsAreRefusedWithTheOutOfBoundsError)
{
    VuruzEngine_Mesh* mesh = NewTriangle();
    CapturedLogRecords log;
    Mesh_set_normals(mesh, ArrayOf(std::vector<VuruzEngine_Vector3>(2, {0, 0, 1})));
    EXPECT_EQ((std::vector<std::string>{"Mesh.normals is out of bounds. The supplied array needs to be the same size "
                                        "as the Mesh.vertices array."}),
              log.Messages());
    EXPECT_FALSE(Mesh_HasChannel(mesh, 1));
    log.Clear();
    // A missing channel reads as an empty array, silently.
    EXPECT_EQ(0, Length(Mesh_get_normals(mesh)));
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(MeshApiTest, ACountPastTheArrayIsCutToItAndTheMeshRefusesTheMismatch)
{
    VuruzEngine_Mesh* mesh = NewMesh();
    Mesh_set_vertices(mesh, ArrayOf(std::vector<VuruzEngine_Vector3>(5, {1, 1, 1})));
    CapturedLogRecords log;
    // Five claimed, three there: the engine reads three and finds them short of the five vertices.
    Mesh_SetArrayForChannel(mesh, 1, 0, 3, ArrayOf(kTriangle), 5);
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_NE(std::string::npos, log.Messages()[0].find("Mesh.normals is out of bounds"));
    EXPECT_FALSE(Mesh_HasChannel(mesh, 1));
}

TEST_F(MeshApiTest, AnUnreadableMeshLogsAndChangesNothing)
{
    VuruzEngine_Mesh* mesh = NewTriangle();
    Mesh_set_normals(mesh, ArrayOf(kTriangle));
    s_Writes.clear();
    const uint32_t subMeshes = NativeOf(mesh).GetSubMeshCount();
    NativeOf(mesh).SetIsReadable(false);
    CapturedLogRecords log;

    Mesh_set_vertices(mesh, ArrayOf(std::vector<VuruzEngine_Vector3>(4, {2, 2, 2})));
    EXPECT_TRUE(s_Writes.empty());
    EXPECT_EQ(3, Mesh_get_vertexCount(mesh));
    EXPECT_EQ(0, Length(Mesh_get_normals(mesh)));
    ASSERT_EQ(2u, log.Messages().size());
    EXPECT_NE(std::string::npos, log.Messages()[0].find("Not allowed to access vertices"));
    EXPECT_NE(std::string::npos, log.Messages()[1].find("Not allowed to access normals"));

    log.Clear();
    Mesh_MarkDynamic(mesh);
    EXPECT_TRUE(log.Messages().empty());
    Mesh_RecalculateNormals(mesh);
    Mesh_set_triangles(mesh, ArrayOf(std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(2u, log.Messages().size());
    EXPECT_EQ(subMeshes, NativeOf(mesh).GetSubMeshCount());
    EXPECT_EQ(0u, NativeOf(mesh).GetSharedMeshData().indexBuffer.size());
}

TEST_F(MeshApiTest, SubMeshChecksUseTheirOwnWording)
{
    VuruzEngine_Mesh* mesh = NewTriangle();
    Mesh_set_triangles(mesh, ArrayOf(std::vector<int32_t>{0, 1, 2}));
    ASSERT_EQ(1, Mesh_get_subMeshCount(mesh));
    CapturedLogRecords log;

    ScriptingArray* indices = Mesh_GetIndices(mesh, 1);
    EXPECT_EQ(0, Length(indices));
    Mesh_SetTriangles(mesh, ArrayOf(std::vector<int32_t>{2, 1, 0}), -1, true);
    ASSERT_EQ(2u, log.Records().size());
    EXPECT_EQ("Failed getting indices. Submesh index is out of bounds.", log.Records()[0].message);
    EXPECT_EQ("Failed setting triangles. Submesh index is out of bounds.", log.Records()[1].message);
    EXPECT_EQ(NativeOf(mesh).GetInstanceID(), log.Records()[1].instanceID);

    ScriptingArray* kept = Mesh_GetIndices(mesh, 0);
    ASSERT_EQ(3, Length(kept));
    EXPECT_EQ(0, vo2rod_collections::Elements<int32_t>(kept)[0]);
}

TEST_F(MeshApiTest, ListTrianglesGoToTheirSubMeshWithTheListCount)
{
    VuruzEngine_Mesh* mesh = NewTriangle();
    Mesh_set_subMeshCount(mesh, 2);
    ManagedList<int32_t>* list = ListOf(std::vector<int32_t>{2, 1, 0}, 16);
    Mesh_SetTriangles(mesh, list, 1);
    ScriptingArray* indices = Mesh_GetIndices(mesh, 1);
    ASSERT_EQ(3, Length(indices));
    EXPECT_EQ(2, vo2rod_collections::Elements<int32_t>(indices)[0]);
    EXPECT_EQ(0, Length(Mesh_GetIndices(mesh, 0)));
}

TEST_F(MeshApiTest, BoundsRoundTripAndClearKeepsTheLayout)
{
    VuruzEngine_Mesh* mesh = NewTriangle();
    const VuruzEngine_Bounds bounds = {{1, 2, 3}, {4, 5, 6}};
    Mesh_set_bounds(mesh, bounds);
    const VuruzEngine_Bounds read = Mesh_get_bounds(mesh);
    EXPECT_EQ(0, std::memcmp(&bounds, &read, sizeof(bounds)));

    Mesh_Clear(mesh);
    EXPECT_EQ(0, Mesh_get_vertexCount(mesh));
    EXPECT_TRUE(Mesh_HasChannel(mesh, 0));
    VuruzEngine_Mesh* other = NewTriangle();
    Mesh_Clear(other, false);
    EXPECT_EQ(0, Mesh_get_vertexCount(other));
    EXPECT_FALSE(Mesh_HasChannel(other, 0));
}
} // namespace

namespace
{
TEST_F(MeshApiTest, OnlyThePackedTypeWritesByteColours)
{
    for (int32_t format : {0, 1, 2})
    {
        SCOPED_TRACE(format);
        VuruzEngine_Mesh* mesh = NewTriangle();
        // Four floats per vertex is also enough bytes for the packed reading.
        ScriptingArray* colors = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Color), sizeof(VuruzEngine_Color), 3);
        Mesh_SetArrayForChannel(mesh, 3, format, 4, colors, 3);
        ASSERT_TRUE(Mesh_HasChannel(mesh, 3));
        EXPECT_EQ(format == 2 ? kVertexFormatColor : kVertexFormatFloat,
                  NativeOf(mesh).GetVertexData().GetChannel(3).format);
    }
}
} // namespace
