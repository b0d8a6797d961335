#include "Runtime/Misc/GenericSlowGarbageCollector.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TransformHierarchyHooks.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"

namespace
{
// Built before the types are initialised, which then set its bit per class.
TypeAttributeRegistration s_MarkOnlyClasses(&kUnusedAssetsMarkOnlyAttribute);
} // namespace

GenericSlowGarbageCollector::GenericSlowGarbageCollector()
    : m_Entries(kMemGarbageCollector), m_IDToEntry(kMemGarbageCollector), m_MarkQueue(kMemGarbageCollector)
{
}

GenericSlowGarbageCollector::~GenericSlowGarbageCollector() {}

void GenericSlowGarbageCollector::MarkEntry(size_t index)
{
    Entry& entry = m_Entries[index];
    if ((entry.bits & kMarkedBit) != 0)
        return;
    entry.bits |= kMarkedBit;
    if (!s_MarkOnlyClasses.HasAttribute(entry.object->GetType()))
        m_MarkQueue.push_back(static_cast<uint32_t>(index));
}

void GenericSlowGarbageCollector::CreateObjectMapping()
{
    m_IDToEntry.clear();
    // Twice the entries: the map never rebuilds while it is filled.
    size_t buckets = 64;
    while (buckets < m_Entries.size() * 2)
        buckets *= 2;
    m_IDToEntry.InitializeBucketCount(buckets);
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if ((m_Entries[i].bits & kMarkedBit) == 0)
            m_IDToEntry.insert(m_Entries[i].object->GetInstanceID(), static_cast<uint32_t>(i));
}

void GenericSlowGarbageCollector::MarkInstanceID(int32_t instanceID)
{
    if (instanceID == 0)
        return;
    core::hash_map<int32_t, uint32_t>::iterator it = m_IDToEntry.Find(instanceID);
    if (it == m_IDToEntry.end())
        return;
    const uint32_t index = it->value;
    // Each object is found at most once: later reports need no look-up.
    m_IDToEntry.erase(it);
    MarkEntry(index);
}

int32_t GenericSlowGarbageCollector::GenerateInstanceID(int32_t instanceID, TransferMetaFlags)
{
    MarkInstanceID(instanceID);
    return instanceID;
}

void GenericSlowGarbageCollector::ReportReference(int32_t instanceID)
{
    MarkInstanceID(instanceID);
}

void GenericSlowGarbageCollector::ProcessMarkQueue()
{
    // An explicit queue: object graphs can be far deeper than the call stack.
    while (!m_MarkQueue.empty())
    {
        const uint32_t index = m_MarkQueue.back();
        m_MarkQueue.pop_back();
        MarkReferencesOf(*m_Entries[index].object);
    }
}

void GenericSlowGarbageCollector::MarkReferencesOf(Object& object)
{
    if (object.IsDerivedFrom(&TypeRecords::GameObject))
    {
        static_cast<GameObject&>(object).ReportReferences(*this);
        return;
    }
    if (object.IsDerivedFrom(&TypeRecords::Transform))
    {
        Vuruz::Component& transform = static_cast<Vuruz::Component&>(object);
        // A transform's game object would otherwise be left for the batch while its transform lives.
        transform.ReportReferences(*this);
        const TransformHierarchyHooks& hooks = GetTransformHierarchyHooks();
        if (hooks.getParent != nullptr)
            if (Vuruz::Component* parent = hooks.getParent(&transform))
                MarkInstanceID(parent->GetInstanceID());
        if (hooks.getChildCount != nullptr && hooks.getChild != nullptr)
        {
            const size_t count = hooks.getChildCount(&transform);
            for (size_t i = 0; i < count; ++i)
                if (Vuruz::Component* child = hooks.getChild(&transform, i))
                    MarkInstanceID(child->GetInstanceID());
        }
        return;
    }
    if (object.IsDerivedFrom(&TypeRecords::MonoBehaviour))
        MarkInstanceID(static_cast<MonoBehaviour&>(object).GetManagedReference().GetScriptInstanceID());
    // Everything else, behaviours included, names its references through its transfer.
    PPtrRemapTransfer transfer(kNoTransferInstructionFlags, false);
    transfer.SetGenerateIDFunctor(this);
    object.Transfer(transfer);
}
