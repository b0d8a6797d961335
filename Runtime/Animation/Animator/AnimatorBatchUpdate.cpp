// The per-frame update of animators: a state-machine pass (root motion, events, behaviour
// messages, OnAnimatorMove) and an evaluation pass (pose, then writing into the scene). The
// per-animator evaluation runs on job workers in blocks of about sqrt(n) animators; writing runs one
// job per transform hierarchy; every script call stays on the main thread.
#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/AvatarSkeletonBinding.h"
#include "Runtime/Animation/RootMotionData.h"
#include "Runtime/Animation/Director/AnimationPlayable.h"
#include "Runtime/Animation/Director/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Director/ClipSampleSharing.h"
#include "Runtime/Animation/animcore/AvatarEvalSteps.h"
#include "Runtime/Animation/animcore/ValueArrayOperations.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/DisallowedCallbacks.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/Director/Core/PlayableGraph.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Transform/SkeletonPose.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Input/TimeManager.h"

namespace
{
struct AnimatorJobEntry
{
    TransformHierarchy* hierarchy = nullptr;
    // Raised with every write of an animator that animates physics, so that 2D bodies tell the
    // animation's moves from a script's.
    uint64_t physicsChangeMask = 0;
    Animator* animator = nullptr;
    std::vector<AnimatorOutputInput> playables;
    std::vector<ClipEventSpan> spans;
    bool spansCollected = false;
    // Bound and humanoid when the pose pass ran: only those take part in the IK passes.
    bool humanoid = false;
    // The pose was written right after its evaluation; the write pass leaves it.
    bool written = false;
    // And its update was finished there too, but for listing this transform's changes.
    bool finished = false;
    Transform* unlisted = nullptr;
    // State-machine pass: the animator has events to fire or behaviours to call.
    bool messages = false;
    // Its root-motion step found idle in the block (see Animator::IsRootMotionStepIdle), while visible.
    bool rootMotionIdle = false;
    // State-machine pass: its block work was done as it was selected.
    bool stepped = false;
};

// The lists of one batch, kept between frames so that steady frames reuse their capacity; one set
// per nesting level, since a script may run Animator.Update from inside a batch.
struct BatchBuffers
{
    std::vector<AnimatorJobEntry> entries;
    size_t used = 0;
    // The entries by hierarchy, as places in entries: sorting the places moves no entry.
    std::vector<uint32_t> writeOrder;
    std::vector<std::pair<size_t, size_t>> groups;
    // The entries' hierarchies, by place, that writeOrder and groups were made for: the order
    // follows from them alone, so a steady frame keeps it instead of sorting again.
    std::vector<TransformHierarchy*> orderedHierarchies;
    // Whether an animator of the pass is humanoid, as selected.
    bool anyHumanoid = false;
};

std::vector<std::unique_ptr<BatchBuffers>>& BufferStack()
{
    static std::vector<std::unique_ptr<BatchBuffers>> stack;
    return stack;
}

int32_t s_BatchDepth = 0;

struct BlockJob
{
    std::vector<AnimatorJobEntry>* entries;
    int32_t blockCount;
    bool stateMachine;
    // In line on the main thread, each animator's frame start (state-machine pass) or root pose
    // (pose pass) is taken next to its evaluation instead of in a pass of its own over all of them.
    bool frameStartInBlock;
    // Each pose is written as soon as it is evaluated, while its values are still in the cache.
    bool writeInBlock;
    float batchDelta;
    // Each written pose's update is finished right away too, but for listing its transform's
    // changes, which the write order keeps.
    bool finishInBlock = false;
};

bool HasWorkers()
{
    return JobQueueIsCreated() && GetJobQueueWorkerCount() > 0;
}

float AnimatorDeltaTime(const Animator& animator, float batchDelta)
{
    if (animator.GetUpdateMode() == 2 && IsWorldPlayingThisFrame())
        return GetTimeManager().GetUnscaledDeltaTime();
    return batchDelta;
}

// Each stage one entry nearer than the one before, whose pointers the last call's earlier stage
// brought in: stage 0 two entries ahead, stage 1 one ahead. A pass that writes poses starts one
// entry further out and asks for the write's transforms (stage 3) for the entry it is about to
// evaluate: they come in while it evaluates, and are still near when it writes. The entries go
// by place i in order, or in list order without one.
void PrefetchAhead(const std::vector<AnimatorJobEntry>& entries, const std::vector<uint32_t>* order, size_t i,
                   bool writes)
{
    const int32_t stages = writes ? 4 : 2;
    const size_t first = writes ? 3 : 2;
    for (int32_t stage = 0; stage < stages; ++stage)
    {
        const size_t ahead = i + first - static_cast<size_t>(stage);
        if (ahead < entries.size())
            entries[order != nullptr ? (*order)[ahead] : ahead].animator->PrefetchFrameState(stage);
    }
}

void CollectSpans(AnimatorJobEntry& entry)
{
    entry.spansCollected = true;
    if ((entry.animator->GetRunningCallbacks() & kCallbackAnimationEvents) != 0)
        return;
    for (const AnimatorOutputInput& input : entry.playables)
        if (AnimationPlayable* playable = AnimationPlayable::Cast(input.playable.Get()))
            playable->CollectWeightedClips(entry.spans, 1.0f);
}

// One entry's share of a block.
void RunEntry(const BlockJob& job, AnimatorJobEntry& entry)
{
    Animator& animator = *entry.animator;
    if (job.frameStartInBlock)
    {
        if (job.stateMachine)
            animator.BeginFrame(AnimatorDeltaTime(animator, job.batchDelta));
        else if (animator.PoseReadsRootPose())
            animator.CaptureRootPose();
    }
    entry.humanoid = false;
    entry.written = false;
    entry.finished = false;
    entry.messages = false;
    entry.rootMotionIdle = false;
    if (!animator.IsBound())
        return;
    const AnimatorOutputInput* inputs = entry.playables.data();
    const uint32_t count = static_cast<uint32_t>(entry.playables.size());
    if (job.stateMachine)
    {
        animator.EvaluateStateMachine(inputs, count);
        // Only an animator that fires events reads the spans; the walk touches every node.
        const bool events = animator.HasEventClips() && animator.FiresEvents();
        if (events)
            CollectSpans(entry);
        entry.messages = events || animator.HasStateMachineBehaviours();
        // Asked here, while the animator is in the cache; the answer holds until a script runs.
        entry.rootMotionIdle = job.frameStartInBlock && animator.IsVisible() && animator.IsRootMotionStepIdle();
    }
    else
    {
        animator.EvaluatePose(inputs, count);
        entry.humanoid = animator.IsHumanoid();
        if (entry.humanoid)
        {
            animator.RetargetHumanPose();
            animator.SolveIKAndCopyToAvatar();
        }
        else if (job.writeInBlock)
        {
            animator.WriteToTransforms(entry.physicsChangeMask);
            entry.written = true;
        }
        if (job.finishInBlock && entry.written && animator.WritesBackTransformsOnly())
        {
            entry.unlisted = animator.FinishUpdate(job.batchDelta, false);
            entry.finished = true;
        }
    }
}

void RunBlock(void* userData, unsigned block)
{
    BlockJob& job = *static_cast<BlockJob*>(userData);
    const size_t n = job.entries->size();
    const size_t per = (n + static_cast<size_t>(job.blockCount) - 1) / static_cast<size_t>(job.blockCount);
    const size_t begin = std::min(n, per * block);
    const size_t end = std::min(n, begin + per);
    for (size_t i = begin; i < end; ++i)
    {
        PrefetchAhead(*job.entries, nullptr, i, job.writeInBlock);
        AnimatorJobEntry& entry = (*job.entries)[i];
        if (!entry.stepped)
            RunEntry(job, entry);
    }
}

// The IK passes of the humanoids, on the main thread since each sends script messages: pass i
// asks layer i, the skeleton is solved again and written before the next pass.
void RunIKPasses(std::vector<AnimatorJobEntry>& entries)
{
    int32_t passes = 0;
    bool anyHumanoid = false;
    for (const AnimatorJobEntry& entry : entries)
        if (entry.humanoid)
        {
            anyHumanoid = true;
            passes = std::max(passes, entry.animator->GetIKPassCount());
        }
    if (!anyHumanoid)
        return;
    // The skeletons the scripts see are the animated ones.
    for (AnimatorJobEntry& entry : entries)
        if (entry.animator->IsHumanoid())
            entry.animator->WriteToTransforms(entry.physicsChangeMask);
    for (int32_t pass = 0; pass < passes; ++pass)
        for (AnimatorJobEntry& entry : entries)
        {
            Animator& animator = *entry.animator;
            if (!animator.IsHumanoid() || !animator.IsBound() || !animator.RunIKPass(pass))
                continue;
            animator.SolveIKAndCopyToAvatar();
            animator.WriteToTransforms(entry.physicsChangeMask);
        }
}

// Jobs when there are workers, else the same blocks in line: the result is the same either way.
// Without workers the blocks also take each animator's frame start, and may write each pose and
// finish its update.
void RunBlocks(std::vector<AnimatorJobEntry>& entries, bool stateMachine, float batchDelta, bool writeInBlock)
{
    if (entries.empty())
        return;
    const int32_t blocks =
        static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(entries.size()))));
    const bool workers = HasWorkers();
    BlockJob job{&entries, blocks, stateMachine, !workers, writeInBlock && !workers, batchDelta,
                 writeInBlock && !stateMachine && !workers};
    // No script runs in the blocks: the clips stay as they are.
    ClipSampleSharing sharing;
    if (workers)
    {
        JobFence fence;
        ScheduleJobForEach(fence, &RunBlock, &job, blocks);
        SyncFence(fence);
    }
    else
        for (int32_t b = 0; b < blocks; ++b)
            RunBlock(&job, static_cast<unsigned>(b));
}

struct WriteJob
{
    std::vector<AnimatorJobEntry>* entries;
    const std::vector<uint32_t>* order;
    std::vector<std::pair<size_t, size_t>>* groups;
};

void RunWriteGroup(void* userData, unsigned group)
{
    WriteJob& job = *static_cast<WriteJob*>(userData);
    const std::pair<size_t, size_t> range = (*job.groups)[group];
    const std::vector<uint32_t>& order = *job.order;
    std::vector<AnimatorJobEntry>& entries = *job.entries;
    for (size_t i = range.first; i < range.second; ++i)
    {
        const AnimatorJobEntry& entry = entries[order[i]];
        if (entry.written)
            continue;
        // A write is short: the stages start one entry further out than in a block.
        PrefetchAhead(entries, &order, i + 1, true);
        entry.animator->WriteToTransforms(entry.physicsChangeMask);
    }
}

// The entries by hierarchy into buffers.writeOrder, entries of one hierarchy in list order, and
// the runs of one hierarchy into buffers.groups; nothing here allocates once the buffers have grown.
void OrderByHierarchy(BatchBuffers& buffers)
{
    std::vector<AnimatorJobEntry>& entries = buffers.entries;
    std::vector<uint32_t>& order = buffers.writeOrder;
    std::vector<std::pair<size_t, size_t>>& groups = buffers.groups;
    std::vector<TransformHierarchy*>& made = buffers.orderedHierarchies;
    bool same = made.size() == entries.size();
    for (size_t i = 0; same && i < entries.size(); ++i)
        same = made[i] == entries[i].hierarchy;
    if (same)
        return;
    made.resize(entries.size());
    order.resize(entries.size());
    bool sorted = true;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        made[i] = entries[i].hierarchy;
        order[i] = static_cast<uint32_t>(i);
        if (i > 0 && std::less<TransformHierarchy*>()(entries[i].hierarchy, entries[i - 1].hierarchy))
            sorted = false;
    }
    // The place breaks ties, which keeps each hierarchy's entries in list order.
    if (!sorted)
        std::sort(order.begin(), order.end(), [&entries](uint32_t a, uint32_t b) {
            if (entries[a].hierarchy != entries[b].hierarchy)
                return std::less<TransformHierarchy*>()(entries[a].hierarchy, entries[b].hierarchy);
            return a < b;
        });
    groups.clear();
    for (size_t i = 0; i < order.size();)
    {
        size_t j = i + 1;
        while (j < order.size() && entries[order[j]].hierarchy == entries[order[i]].hierarchy)
            ++j;
        groups.emplace_back(i, j);
        i = j;
    }
}

// An animator's evaluation reads its own hierarchy only: with one animator per hierarchy, writing
// a pose before the next animator evaluates changes nothing it reads. A humanoid's IK passes run
// scripts, which must see the poses as the write pass leaves them.
bool PosesMayBeWrittenInBlocks(const BatchBuffers& buffers)
{
    return !buffers.anyHumanoid && buffers.groups.size() == buffers.entries.size() && !buffers.writeOrder.empty() &&
           buffers.entries[buffers.writeOrder[0]].hierarchy != nullptr;
}

// One job per transform hierarchy: no two jobs write into the same hierarchy, and the entries of
// one hierarchy are written in list order. The order left in buffers.writeOrder is the list's order
// from here on.
void WriteByHierarchy(BatchBuffers& buffers)
{
    std::vector<AnimatorJobEntry>& entries = buffers.entries;
    const std::vector<uint32_t>& order = buffers.writeOrder;
    std::vector<std::pair<size_t, size_t>>& groups = buffers.groups;
    WriteJob job{&entries, &order, &groups};
    if (HasWorkers() && groups.size() > 1)
    {
        JobFence fence;
        ScheduleJobForEach(fence, &RunWriteGroup, &job, static_cast<int32_t>(groups.size()));
        SyncFence(fence);
    }
    else
        for (size_t g = 0; g < groups.size(); ++g)
            RunWriteGroup(&job, static_cast<unsigned>(g));
}

float BatchDeltaTime(PlayableOutput* const* outputs, int32_t count)
{
    if (count <= 0 || outputs[0] == nullptr || outputs[0]->GetGraph() == nullptr)
        return 0.0f;
    return static_cast<float>(outputs[0]->GetGraph()->GetLastDelta());
}

// Only animation outputs ask for the batch callbacks. Their target is nearly always exactly an
// Animator: the type compare settles it without walking the class tree.
Animator* TargetOf(PlayableOutput* output)
{
    IAnimationOutputTarget* target = static_cast<AnimationPlayableOutput*>(output)->GetTarget();
    if (target != nullptr && typeid(*target) == typeid(Animator))
        return static_cast<Animator*>(target);
    return dynamic_cast<Animator*>(target);
}

// The outputs, their animators and the animators' records lie apart in memory, each found through
// the one before: each stage asks for the next link of an output nearer than the stage before.
void PrefetchOutputAhead(PlayableOutput* const* outputs, int32_t count, int32_t i)
{
    if (i + 4 < count)
        __builtin_prefetch(outputs[i + 4]);
    if (i + 3 < count && outputs[i + 3] != nullptr)
        __builtin_prefetch(static_cast<const AnimationPlayableOutput*>(outputs[i + 3])->GetTarget());
    for (int32_t stage = 0; stage < 2; ++stage)
    {
        const int32_t ahead = i + 2 - stage;
        if (ahead < count && outputs[ahead] != nullptr)
            if (const Animator* animator = TargetOf(outputs[ahead]))
                animator->PrefetchFrameState(stage);
    }
    // The game object came in with stage 1; the step asks its components last.
    if (outputs[i] != nullptr)
        if (const Animator* animator = TargetOf(outputs[i]))
            animator->PrefetchMessageReceivers();
}

// Fills buffers.entries with the animators of the pass. With step, an animator of one output has all
// its inputs once selected, and its block work is done right away, while it is in the cache; the
// others are left to the blocks. Whether all entries were stepped.
bool SelectEntries(PlayableOutput* const* outputs, int32_t count, bool stateMachine, bool forced,
                   BatchBuffers& buffers, const BlockJob* step = nullptr)
{
    bool allStepped = true;
    std::vector<AnimatorJobEntry>& entries = buffers.entries;
    buffers.used = 0;
    buffers.anyHumanoid = false;
    for (int32_t i = 0; i < count; ++i)
    {
        if (step != nullptr)
            PrefetchOutputAhead(outputs, count, i);
        PlayableOutput* output = outputs[i];
        Animator* animator = output != nullptr ? TargetOf(output) : nullptr;
        Playable* source = output != nullptr ? output->GetSourcePlayable() : nullptr;
        if (animator == nullptr || source == nullptr)
            continue;
        if (!forced && !animator->GetEnabled())
            continue;
        if (!animator->EnsureBound())
            continue;
        if (stateMachine ? !(animator->IsFirstUpdate() || animator->IsVisible() || animator->GetCullingMode() != 2)
                         : !animator->IsVisible())
            continue;
        const AnimatorOutputInput input{output->GetWeight(), source->GetHandle()};
        // Only an animator with several outputs can already have an entry.
        if (animator->GetBoundOutputs().size() > 1)
        {
            auto end = entries.begin() + static_cast<std::ptrdiff_t>(buffers.used);
            auto existing =
                std::find_if(entries.begin(), end, [&](const AnimatorJobEntry& e) { return e.animator == animator; });
            if (existing != end)
            {
                if (source == animator->GetControllerPlayable())
                    existing->playables.insert(existing->playables.begin(), input);
                else
                    existing->playables.push_back(input);
                continue;
            }
        }
        if (buffers.used == entries.size())
            entries.emplace_back();
        AnimatorJobEntry& entry = entries[buffers.used++];
        entry.animator = animator;
        entry.written = false;
        entry.stepped = false;
        buffers.anyHumanoid = buffers.anyHumanoid || animator->IsHumanoid();
        entry.playables.clear();
        entry.spans.clear();
        entry.spansCollected = false;
        // Only the evaluation pass orders its writes by hierarchy.
        Transform* transform = stateMachine ? nullptr : animator->GetBoundTransform();
        entry.hierarchy = transform != nullptr ? transform->GetTransformAccess().hierarchy : nullptr;
        const TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
        entry.physicsChangeMask = animator->GetUpdateMode() == 1 && dispatch != nullptr
                                      ? dispatch->GetSystemsOfKinds(kTransformChangeAnimation)
                                      : 0;
        animator->GetStreamBindings().RefreshTransformAccess();
        entry.playables.push_back(input);
        if (step != nullptr && animator->GetBoundOutputs().size() <= 1)
        {
            RunEntry(*step, entry);
            entry.stepped = true;
        }
        allStepped = allStepped && entry.stepped;
    }
    entries.resize(buffers.used);
    return allStepped;
}
} // namespace

void AnimatorBatchUpdate(PlayableOutput* const* outputs, int32_t count, bool stateMachinePass, bool evaluationPass,
                         bool forced)
{
    std::vector<std::unique_ptr<BatchBuffers>>& stack = BufferStack();
    if (static_cast<size_t>(s_BatchDepth) == stack.size())
        stack.push_back(std::make_unique<BatchBuffers>());
    BatchBuffers& buffers = *stack[static_cast<size_t>(s_BatchDepth)];
    ++s_BatchDepth;
    std::vector<AnimatorJobEntry>& entries = buffers.entries;
    const float batchDelta = BatchDeltaTime(outputs, count);
    if (stateMachinePass)
    {
        // Whether the selection can bind anything: a binding may run scripts, which must come
        // before every animator's block work.
        bool allBound = true;
        for (int32_t i = 0; i < count; ++i)
            if (Animator* animator = outputs[i] != nullptr ? TargetOf(outputs[i]) : nullptr)
            {
                if (outputs[i]->GetSourcePlayable() == nullptr)
                    animator->EnsureBound();
                allBound = allBound && animator->IsBound();
            }
        const bool workers = HasWorkers();
        // In line, each animator's block work follows its selection instead of a sweep of its own.
        const BlockJob step{&entries, 1, true, true, false, batchDelta};
        const bool stepped =
            SelectEntries(outputs, count, true, forced, buffers, !workers && allBound ? &step : nullptr);
        if (workers)
            for (AnimatorJobEntry& entry : entries)
                entry.animator->BeginFrame(AnimatorDeltaTime(*entry.animator, batchDelta));
        if (!stepped)
            RunBlocks(entries, true, batchDelta, false);
        // Without events or behaviours no script runs before the root-motion steps.
        bool messages = false;
        for (const AnimatorJobEntry& entry : entries)
            messages = messages || entry.messages;
        if (messages)
        {
            ScopedGlobalFlagsRestore restore(SetDisallowedCallbacks(GetDisallowedCallbacks() |
                                                                    kDisallowImmediateDestruction));
            for (AnimatorJobEntry& entry : entries)
            {
                Animator& animator = *entry.animator;
                if (animator.HasEventClips() && animator.FiresEvents() && animator.IsBound())
                {
                    // An earlier animator's event may have turned this one's events on.
                    if (!entry.spansCollected)
                        CollectSpans(entry);
                    animator.FireAnimationEvents(entry.spans);
                }
                if (animator.HasStateMachineBehaviours() && animator.IsBound())
                    animator.SendStateMachineBehaviourMessages(7, -1);
            }
        }
        // An idle step found in the blocks is left out until a step that may run a script has run.
        bool scripted = messages;
        for (AnimatorJobEntry& entry : entries)
        {
            if (entry.rootMotionIdle && !scripted)
                continue;
            Animator& animator = *entry.animator;
            if (!animator.IsBound())
                continue;
            scripted = true;
            animator.ApplyRootMotion(entry.physicsChangeMask);
            if (!animator.IsVisible())
                animator.ClearFirstUpdate(batchDelta);
        }
    }
    if (evaluationPass)
    {
        SelectEntries(outputs, count, false, forced, buffers);
        // Root motion may have moved the transforms since the state-machine pass.
        if (HasWorkers())
            for (AnimatorJobEntry& entry : entries)
                if (entry.animator->PoseReadsRootPose())
                    entry.animator->CaptureRootPose();
        OrderByHierarchy(buffers);
        RunBlocks(entries, false, batchDelta, PosesMayBeWrittenInBlocks(buffers));
        RunIKPasses(entries);
        WriteByHierarchy(buffers);
        for (uint32_t place : buffers.writeOrder)
        {
            AnimatorJobEntry& entry = entries[place];
            if (!entry.finished)
                entry.animator->FinishUpdate(batchDelta);
            else if (entry.unlisted != nullptr)
                entry.unlisted->QueueChanges();
        }
    }
    --s_BatchDepth;
}

namespace
{
template <class V> void PrefetchForWrite(const animcore::OffsetPtr<V>& data, uint32_t count)
{
    const char* p = reinterpret_cast<const char*>(data.Get());
    const size_t bytes = static_cast<size_t>(count) * sizeof(V);
    for (size_t offset = 0; p != nullptr && offset < bytes; offset += 64)
        __builtin_prefetch(p + offset, 1);
}

void PrefetchPoseValues(const animcore::ValueArray& values)
{
    PrefetchForWrite(values.m_PositionValues, values.m_PositionCount);
    PrefetchForWrite(values.m_QuaternionValues, values.m_QuaternionCount);
    PrefetchForWrite(values.m_ScaleValues, values.m_ScaleCount);
}
} // namespace

void Animator::PrefetchFrameState(int32_t stage) const
{
    if (stage == 0)
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&m_EvaluationConstant);
        __builtin_prefetch(&m_BindingsReady);
        // The avatar records and the fields every pass reads, on the lines after them.
        __builtin_prefetch(&m_AvatarState);
        __builtin_prefetch(&m_AvatarMemory);
        __builtin_prefetch(&m_ControllerPlayable);
        __builtin_prefetch(&m_EvaluationInput);
        __builtin_prefetch(&m_RootMotion);
        return;
    }
    if (stage == 1)
    {
        __builtin_prefetch(m_ControllerPlayable);
        __builtin_prefetch(m_AvatarMemory);
        __builtin_prefetch(m_SceneBindings);
        __builtin_prefetch(m_EvaluationInput.passMask);
        if (m_BoundTransform != nullptr)
            animcore::PrefetchTransformRecord(m_BoundTransform);
        // Both passes ask the game object: whether it is active, and who takes OnAnimatorMove.
        if (const GameObject* gameObject = GetGameObjectPtr())
            __builtin_prefetch(&gameObject->GetComponentContainer());
        return;
    }
    // Stages 2 and 3: what writing the pose reads, the bound transforms and their hierarchy, and
    // the pose's own values, which the mix writes first: the record, then its transforms' values.
    if (m_SceneBindings == nullptr)
        return;
    if (const animcore::ValueArray* values = m_AvatarMemory != nullptr ? m_AvatarMemory->values : nullptr)
    {
        if (stage == 2)
            __builtin_prefetch(values);
        else
            PrefetchPoseValues(*values);
    }
    animcore::PrefetchBoundTransforms(*m_SceneBindings, stage - 2);
    if (const TransformHierarchy* hierarchy =
            m_BoundTransform != nullptr ? m_BoundTransform->GetTransformHierarchyNoSync() : nullptr)
        animcore::PrefetchHierarchyNodes(*hierarchy, m_SceneBindings->transformCount + 1, stage - 2);
}

void Animator::PrefetchMessageReceivers() const
{
    if (const GameObject* gameObject = GetGameObjectPtr())
        __builtin_prefetch(gameObject->GetComponentContainer().data());
}

void Animator::BeginFrame(float deltaTime)
{
    m_DeltaTime = deltaTime;
    m_StreamBindings.ReadStreamProperties();
    SyncFence(m_JobFence);
    m_Written = false;
    if (StateMachineReadsRootPose())
        CaptureRootPose();
}

void Animator::CaptureRootPose()
{
    // The world pose of the animator's transform, the frame of the root motion and of the avatar.
    if (Transform* transform = m_BoundTransform)
    {
        // One wait for the hierarchy's jobs and one walk up the parents for both.
        Vector3f p;
        Quaternionf q;
        transform->GetPositionAndRotation(p, q);
        m_AvatarX = animcore::XformIdentity();
        m_AvatarX.t = animcore::float3(p.x, p.y, p.z);
        m_AvatarX.q = animcore::float4(q.x, q.y, q.z, q.w);
        // The scale as the skeleton composes it: the product of the local scales up the parents.
        const TransformAccess access = transform->GetTransformAccessNoSync();
        for (int32_t i = static_cast<int32_t>(access.index); i >= 0; i = access.hierarchy->parentIndices[i])
        {
            const float* s = access.hierarchy->localTransforms[i].scale;
            m_AvatarX.s.x *= s[0];
            m_AvatarX.s.y *= s[1];
            m_AvatarX.s.z *= s[2];
        }
    }
}

AnimatorEvaluationPass Animator::MakeEvaluationPass()
{
    AnimatorEvaluationPass pass;
    pass.constant = &m_EvaluationConstant;
    pass.input = &m_EvaluationInput;
    pass.buffer = m_AvatarMemory;
    pass.deltaTime = m_DeltaTime;
    pass.avatarX = m_AvatarX;
    pass.rootMotion = m_ApplyRootMotion;
    pass.rootMotionOutputs = &m_RootMotion;
    return pass;
}

void Animator::EvaluateStateMachine(const AnimatorOutputInput* inputs, uint32_t count)
{
    if (m_AvatarMemory == nullptr || m_EvaluationInput.passMask == nullptr)
        return;
    AnimatorEvaluationPass pass = MakeEvaluationPass();
    AnimatorAvatarRecords avatar;
    if (m_AvatarState != nullptr && m_AvatarInput != nullptr && m_AvatarScratch != nullptr && m_AvatarOutput != nullptr)
    {
        m_AvatarState->m_AvatarX = m_AvatarX;
        m_AvatarInput->deltaTime = m_DeltaTime;
        avatar = AnimatorAvatarRecords{m_AvatarConstant, m_AvatarInput, m_AvatarState, m_AvatarScratch, m_AvatarOutput};
        pass.avatar = &avatar;
    }
    // The masks below leave the answer as it is.
    const bool walks = RootMotionPassWalks(inputs, count, pass);
    if (walks)
    {
        // The root-motion pass evaluates the root's values only.
        animcore::ValueArrayMaskClear(*m_EvaluationInput.passMask);
        MaskRootValues(m_EvaluationConstant, *m_EvaluationInput.passMask, 1);
        // The gravity weight goes with the root motion.
        if (m_EvaluationConstant.gravityWeightIndex != -1)
            m_EvaluationInput.passMask->m_FloatValues[m_EvaluationConstant.gravityWeightIndex] = 1;
    }
    // Without a walk the pass only zeroes the motion and marks the input: motion it zeroed before,
    // which nothing else writes, is left as it is.
    if (!walks && m_RootMotionAtRest)
    {
        const uint8_t rootMotion = pass.rootMotion ? 1 : 0;
        if (m_EvaluationInput.rootMotion != rootMotion)
            m_EvaluationInput.rootMotion = rootMotion;
        return;
    }
    EvaluateRootMotionPass(inputs, count, pass, walks);
    m_RootMotionAtRest = !walks;
}

void Animator::EvaluatePose(const AnimatorOutputInput* inputs, uint32_t count)
{
    if (m_AvatarMemory == nullptr || m_EvaluationInput.passMask == nullptr)
        return;
    animcore::ValueArrayMaskFill(*m_EvaluationInput.passMask, 1);
    AnimatorEvaluationPass pass = MakeEvaluationPass();
    EvaluateAnimationPass(inputs, count, pass);
    // A state with IK on the feet gives the humanoid's feet their goals; a playable may ask for an
    // IK pass of its own.
    if (m_Humanoid)
    {
        m_AvatarInput->feetGoals = pass.footIK;
        m_AvatarInput->ikPass = pass.ikPass;
    }
    m_Written = true;
    m_WritePending = true;
}

void Animator::RetargetHumanPose()
{
    if (!m_Humanoid || m_AvatarMemory == nullptr || m_AvatarMemory->humanPose == nullptr)
        return;
    animcore::HumanPoseCopy(*m_AvatarOutput->sourcePose, *m_AvatarMemory->humanPose, false);
    m_AvatarInput->deltaTime = m_DeltaTime;
    // The skeleton and the foot goals are placed in the world from the transform's pose of now.
    m_AvatarState->m_AvatarX = m_AvatarX;
    // The feet read their biases from the frame's motion.
    animcore::AvatarEvalOutput output = *m_AvatarOutput;
    output.motion = m_AvatarMemory->motionOutput;
    animcore::RetargetAndStabilizeFeet(*m_AvatarConstant, *m_AvatarInput, output, *m_AvatarState, *m_AvatarScratch,
                                       true);
    animcore::ClearFirstEvaluation(*m_AvatarState, m_DeltaTime);
    // The first solve always runs; later passes only when a layer asks for one.
    m_AvatarScratch->ikEnabled = 1;
}

void Animator::SolveIKAndCopyToAvatar()
{
    if (!m_Humanoid || m_AvatarScratch->ikEnabled == 0)
        return;
    animcore::PrepareIK(*m_AvatarConstant, *m_AvatarOutput, *m_AvatarState, *m_AvatarScratch,
                        m_AvatarScratch->ikHints != 0);
    animcore::RetargetToAvatarSkeleton(*m_AvatarConstant, *m_AvatarOutput, *m_AvatarState, *m_AvatarScratch);
    m_AvatarState->skeletonPoseReady = 1;
}

int32_t Animator::GetIKPassCount() const
{
    // Without controller layers a playable's IK request still asks for the first pass.
    if (m_MaxLayerCount != 0)
        return m_MaxLayerCount;
    return m_AvatarInput != nullptr && m_AvatarInput->ikPass != 0 ? 1 : 0;
}

bool Animator::RunIKPass(int32_t layer)
{
    bool wanted = layer == 0 && m_AvatarInput != nullptr && m_AvatarInput->ikPass != 0;
    for (AnimatorControllerPlayable* controller : m_ControllerPlayables)
        wanted = wanted || (controller->IsStillValid() && controller->IsLayerIKPassEnabled(layer));
    if (wanted)
        SendAnimatorIK(layer);
    if (!m_BindingsReady || !m_Humanoid)
        return false;
    m_AvatarScratch->ikEnabled = wanted ? 1 : 0;
    m_WritePending = wanted;
    return wanted;
}

void Animator::SendAnimatorIK(int32_t layer)
{
    SetRunningCallback(kCallbackOnAnimatorIK, true);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->WillHandleMessage(EngineMessages::OnAnimatorIK))
        gameObject->SendMessageAny(EngineMessages::OnAnimatorIK,
                                   MessageData::FromInt(&TypeRecords::PseudoType_int, layer));
    {
        ScopedGlobalFlagsRestore restore(SetDisallowedCallbacks(GetDisallowedCallbacks() |
                                                                kDisallowImmediateDestruction));
        SendStateMachineBehaviourMessages(16, layer);
    }
    SetRunningCallback(kCallbackOnAnimatorIK, false);
}

void Animator::WriteToTransforms(uint64_t physicsChangeMask)
{
    if (!m_WritePending || !m_Written || m_SceneBindings == nullptr || m_AvatarMemory == nullptr)
        return;
    m_WritePending = false;
    if (!m_HasTransformHierarchy)
    {
        WriteExposedTransforms();
        return;
    }
    // Node 0 is the animator's own transform: root motion moves it, not the skeleton.
    if (m_Humanoid && m_SkeletonBinding != nullptr && m_AvatarState->skeletonPoseReady != 0)
        animcore::WriteSkeletonPoseToTransforms(*m_SkeletonBinding, *m_AvatarOutput->avatarPose, 1,
                                                physicsChangeMask);

    // The root's own values belong to the root-motion step.
    animcore::WriteBoundTransforms(*m_SceneBindings, *m_AvatarMemory->values, m_BoundTransform, physicsChangeMask);
}

void Animator::WriteExposedTransforms()
{
    const animcore::Skeleton* skeleton = m_AvatarConstant->m_AvatarSkeleton.Get();
    animcore::SkeletonPose* local = m_AvatarOutput->avatarPose;
    const animcore::AnimatorBoundValues& bound = m_SceneBindings->boundValues;
    if (skeleton == nullptr || local == nullptr || m_AvatarGlobalPose == nullptr || m_SkeletonBinding == nullptr ||
        bound.nodeBindings == nullptr || bound.nodeCount != skeleton->m_Count || local->m_Count < skeleton->m_Count)
        return;
    // The nodes the values drive; the rest keep the avatar's pose, and a humanoid's bones keep what
    // the retarget made of them.
    const animcore::SkeletonPose* defaults = m_AvatarConstant->m_AvatarSkeletonPose.Get();
    if (defaults == nullptr || defaults->m_Count < skeleton->m_Count)
        defaults = local;
    const int32_t* avatarToHuman = m_Humanoid ? m_AvatarConstant->m_AvatarNodeToHumanNode.Get() : nullptr;
    animcore::ValuesToSkeletonPose(*skeleton, *defaults, *m_AvatarMemory->values, bound.nodeBindings, *local,
                                   avatarToHuman, true);
    if (!m_Humanoid)
        local->m_X[0] = m_AvatarX;
    animcore::SkeletonPoseLocalToGlobal(*skeleton, *local, *m_AvatarGlobalPose);

    for (uint32_t e = 0; e < m_SkeletonBinding->exposedCount; ++e)
    {
        const animcore::ExposedTransform& exposed = m_SkeletonBinding->exposed[e];
        if (exposed.transform == nullptr || exposed.secondNode < 0 ||
            static_cast<uint32_t>(exposed.secondNode) >= skeleton->m_Count)
            continue;
        const animcore::xform& x = m_AvatarGlobalPose->m_X[exposed.secondNode];
        // The rotation is normalised there, and only what differs raises change bits.
        const Matrix3x3f scale(x.s.x, 0.0f, 0.0f, 0.0f, x.s.y, 0.0f, 0.0f, 0.0f, x.s.z);
        const TransformAccess access = exposed.transform->GetTransformAccess();
        animcore::SkeletonPoseSetGlobalTR(*access.hierarchy, static_cast<int32_t>(access.index),
                                          Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w), scale);
    }
    m_Written = true;
}

void Animator::ApplyRootMotion(uint64_t physicsChangeMask)
{
    SetRunningCallback(kCallbackOnAnimatorMove, true);
    // A script's OnAnimatorMove or a behaviour's OnStateMove takes the root motion over.
    bool handled = false;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->WillHandleMessage(EngineMessages::OnAnimatorMove))
    {
        gameObject->SendMessageAny(EngineMessages::OnAnimatorMove, MessageData());
        handled = true;
    }
    {
        ScopedGlobalFlagsRestore restore(SetDisallowedCallbacks(GetDisallowedCallbacks() |
                                                                kDisallowImmediateDestruction));
        handled = SendStateMachineBehaviourMessages(8, -1) || handled;
    }
    Transform* transform = m_BindingsReady ? m_BoundTransform : nullptr;
    if (handled)
        transform = nullptr;
    if (m_ApplyRootMotion && transform != nullptr)
    {
        const animcore::float3& d = m_RootMotion.deltaPosition;
        const animcore::float4 r = m_RootMotion.deltaRotation;
        // A component (a 2D rigid body) may take the motion over. Its rotation is the one the
        // transform would get: the receivers turn to it rather than by it.
        RootMotionData record;
        record.deltaPosition = Vector3f(d.x, d.y, d.z);
        const Quaternionf target = transform->GetRotation() * Quaternionf(r.x, r.y, r.z, r.w);
        const float length = Magnitude(target);
        record.targetRotation = length > 1e-30f ? target / length : Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
        if (m_Humanoid && m_AvatarMemory != nullptr && m_AvatarMemory->motionOutput != nullptr)
            record.gravityWeight = m_AvatarMemory->motionOutput->gravityWeight;
        const EngineMessage& builtin = EngineMessages::OnAnimatorMoveBuiltin;
        if (gameObject != nullptr)
            gameObject->SendMessageAny(builtin, MessageData::FromPointer(builtin.GetParameterType(), &record));
        if (record.didApply || !m_BindingsReady)
            transform = nullptr;
        if (transform != nullptr &&
            (d.x != 0.0f || d.y != 0.0f || d.z != 0.0f || r.x != 0.0f || r.y != 0.0f || r.z != 0.0f))
        {
            const Vector3f p = transform->GetPosition();
            transform->SetPosition(Vector3f(p.x + d.x, p.y + d.y, p.z + d.z));
            const Quaternionf q = transform->GetRotation();
            transform->SetRotation(q * Quaternionf(r.x, r.y, r.z, r.w));
        }
    }
    else if (transform != nullptr && m_SceneBindings != nullptr && m_AvatarMemory != nullptr &&
             animcore::WriteRootTransform(*m_SceneBindings, *m_AvatarMemory->values, *transform, false,
                                          physicsChangeMask))
        transform->QueueChanges();
    SetRunningCallback(kCallbackOnAnimatorMove, false);
}

void Animator::FireAnimationEvents(std::vector<ClipEventSpan>& spans)
{
    if ((m_RunningCallbacks & kCallbackAnimationEvents) != 0)
        return;
    SetRunningCallback(kCallbackAnimationEvents, true);
    if (m_FireEvents)
        for (const ClipEventSpan& span : spans)
        {
            if (!m_BindingsReady)
                break;
            if (span.clip == nullptr || !span.fire)
                continue;
            AnimatorClipInfo clipInfo;
            clipInfo.clipInstanceID = span.clipInstanceID;
            clipInfo.weight = span.weight;
            AnimationEventWindow window;
            window.currentTime = span.time;
            window.previousTime = span.previousTime;
            window.stateInfo = &span.stateInfo;
            window.clipInfo = &clipInfo;
            window.speed = span.speed;
            span.clip->FireAnimationEvents(window, *this);
        }
    spans.clear();
    SetRunningCallback(kCallbackAnimationEvents, false);
}

bool Animator::SendStateMachineBehaviourMessages(uint32_t mask, int32_t layer)
{
    if (!m_HasStateMachineBehaviours)
        return false;
    // Behaviours may change the controller playables; the walk keeps to the ones it started with.
    // The scratch list is reused, unless a behaviour's call reached this walk again.
    std::vector<AnimatorControllerPlayable*> nested;
    std::vector<AnimatorControllerPlayable*>& controllers = m_MessageWalkDepth == 0 ? m_MessageWalkScratch : nested;
    controllers.assign(m_ControllerPlayables.begin(), m_ControllerPlayables.end());
    ++m_MessageWalkDepth;
    bool delivered = false;
    for (AnimatorControllerPlayable* controller : controllers)
    {
        if (!controller->IsStillValid())
            continue;
        for (int32_t l = 0; l < controller->GetLayerCount() && controller->GetHandle().IsValid(); ++l)
        {
            if (layer != -1 && l != layer)
                continue;
            if (!m_BindingsReady)
            {
                --m_MessageWalkDepth;
                return delivered;
            }
            uint32_t masks[3];
            bool completed = false;
            if (!controller->GetLayerMessageMasks(l, masks, completed))
                continue;
            // The current (or exit) state first, then the interrupted one, then the next one.
            const struct
            {
                uint32_t mask;
                int32_t which;
            } states[] = {{masks[0], completed ? 2 : 0}, {masks[2], 3}, {masks[1], 1}};
            for (const auto& state : states)
            {
                const uint32_t shared = state.mask & mask;
                AnimatorStateInfo info;
                if (shared == 0 || !controller->GetAnimatorStateInfo(l, state.which, info))
                    continue;
                for (uint32_t bit = 1; bit <= 16; bit <<= 1)
                    if ((shared & bit) != 0)
                        delivered |= controller->GetBehaviourDispatcher().SendStateMessage(info, l,
                                                                                           static_cast<int32_t>(bit));
            }
        }
    }
    --m_MessageWalkDepth;
    return delivered;
}

Transform* Animator::FinishUpdate(float batchDeltaTime, bool queueChanges)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive() || m_AvatarMemory == nullptr)
        return nullptr;
    Transform* unlisted = nullptr;
    SetRunningCallback(kCallbackWriteBack, true);
    const animcore::ValueArray& values = *m_AvatarMemory->values;
    if (m_SceneBindings != nullptr)
        animcore::WriteBoundFloats(*m_SceneBindings, values);
    if (m_BindingsReady)
    {
        animcore::WriteBoundDiscreteValues(*m_SceneBindings, values);
        animcore::WriteBoundIntegers(*m_SceneBindings, values);
        m_StreamBindings.WriteStreamProperties();
        // The pose was written straight into the hierarchy, which marks but does not list it: listed,
        // the systems that collect changes (2D physics before its next step) find what moved.
        // The bound transform is nearly always the game object's own, and already in the cache.
        Transform* transform = m_BoundTransform != nullptr && m_BoundTransform->GetGameObjectPtr() == gameObject
                                   ? m_BoundTransform
                                   : gameObject->QueryComponent<Transform>();
        if (transform != nullptr)
        {
            if (queueChanges)
                transform->QueueChanges();
            else
                unlisted = transform;
        }
        ClearFirstUpdate(batchDeltaTime);
    }
    SetRunningCallback(kCallbackWriteBack, false);
    return unlisted;
}

bool Animator::IsRootMotionStepIdle()
{
    // Nothing takes the move (no OnAnimatorMove, no behaviours), it is not applied, no root value is
    // bound to write, and the step is not under way already.
    if (m_ApplyRootMotion || m_HasStateMachineBehaviours || (m_RunningCallbacks & kCallbackOnAnimatorMove) != 0)
        return false;
    if (m_SceneBindings != nullptr && (m_SceneBindings->rootPositionIndex >= 0 ||
                                       m_SceneBindings->rootRotationIndex >= 0 || m_SceneBindings->rootScaleIndex >= 0))
        return false;
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject == nullptr || !gameObject->WillHandleMessage(EngineMessages::OnAnimatorMove);
}

bool Animator::WritesBackTransformsOnly() const
{
    return m_SceneBindings != nullptr && m_SceneBindings->floatCount == 0 && m_SceneBindings->discreteCount == 0 &&
           m_SceneBindings->integerCount == 0 && m_StreamBindings.WritesNothing();
}

void Animator::ClearFirstUpdate(float batchDeltaTime)
{
    if (batchDeltaTime != 0.0f)
        m_FirstUpdate = false;
}

void Animator::Update(float deltaTime)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    EnsureBound();
    PlayableGraph* graph = m_Graph.Get();
    AnimationPlayableOutput* output = static_cast<AnimationPlayableOutput*>(m_Output.Get());
    if (graph == nullptr || m_ControllerPlayable == nullptr || output == nullptr)
        return;
    graph->IncrementFrameId();
    graph->PrepareFrame(3, 0, 0, false, deltaTime);
    graph->IncrementFrameId();
    PlayableOutput* list[] = {output};
    AnimatorBatchUpdate(list, 1, true, true, true);
}
