/*
 * Checks that a mesh filter passes its mesh to the renderer of its game object, announces the
 * change to the other components, and reads back from stored data, including data with an older
 * field name. The renderer side is a map from game object to mesh ID, which the filter reaches
 * through two link functions the fixture installs. A probe component of a test-only type sits on
 * the same game object and counts the change messages. Map and counter are global because link and
 * callback are plain functions, so SetUp resets both.
 */
#include <gtest/gtest.h>
#include <map>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Runtime/BaseClasses/TestClassRegistration.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/Meshes/MeshFilterWriter.h"

namespace
{
Vuruz::Type s_ProbeType;
int s_Heard = 0;

class FilterProbe : public Vuruz::Component
{
public:
    FilterProbe(MemLabelId label, ObjectCreationMode mode) : Vuruz::Component(label, mode) {}
    const Vuruz::Type* GetType() const override { return &s_ProbeType; }
};

void Heard(Vuruz::Component*, int32_t, const MessageData&)
{
    ++s_Heard;
}

// The renderer side as the mesh renderer will fill it: which game objects have one, and its mesh.
std::map<GameObject*, int32_t> s_Renderers;

// False means the game object has no renderer, and meshID is then left untouched. An entry holding
// 0 still returns true: a renderer is there, it just has no mesh.
bool GetRendererMesh(GameObject& gameObject, int32_t& meshID)
{
    auto it = s_Renderers.find(&gameObject);
    if (it == s_Renderers.end())
        return false;
    meshID = it->second;
    return true;
}

void SetRendererMesh(GameObject& gameObject, int32_t meshID)
{
    // Indexing creates a missing entry, so calling this for a game object without a renderer would
    // show up as a map that is no longer empty.
    s_Renderers[&gameObject] = meshID;
}

class MeshFilterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The probe type is registered before InitializeAllTypes so that it is set up with the
        // others, and the callback is registered before the handler is initialised.
        RestartTestEngine(EngineStart::kRegistered);
        RegisterTestClass(s_ProbeType, "FilterProbe", 920161, &TypeRecords::Component,
                          &NativeObjectFactory<FilterProbe>);
        TypeManager::Get().InitializeAllTypes();
        FinalizeEngineMessages();
        MessageHandler& handler = GetMessageHandler();
        handler.SetRootType(&TypeRecords::Object);
        handler.RegisterMessageCallback(&s_ProbeType, EngineMessages::OnMeshFilterChanged, &Heard, nullptr);
        TypeManager::Get().CallInitializeClass();
        handler.Initialize();
        SetMeshFilterRendererLink(MeshFilterRendererLink{&GetRendererMesh, &SetRendererMesh});
        s_Renderers.clear();
        s_Heard = 0;
    }
    void TearDown() override
    {
        // The link goes first, so filters destroyed below can no longer write into s_Renderers.
        SetMeshFilterRendererLink(MeshFilterRendererLink{});
        // Tests never delete what they make; the objects are collected here in full before the
        // first one is deleted.
        dynamic_array<Object*> leftovers(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeRecords::Object, leftovers, false);
        for (size_t i = 0; i < leftovers.size(); ++i)
            DeleteObject(leftovers[i]);
        TypeManager::Get().CallCleanupClass();
        GetMessageHandler().Cleanup();
        CleanupObjectUnit();
    }

    // The object belongs to the object system, not to the caller. The cast is unchecked, so type
    // has to be the type record of T.
    template <class T> static T& Make(const Vuruz::Type* type)
    {
        return *static_cast<T*>(Produce(type, type, 0, kMemBaseObject, kCreateObjectDefault));
    }

    MeshFilter& NewFilter(GameObject*& outGameObject)
    {
        GameObject& go = Make<GameObject>(&TypeRecords::GameObject);
        MeshFilter& filter = Make<MeshFilter>(&TypeRecords::MeshFilter);
        go.AddComponentAtEnd(filter);
        // The probe hears what the filter sends to their shared game object. Tests that count
        // messages zero s_Heard after this helper, so nothing sent during setup is counted.
        go.AddComponentAtEnd(Make<FilterProbe>(&s_ProbeType));
        go.SetActive(true);
        outGameObject = &go;
        return filter;
    }
};
} // namespace

TEST_F(MeshFilterTest, SettingTheMeshTellsTheGameObjectAndTheRenderer)
{
    GameObject* go = nullptr;
    MeshFilter& filter = NewFilter(go);
    // The entry alone makes the game object count as having a renderer; its mesh starts as none.
    s_Renderers[go] = 0;
    Mesh& mesh = Make<Mesh>(&TypeRecords::Mesh);
    s_Heard = 0;
    filter.SetSharedMesh(mesh.GetInstanceID());
    EXPECT_EQ(mesh.GetInstanceID(), filter.GetSharedMeshID());
    EXPECT_EQ(mesh.GetInstanceID(), s_Renderers[go]);
    EXPECT_EQ(1, s_Heard);
    // Clearing takes the same path as setting: 0 reaches the renderer and a second message is
    // sent.
    filter.SetSharedMesh(0);
    EXPECT_EQ(0, s_Renderers[go]);
    EXPECT_EQ(2, s_Heard);
}

TEST_F(MeshFilterTest, AFilterWithoutARendererStillSendsItsMessage)
{
    GameObject* go = nullptr;
    MeshFilter& filter = NewFilter(go);
    s_Heard = 0;
    filter.SetSharedMesh(Make<Mesh>(&TypeRecords::Mesh).GetInstanceID());
    EXPECT_EQ(1, s_Heard);
    EXPECT_TRUE(s_Renderers.empty());
}

TEST_F(MeshFilterTest, ALaterRendererReceivesTheFiltersMeshAndLosesItWhenTheObjectGoes)
{
    GameObject* go = nullptr;
    MeshFilter& filter = NewFilter(go);
    Mesh& mesh = Make<Mesh>(&TypeRecords::Mesh);
    filter.SetSharedMesh(mesh.GetInstanceID());
    // The renderer appears after the mesh was set, so it starts at 0 and only AssignMeshToRenderer
    // can bring it up to date.
    s_Renderers[go] = 0;
    s_Heard = 0;
    filter.AssignMeshToRenderer();
    EXPECT_EQ(mesh.GetInstanceID(), s_Renderers[go]);
    EXPECT_EQ(1, s_Heard);
    filter.PrepareForDestroy();
    EXPECT_EQ(0, s_Renderers[go]);
    EXPECT_EQ(2, s_Heard);
}

namespace
{
// The filter as older data stores it: the mesh under "m_LodMesh".
struct OldMeshFilter
{
    PPtr<GameObject> m_GameObject;
    PPtr<Mesh> m_LodMesh;
    // The old layout carries the current type name, so only the field name below differs for the
    // reader to convert.
    static const char* GetTypeString() { return "MeshFilter"; }
    template <class T> void Transfer(T& t)
    {
        t.Transfer(m_GameObject, "m_GameObject");
        t.Transfer(m_LodMesh, "m_LodMesh");
    }
};
} // namespace

TEST_F(MeshFilterTest, OldDataStoringTheMeshAsLodMeshFillsTheMesh)
{
    // In place before the body is built, so that the mesh reference is written and read under the
    // same hooks.
    InstanceIDReferenceHooks hooks;
    Mesh& mesh = Make<Mesh>(&TypeRecords::Mesh);
    OldMeshFilter old;
    old.m_LodMesh = PPtr<Mesh>(mesh.GetInstanceID());
    const ObjectBody body = MakeObjectBody(old, "MeshFilter");
    MeshFilter& filter = Make<MeshFilter>(&TypeRecords::MeshFilter);
    const uint64_t end = StoredBytes(body.bytes).ReadConverting(filter, *body.tree);
    // The read ends exactly at the last stored byte, so nothing of the old layout is left over.
    EXPECT_EQ(body.bytes.size(), end);
    EXPECT_EQ(mesh.GetInstanceID(), filter.GetSharedMeshID());
}

TEST_F(MeshFilterTest, ADataToolFilterNamesItsMeshAndReadsBackByteForByte)
{
    InstanceIDReferenceHooks hooks;
    Mesh& mesh = Make<Mesh>(&TypeRecords::Mesh);
    MeshFilterDescription description;
    description.mesh = LocalSerializedObjectIdentifier{0, InstanceIDReferenceHooks::PathIDOf(mesh)};
    ObjectBody body;
    std::string error;
    ASSERT_TRUE(MakeMeshFilterBody(description, body, error)) << error;
    // The writer leaves the reference hooks as it found them.
    MeshFilter& filter = Make<MeshFilter>(&TypeRecords::MeshFilter);
    StoredBytes(body.bytes).ReadBinary(filter);
    EXPECT_EQ(mesh.GetInstanceID(), filter.GetSharedMeshID());
    // Writing the filter again gives the tool's bytes, so both agree on the layout.
    EXPECT_EQ(body.bytes, MakeObjectBody(filter).bytes);

    ObjectBody empty;
    ASSERT_TRUE(MakeMeshFilterBody(MeshFilterDescription(), empty, error)) << error;
    MeshFilter& none = Make<MeshFilter>(&TypeRecords::MeshFilter);
    // Given a mesh first, so the 0 below must come from the data read and not from a fresh
    // filter's default.
    none.SetSharedMesh(mesh.GetInstanceID());
    StoredBytes(empty.bytes).ReadBinary(none);
    EXPECT_EQ(0, none.GetSharedMeshID());
}
