/*
 * Runs constraints in dependency order and writes the local transforms they produce. A player-loop
 * slot holds a free function that looks up the single manager and calls Update, which gathers
 * entries, has OrderConstraints number and sort them, and passes each run of equal numbers to
 * RunBatch. RunBatch fills m_Records, lets the evaluate functions fill m_Results, waits on m_Fence
 * and then writes back on the calling thread. A later batch therefore reads transforms that
 * earlier batches have written, while constraints inside one batch do not see each other's output.
 */
#include "Runtime/Animation/ConstraintManager.h"
#include <algorithm>
#include <map>
#include <memory>
#include "Runtime/Animation/TransformPoseSetters.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
// The function-local static is constructed on the first call, so start-up code in other source
// files can use it early. The pointer stays empty until GetConstraintManager fills it.
std::unique_ptr<ConstraintManager>& Instance()
{
    static std::unique_ptr<ConstraintManager> manager;
    return manager;
}

void ConstraintManagerStep()
{
    // Reads the instance directly rather than through GetConstraintManager, so running the step
    // never creates a manager.
    if (ConstraintManager* manager = Instance().get())
        manager->Update();
}

// A member of the constraint family that is enabled, on an active game object and has a source.
IConstraint* AsActiveConstraintWithSources(Behaviour* behaviour)
{
    // IConstraint is an interface beside Behaviour, not below it, so this is a cross-cast on the
    // dynamic type; a null or unrelated behaviour gives null.
    IConstraint* constraint = dynamic_cast<IConstraint*>(behaviour);
    if (constraint == nullptr || !behaviour->GetEnabled() || constraint->GetSourceCount() <= 0)
        return nullptr;
    GameObject* gameObject = behaviour->GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive() ? constraint : nullptr;
}

// Borrowed pointers into m_Records, m_Results and a local array of RunBatch, so the jobs must
// finish before RunBatch returns.
struct BatchJob
{
    const ConstraintJobRecord* records;
    ConstraintJobResult* results;
    const BlockRange* ranges;
};

// The index picks a block of records, not a single record. A record without an evaluate function
// leaves its preset result, whose zero flags mean that no component changes.
void EvaluateRange(void* userData, unsigned index)
{
    const BatchJob& job = *static_cast<const BatchJob*>(userData);
    const BlockRange& range = job.ranges[index];
    for (uint64_t i = range.startIndex; i < range.startIndex + range.rangeSize; ++i)
        if (job.records[i].evaluate != nullptr)
            job.records[i].evaluate(job.records[i], job.results[i]);
}
} // namespace

ConstraintManager::ConstraintManager() : m_LastCollected(0), m_LastBatches(0)
{
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_PreLateUpdate_ConstraintManagerUpdate] = &ConstraintManagerStep;
}

ConstraintManager::~ConstraintManager()
{
    // Jobs point into m_Records and m_Results, so they must be done before those members are
    // destroyed.
    SyncFence(m_Fence);
    PlayerLoopStepFunction& slot = GetPlayerLoopStepSlots()[kPlayerLoopSystem_PreLateUpdate_ConstraintManagerUpdate];
    // Clears the slot only while it still holds this step, so a function installed there by other
    // code stays.
    if (slot == &ConstraintManagerStep)
        slot = nullptr;
}

void ConstraintManager::Update()
{
    IntegrateLists();
    std::vector<Entry> entries;
    for (ListMap::iterator it = m_Lists.begin(); it != m_Lists.end(); ++it)
    {
        // The head is a sentinel: the walk starts after it and ends on coming back to it. The
        // sequence collected here decides which of several constraints on one game object starts
        // with the higher order.
        BehaviourListNode* head = it->second.live;
        for (BehaviourListNode* node = head->GetNext(); node != nullptr && node != head; node = node->GetNext())
            if (IConstraint* constraint = AsActiveConstraintWithSources(node->GetData()))
                entries.push_back(Entry{0, constraint});
    }
    // Both counters are set before the early return, so a frame without constraints reports 0 and
    // 0.
    m_LastCollected = entries.size();
    m_LastBatches = 0;
    if (entries.empty())
        return;
    OrderConstraints(entries);
    for (size_t first = 0; first < entries.size();)
    {
        // Entries are sorted by now, so equal orders are adjacent. Orders 3, 2, 2, 1 give batches
        // of 1, 2 and 1 entries.
        size_t end = first + 1;
        while (end < entries.size() && entries[end].order == entries[first].order)
            ++end;
        RunBatch(entries.data() + first, end - first);
        ++m_LastBatches;
        first = end;
    }
}

void ConstraintManager::OrderConstraints(std::vector<Entry>& entries)
{
    const size_t count = entries.size();
    std::vector<Transform*> owners(count);
    for (size_t i = 0; i < count; ++i)
        owners[i] = &entries[i].constraint->GetConstrainedTransform();

    // The last constraint of a game object gets 1, the one before it 2, and so on.
    std::map<const Transform*, int32_t> perObject;
    for (size_t i = count; i-- > 0;)
        entries[i].order = ++perObject[owners[i]];

    // A constraint runs before those further down its hierarchy.
    for (size_t i = 0; i < count; ++i)
        for (size_t j = 0; j < count; ++j)
            if (owners[j] != owners[i] && owners[j]->GetGameObject().IsActive() && owners[j]->IsChildOf(owners[i]))
                ++entries[i].order;

    // What a constraint reads must be written first: every constraint on a source or its
    // ancestors, and transitively on their sources, gains the reader's order.
    std::vector<int32_t> readerOrder(count);
    // A snapshot, so that what a reader passes on does not depend on how far its own order has
    // already grown in the loop below.
    for (size_t i = 0; i < count; ++i)
        readerOrder[i] = entries[i].order;
    std::vector<uint8_t> collected(count);
    std::vector<size_t> pending;
    for (size_t i = 0; i < count; ++i)
    {
        // Marks are per reader. An entry is queued at most once, so sources that form a cycle
        // still let the walk end.
        std::fill(collected.begin(), collected.end(), 0);
        pending.assign(1, i);
        while (!pending.empty())
        {
            const IConstraint& reader = *entries[pending.back()].constraint;
            pending.pop_back();
            for (int32_t s = 0; s < reader.GetSourceCount(); ++s)
                for (const Transform* t = reader.GetSourceTransform(s); t != nullptr; t = t->GetParent())
                    for (size_t j = 0; j < count; ++j)
                        if (owners[j] == t && j != i && collected[j] == 0)
                        {
                            collected[j] = 1;
                            pending.push_back(j);
                        }
        }
        // If A reads B and B reads C on unrelated objects, all start at 1. A adds 1 to B and C,
        // then B adds its snapshot 1 to C, giving C 3, B 2, A 1, which is the order they run in.
        for (size_t j = 0; j < count; ++j)
            if (collected[j] != 0)
                entries[j].order += readerOrder[i];
    }

    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.order > b.order; });
}

void ConstraintManager::RunBatch(const Entry* entries, size_t count)
{
    // Sized before BatchJob takes the data pointers, since a later resize could move the arrays.
    m_Records.resize(count);
    m_Results.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        const IConstraint& constraint = *entries[i].constraint;
        ConstraintJobRecord& record = m_Records[i];
        // Elements can survive from the previous batch, so the record returns to its defaults
        // before the constraint fills it.
        record = ConstraintJobRecord();
        constraint.FillJobRecord(record);
        record.constrained = entries[i].constraint->GetConstrainedTransform().GetTransformAccess();
        record.sources.clear();
        for (int32_t s = 0; s < constraint.GetSourceCount(); ++s)
        {
            Transform* source = constraint.GetSourceTransform(s);
            // A missing source still takes a slot, so the sources after it keep their index.
            record.sources.push_back(source != nullptr ? source->GetTransformAccess() : TransformAccess{nullptr, 0});
        }
        m_Results[i] = ConstraintJobResult{Vector3f(0.0f, 0.0f, 0.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f),
                                           Vector3f(1.0f, 1.0f, 1.0f), 0};
    }

    const int32_t total = static_cast<int32_t>(count);
    std::vector<BlockRange> ranges(static_cast<size_t>(CalculateJobCountWithMinIndicesPerJob(total, 1)));
    const int32_t used = ConfigureBlockRangesForJobCount(ranges.data(), total, static_cast<int32_t>(ranges.size()));
    BatchJob job{m_Records.data(), m_Results.data(), ranges.data()};
    if (JobQueueIsCreated() && GetJobQueueWorkerCount() > 0)
    {
        ScheduleJobForEach(m_Fence, &EvaluateRange, &job, used);
        // The write-back needs finished results, and the workers point at job and ranges, which
        // are locals.
        SyncFence(m_Fence);
    }
    else
        for (int32_t r = 0; r < used; ++r)
            EvaluateRange(&job, static_cast<unsigned>(r));

    // Components without a result keep their current local value; SetLocalTRS marks what changed.
    for (size_t i = 0; i < count; ++i)
    {
        const ConstraintJobResult& result = m_Results[i];
        const TransformAccess& access = m_Records[i].constrained;
        // With flags 3, position and rotation come from the result and scale from here.
        const TransformTRS& current = access.hierarchy->localTransforms[access.index];
        const Vector3f position =
            (result.flags & kConstraintWritePosition) != 0 ? result.localPosition : current.GetTranslation();
        const Quaternionf rotation =
            (result.flags & kConstraintWriteRotation) != 0 ? result.localRotation : current.GetRotation();
        const Vector3f scale = (result.flags & kConstraintWriteScale) != 0 ? result.localScale : current.GetScale();
        SetLocalTRS(*access.hierarchy, access.index, position, rotation, scale, 0);
    }
}

// After CleanupConstraintManager the next call makes a new manager, whose constructor installs the
// step again.
ConstraintManager& GetConstraintManager()
{
    std::unique_ptr<ConstraintManager>& manager = Instance();
    if (manager == nullptr)
        manager.reset(new ConstraintManager());
    return *manager;
}

void CleanupConstraintManager()
{
    Instance().reset();
}

namespace
{
// Made with the engine's start-up list, so that its step is in the player loop from the start.
const StaticInitRegistration s_ManagerLifetime([](void*) { GetConstraintManager(); },
                                               [](void*) { CleanupConstraintManager(); });
} // namespace
