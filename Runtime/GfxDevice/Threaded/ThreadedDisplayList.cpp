/*
 * Copies a recording into a list that can be replayed many times, and replays it through the
 * client's stream or at once on the worker. Afterwards the client's own state is set to what the
 * recorded commands leave behind. References taken over from the recording live as long as the
 * list.
 */
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include <cstring>
#include "Runtime/GfxDevice/Threaded/DisplayListPatches.h"
#include "Runtime/GfxDevice/Threaded/DisplayListRecordingContext.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"

ThreadedDisplayList::ThreadedDisplayList(MemLabelId label, GfxDeviceClient& client, const void* bytes, size_t size,
                                         DisplayListRecordingContext& context)
    : GfxDisplayList(label), m_Client(client), m_RestoresStageState(context.shadersChanged),
      m_StencilRefBits(context.stencilRefBits)
{
    m_Bytes.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size);
    for (int32_t kind = 0; kind < kDisplayListPatchKindCount; ++kind)
    {
        const dynamic_array<DisplayListPatch>& source = context.patches.patches[kind];
        m_Patches.patches[kind].set_memory_label(source.get_memory_label());
        m_Patches.patches[kind].assign(source.begin(), source.end());
        m_Patches.elementTotals[kind] = context.patches.elementTotals[kind];
    }
    std::memcpy(m_StageActive, context.stageActive, sizeof(m_StageActive));
    // The swap leaves the context with this list's empty array, so the destructor here is the one
    // place that drops these references.
    m_HeldReferences.swap(context.heldReferences);
}

ThreadedDisplayList::~ThreadedDisplayList()
{
    for (ThreadSharedObject* held : m_HeldReferences)
        held->Release();
}

void ThreadedDisplayList::AddReplayReferences()
{
    for (ThreadSharedObject* held : m_HeldReferences)
        held->AddRef();
}

void ThreadedDisplayList::Call(const ShaderPropertySheet* properties)
{
    if (m_Client.IsSerializing())
        m_Client.WriteDisplayListCall(*this, properties);
    else
    {
        // Patching writes into m_Bytes itself, so it has to be finished before the worker runs
        // them.
        ApplyDisplayListPatchesInPlace(m_Patches, properties, m_Client.GetBuiltinValues(), m_Bytes.data(),
                                       m_Bytes.size());
        m_Client.GetWorker()->ExecuteDisplayList(*this);
    }
    // Needed on both paths: stage state only if the recording changed shaders, the stencil bits
    // after every replay.
    if (m_RestoresStageState)
        m_Client.RestoreStageState(m_StageActive);
    m_Client.SetGlobalStencilRefBits(m_StencilRefBits);
}
