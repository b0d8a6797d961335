/*
 * Builds and frees the memory, input and workspace that one animator needs to run a controller
 * constant. Creation is all or nothing: a count is set only once its array exists, so a half-built
 * record can be undone and null returned. Each record must go back through its own destroy
 * function with the allocator that made it. The workspace keeps pointers into the constant, which
 * therefore has to outlive it. Triggers link workspace and memory: flags raised in the workspace
 * tell ResetConsumedTriggers which parameter values to clear.
 */
#include "Runtime/Animation/animcore/ControllerMemory.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Animation/animcore/ValueArrayOperations.h"

namespace animcore
{
namespace
{
// Returns null for a size of 0 as well as for a failed allocation, so callers test their count
// first and can then read null as failure. The zero fill matters: not every field and slot is
// written afterwards.
void* AllocateZeroed(size_t size, size_t alignment, memory::RuntimeBaseAllocator& allocator)
{
    if (size == 0)
        return nullptr;
    void* storage = allocator.Allocate(size, alignment);
    if (storage != nullptr)
        std::memset(storage, 0, size);
    return storage;
}

// Bools and triggers share one range of slots, so both are counted: two bools, one trigger and
// four floats give 3. A null record gives 0.
uint32_t CountBoolSlots(const ValueArrayConstant* values)
{
    uint32_t count = 0;
    for (uint32_t i = 0; values != nullptr && i < values->m_Count; ++i)
        if (values->m_ValueArray[i].m_Type == kBoolType || values->m_ValueArray[i].m_Type == kTriggerType)
            ++count;
    return count;
}
} // namespace

// Allocates the arrays first, then fills the values and weights, and creates the machine memories
// last. Failures on the way lead to DestroyControllerMemory, so the caller gets a complete record
// or null.
ControllerMemory* CreateControllerMemory(const ControllerConstant& constant, memory::RuntimeBaseAllocator& allocator)
{
    if (constant.m_Values.IsNull() || constant.m_DefaultValues.IsNull())
        return nullptr;
    ControllerMemory* memory = allocator.Construct<ControllerMemory>();
    if (memory == nullptr)
        return nullptr;
    const uint32_t machines = constant.m_StateMachineCount;
    const uint32_t layers = constant.m_LayerCount;
    // Gathers the result of the array allocations so that a single check further down does the
    // cleanup for them.
    bool complete = true;
    if (machines != 0)
    {
        void* pointers = AllocateZeroed(sizeof(OffsetPtr<statemachine::StateMachineMemory>) * machines, 8, allocator);
        memory->m_StateMachineMemory.Set(static_cast<OffsetPtr<statemachine::StateMachineMemory>*>(pointers));
        // DestroyControllerMemory loops up to this count, so it stays 0 when the array is missing.
        memory->m_StateMachineCount = pointers != nullptr ? machines : 0;
        complete = pointers != nullptr;
    }
    if (layers != 0)
    {
        void* weights = AllocateZeroed(sizeof(float) * layers, 4, allocator);
        memory->m_LayerWeights.Set(static_cast<float*>(weights));
        memory->m_LayerCount = weights != nullptr ? layers : 0;
        complete = complete && weights != nullptr;
    }
    ValueArray* values = CreateValueArray(constant.m_Values.Get(), allocator);
    memory->m_Values.Set(values);
    if (values == nullptr || !complete)
    {
        DestroyControllerMemory(memory, allocator);
        return nullptr;
    }
    // Parameters start from the controller's defaults. This waits until the check above has shown
    // that the value array exists.
    ValueArrayCopy(*constant.m_DefaultValues, *values);
    for (uint32_t i = 0; i < layers; ++i)
    {
        const LayerConstant* layer = constant.m_LayerArray[i].Get();
        // A missing layer gets weight 0 instead of stopping the creation, unlike a missing state
        // machine below.
        memory->m_LayerWeights[i] = layer != nullptr ? layer->m_DefaultWeight : 0.0f;
    }
    for (uint32_t i = 0; i < machines; ++i)
    {
        const StateMachineConstant* machine = constant.m_StateMachineArray[i].Get();
        statemachine::StateMachineMemory* machineMemory =
            machine != nullptr ? statemachine::CreateStateMachineMemory(*machine, allocator) : nullptr;
        // Covers both a null machine in the constant and a failed creation. The machine memories
        // made in earlier rounds are already stored in the record, so the destroy call finds them.
        if (machineMemory == nullptr)
        {
            DestroyControllerMemory(memory, allocator);
            return nullptr;
        }
        memory->m_StateMachineMemory[i].Set(machineMemory);
    }
    return memory;
}

// Goes from the inside out: the machine memories are reached through the pointer array, and the
// arrays through the record, so each holder is freed after what it points to.
void DestroyControllerMemory(ControllerMemory* memory, memory::RuntimeBaseAllocator& allocator)
{
    if (memory == nullptr)
        return;
    for (uint32_t i = 0; i < memory->m_StateMachineCount; ++i)
        statemachine::DestroyStateMachineMemory(memory->m_StateMachineMemory[i].Get(), allocator);
    DestroyValueArray(memory->m_Values.Get(), allocator);
    allocator.DeallocateIfNotNull(memory->m_LayerWeights.Get());
    allocator.DeallocateIfNotNull(memory->m_StateMachineMemory.Get());
    allocator.Deallocate(memory);
}

// A controller without layers still gets an input, with m_Jumps null and a layer count of 0.
ControllerInput* CreateControllerInput(const ControllerConstant& constant, memory::RuntimeBaseAllocator& allocator)
{
    ControllerInput* input = static_cast<ControllerInput*>(AllocateZeroed(sizeof(ControllerInput), 8, allocator));
    if (input == nullptr)
        return nullptr;
    // The zero fill would leave a speed of 0; the other fields are meant to start at zero.
    input->m_Speed = 1.0f;
    if (constant.m_LayerCount != 0)
    {
        input->m_Jumps = static_cast<statemachine::StateMachineJump*>(
            AllocateZeroed(sizeof(statemachine::StateMachineJump) * constant.m_LayerCount, 4, allocator));
        if (input->m_Jumps == nullptr)
        {
            allocator.Deallocate(input);
            return nullptr;
        }
        // Set only after the jump array exists, so a nonzero count goes with a non-null m_Jumps.
        input->m_LayerCount = constant.m_LayerCount;
    }
    return input;
}

void DestroyControllerInput(ControllerInput* input, memory::RuntimeBaseAllocator& allocator)
{
    if (input == nullptr)
        return;
    allocator.DeallocateIfNotNull(input->m_Jumps);
    allocator.Deallocate(input);
}

// Makes the arrays first and the per-machine records after them, noting failures in one flag. On
// failure the partly filled workspace goes to DestroyControllerWorkspace.
ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& constant,
                                               memory::RuntimeBaseAllocator& allocator)
{
    ControllerWorkspace* workspace =
        static_cast<ControllerWorkspace*>(AllocateZeroed(sizeof(ControllerWorkspace), 8, allocator));
    if (workspace == nullptr)
        return nullptr;
    const uint32_t machines = constant.m_StateMachineCount;
    bool complete = true;
    if (machines != 0)
    {
        workspace->m_StateMachineWorkspace =
            static_cast<statemachine::StateMachineWorkspace**>(AllocateZeroed(sizeof(void*) * machines, 8, allocator));
        workspace->m_StateMachineOutput =
            static_cast<statemachine::StateMachineOutput**>(AllocateZeroed(sizeof(void*) * machines, 8, allocator));
        // The two arrays run in parallel, entry i of both belonging to machine i. If only one
        // could be allocated, the count stays 0, so the destroy loop touches neither and the one
        // that exists is still freed.
        complete = workspace->m_StateMachineWorkspace != nullptr && workspace->m_StateMachineOutput != nullptr;
        if (complete)
            workspace->m_StateMachineCount = machines;
    }
    // One weight array serves all the machines, so it is sized for the largest: machines with 1, 3
    // and 2 slots need 3 floats.
    uint32_t largestSets = 0;
    for (uint32_t i = 0; i < machines; ++i)
        if (const StateMachineConstant* machine = constant.m_StateMachineArray[i].Get())
            largestSets = std::max(largestSets, machine->m_SynchronizedLayerCount);
    if (largestSets != 0)
    {
        workspace->m_SynchronizedLayerWeights =
            static_cast<float*>(AllocateZeroed(sizeof(float) * largestSets, 4, allocator));
        workspace->m_SynchronizedLayerWeightCount = workspace->m_SynchronizedLayerWeights != nullptr ? largestSets : 0;
        complete = complete && workspace->m_SynchronizedLayerWeights != nullptr;
    }
    // One byte per bool slot, so that flag i and bool value i mean the same parameter.
    const uint32_t flags = CountBoolSlots(constant.m_Values.Get());
    if (flags != 0)
    {
        workspace->m_TriggerResetFlags = static_cast<uint8_t*>(AllocateZeroed(flags, 1, allocator));
        workspace->m_TriggerResetFlagCount = workspace->m_TriggerResetFlags != nullptr ? flags : 0;
        complete = complete && workspace->m_TriggerResetFlags != nullptr;
    }
    // Does not start if an allocation above failed, because the body writes into both pointer
    // arrays.
    for (uint32_t i = 0; complete && i < machines; ++i)
    {
        const StateMachineConstant* machine = constant.m_StateMachineArray[i].Get();
        if (machine == nullptr)
        {
            complete = false;
            break;
        }
        const uint32_t leaves = statemachine::GetLargestBlendTreeLeafCount(*machine);
        // Output and workspace are both stored before either is tested; if just one was created,
        // the cleanup can still reach it.
        workspace->m_StateMachineOutput[i] = statemachine::CreateStateMachineOutput(allocator);
        workspace->m_StateMachineWorkspace[i] = statemachine::CreateStateMachineWorkspace(*machine, leaves, allocator);
        if (workspace->m_StateMachineOutput[i] == nullptr || workspace->m_StateMachineWorkspace[i] == nullptr)
        {
            complete = false;
            break;
        }
        // Lent, not given: the parameter records stay with the constant and the flag array with
        // this workspace. All machines write to the same flags, so one reset covers them all.
        workspace->m_StateMachineWorkspace[i]->m_ValuesConstant = constant.m_Values.Get();
        workspace->m_StateMachineWorkspace[i]->m_TriggerResetFlags = workspace->m_TriggerResetFlags;
    }
    if (!complete)
    {
        DestroyControllerWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

// The shared flag array is freed here once, after the machine workspaces that point at it.
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::RuntimeBaseAllocator& allocator)
{
    if (workspace == nullptr)
        return;
    for (uint32_t i = 0; i < workspace->m_StateMachineCount; ++i)
    {
        statemachine::DestroyStateMachineOutput(workspace->m_StateMachineOutput[i], allocator);
        statemachine::DestroyStateMachineWorkspace(workspace->m_StateMachineWorkspace[i], allocator);
    }
    allocator.DeallocateIfNotNull(workspace->m_SynchronizedLayerWeights);
    allocator.DeallocateIfNotNull(workspace->m_TriggerResetFlags);
    allocator.DeallocateIfNotNull(workspace->m_StateMachineWorkspace);
    allocator.DeallocateIfNotNull(workspace->m_StateMachineOutput);
    allocator.Deallocate(workspace);
}

// Flags 0, 1, 0 over the values true, true, false leave true, false, false: only flagged slots
// change, so ordinary bools keep their value.
void ResetConsumedTriggers(ControllerWorkspace& workspace, ValueArray& values)
{
    // The flags were counted from the constant and the values carry their own count; the smaller
    // one keeps both accesses in range.
    const uint32_t count = std::min(workspace.m_TriggerResetFlagCount, values.m_BoolCount);
    for (uint32_t i = 0; i < count; ++i)
        if (workspace.m_TriggerResetFlags[i] != 0)
        {
            values.m_BoolValues[i] = false;
            // A flag left standing would clear the same trigger again at the next reset, even if
            // it had been set anew and not yet consumed.
            workspace.m_TriggerResetFlags[i] = 0;
        }
}
} // namespace animcore
