/*
 * Times the cloning of a generated game object tree against a write and read of the same objects'
 * fields. Both benchmarks first call EnsureEngine, which starts the object model once and
 * registers the Payload component, and then build a tree of their own with BuildSample. One passes
 * the root to CloneObject and destroys each copy off the clock; the other sends each object
 * through a memory stream into a twin produced beforehand. Both end by destroying their objects
 * and emptying the shared list of changed transform hierarchies.
 */
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

// Cloning a hierarchy is a data copy through memory plus the production, linking and awake of the
// copies; the second benchmark is the data copy alone, for the same objects, so the ratio shows what
// the rest costs.
namespace
{
constexpr int kGameObjectCount = 1000;

Vuruz::Type s_PayloadType;
// Both type getters return the address of s_PayloadType, which is registered only at run time, so
// EnsureEngine has to run before the first Payload is produced.
class Payload : public Vuruz::Component
{
public:
    Payload(MemLabelId label, ObjectCreationMode mode) : Vuruz::Component(label, mode) {}
    const Vuruz::Type* GetType() const override { return &s_PayloadType; }
    static const Vuruz::Type* GetStaticType() { return &s_PayloadType; }
    DECLARE_OBJECT_TRANSFER()

    float m_Speed = 1.0f;
    int32_t m_Count = 3;
    Vector3f m_Offset = Vector3f(0.5f, 0.25f, 0.125f);
    PPtr<Object> m_Target;
};

// The same body serves writing and reading, so both sides visit the fields in one order, the base
// class first. A field left out here would be missing from the copy.
template <class TransferFunction> void Payload::TransferFields(TransferFunction& transfer)
{
    Vuruz::Component::TransferFields(transfer);
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_Count, "m_Count");
    transfer.Transfer(m_Offset.x, "x");
    transfer.Transfer(m_Offset.y, "y");
    transfer.Transfer(m_Offset.z, "z");
    transfer.Transfer(m_Target, "m_Target");
}
IMPLEMENT_OBJECT_TRANSFER(Payload)

void EnsureEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    TakeBenchmarkObjectModel(__FILE__);
    RunStaticInitializers();
    InitializeObjectUnit();
    RegisterNativeClassesByModule();
    TypeRegistrationDesc desc = {};
    desc.init.base = &TypeRecords::Component;
    desc.init.factory = &NativeObjectFactory<Payload>;
    desc.init.className = "ClonePayload";
    desc.init.classNamespace = "";
    desc.init.module = "Benchmarks";
    desc.init.persistentTypeID = 930001;
    desc.init.runtimeTypeIndex = Vuruz::Type::kUndefinedRuntimeTypeIndex;
    desc.type = &s_PayloadType;
    // Payload goes in after the native classes, as its base is Component, and before
    // InitializeAllTypes, so that pass covers it too.
    TypeManager::Get().RegisterType(desc);
    TypeManager::Get().InitializeAllTypes();
    FinalizeEngineMessages();
    GetMessageHandler().SetRootType(&TypeRecords::Object);
    GetMessageHandler().Initialize();
    TypeManager::Get().CallInitializeClass();
}

template <typename T> T* New()
{
    return static_cast<T*>(Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
}

// 1,000 game objects, ten children per node, each with a Transform and two payloads (one referring
// into the tree, one to the root); every object of it in creation order.
struct Sample
{
    GameObject* root = nullptr;
    std::vector<Object*> objects;
};

Sample BuildSample()
{
    Sample sample;
    std::vector<Transform*> transforms;
    for (int i = 0; i < kGameObjectCount; ++i)
    {
        GameObject* gameObject = New<GameObject>();
        gameObject->SetName("Node");
        Transform* transform = New<Transform>();
        transform->m_LocalPosition = Vector3f(float(i), 1.0f, 2.0f);
        gameObject->AppendComponentPair(*transform);
        if (i > 0)
        {
            // Parents always come earlier in the list: nodes 1 to 10 get node 0, nodes 11 to 20
            // get node 1, and node 999 gets node 99, which has only nine children.
            Transform* parent = transforms[(i - 1) / 10];
            // The link is stored at both ends by hand, so these two steps must stay together.
            transform->SetParentInternal(parent);
            parent->GetChildrenInternal().push_back(transform);
        }
        transforms.push_back(transform);
        sample.objects.push_back(gameObject);
        sample.objects.push_back(transform);
        for (int p = 0; p < 2; ++p)
        {
            Payload* payload = New<Payload>();
            // i / 2 is never above i, and this node's transform is already in the list, so the
            // index is valid even for node 0, which refers to itself. Node 7 refers to node 3.
            payload->m_Target = p == 0 ? PPtr<Object>(transforms[i / 2]) : PPtr<Object>(transforms[0]);
            gameObject->AppendComponentPair(*payload);
            sample.objects.push_back(payload);
        }
    }
    // Called on the root alone, once the whole tree is linked.
    transforms[0]->AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    // Four objects are stored per node, the game object first, so index 0 is the root's.
    sample.root = sample.objects[0]->Is<GameObject>() ? static_cast<GameObject*>(sample.objects[0]) : nullptr;
    return sample;
}

// Takes the first entry afresh on each pass, because RemoveHierarchy shrinks the list being read.
void ClearChangedHierarchies()
{
    TransformChangeDispatch& dispatch = *GetTransformChangeDispatch();
    while (!dispatch.GetChangedHierarchies().empty())
        dispatch.RemoveHierarchy(*dispatch.GetChangedHierarchies()[0]);
}

void BM_CloneHierarchy(benchmark::State& state)
{
    EnsureEngine();
    Sample sample = BuildSample();
    for (auto _ : state)
    {
        Object* clone = CloneObject(sample.root);
        benchmark::DoNotOptimize(clone);
        // Destroying the copy is not part of the cost of cloning. The list is emptied each time so
        // that entries do not pile up from one iteration to the next.
        state.PauseTiming();
        DestroyObjectInternal(clone);
        ClearChangedHierarchies();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kGameObjectCount);
    DestroyObjectInternal(sample.root);
    ClearChangedHierarchies();
}
BENCHMARK(BM_CloneHierarchy)->Unit(benchmark::kMicrosecond);

// Every object written and read back into a twin of its type, through one reused memory stream.
void BM_BinaryWriteReadSameObjects(benchmark::State& state)
{
    EnsureEngine();
    Sample sample = BuildSample();
    std::vector<Object*> twins;
    // Twins share their index with sample.objects, and producing them here keeps that cost out of
    // the loop.
    for (Object* object : sample.objects)
        twins.push_back(Produce(object->GetType(), object->GetType(), 0, kMemBaseObject, kCreateObjectDefault));
    BlockMemoryCacheWriter stream(kMemTempAlloc);
    for (auto _ : state)
    {
        for (size_t i = 0; i < sample.objects.size(); ++i)
        {
            BinaryStreamWriteTransfer write(kTransferSkipsObjectLinks);
            write.GetCachedWriter().InitWrite(&stream);
            sample.objects[i]->Transfer(write);
            // The length is taken only after this call, once the writer has handed over its
            // remaining bytes.
            write.GetCachedWriter().CompleteWriting();
            const uint64_t length = stream.GetFileLength();
            // Reads the writer's own blocks in place, so the block size must be the writer's and
            // the stream must stay unwritten until End.
            MemoryCacherReadBlocks blocks(stream.GetCacheBlocks(), static_cast<int32_t>(length),
                                          BlockMemoryCacheWriter::kBlockSize);
            // Carries the same flag as the write, so the read expects the fields that were
            // written.
            BinaryStreamReadTransfer read(kTransferSkipsObjectLinks, nullptr, twins[i]->GetMemoryLabel());
            read.GetCachedReader().Init(&blocks, 0, length);
            twins[i]->Transfer(read);
            read.GetCachedReader().End();
        }
        benchmark::ClobberMemory();
    }
    // An item is a game object with its three components, as in the clone benchmark, so the two
    // rates compare directly.
    state.SetItemsProcessed(state.iterations() * kGameObjectCount);
    // The twins were never linked into a tree, so no root leads to them and each is deleted on its
    // own.
    for (Object* twin : twins)
        DeleteObject(twin);
    DestroyObjectInternal(sample.root);
    ClearChangedHierarchies();
}
BENCHMARK(BM_BinaryWriteReadSameObjects)->Unit(benchmark::kMicrosecond);
} // namespace
