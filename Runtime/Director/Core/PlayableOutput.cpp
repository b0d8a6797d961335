#include "Runtime/Director/Core/PlayableOutput.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Director/Core/Playable.h"
#include "Runtime/Utilities/CRC32.h"

int32_t ComputePlayableOutputNameHash(const char* name)
{
    uint32_t crc = Crc32Begin();
    Crc32Update(crc, name, name + std::strlen(name));
    return static_cast<int32_t>(Crc32End(crc));
}

PlayableOutput::PlayableOutput(int32_t nameHash, PlayableGraph* graph) : m_Graph(graph), m_NameHash(nameHash)
{
}

PlayableOutput::~PlayableOutput()
{
    if (m_UserData != 0)
        scripting_gchandle_free(m_UserData);
    if (m_HandleNode != nullptr)
        GetDirectorManager().GetOutputHandlePool().Release(m_HandleNode);
}

void PlayableOutput::OnDestroy()
{
}

ScriptingClassPtr PlayableOutput::GetScriptingClass() const
{
    return GetDirectorManager().GetManagedPlayableOutputClass();
}

bool PlayableOutput::IsOfType(ScriptingClassPtr klass) const
{
    return GetScriptingClass() == klass;
}

bool PlayableOutput::SetSourcePlayable(Playable* node)
{
    if (node == nullptr)
    {
        m_Source = HPlayable();
        return true;
    }
    if (node->GetKind() != kPlayableKindAny && node->GetKind() != GetAcceptedPlayableKind())
        return false;
    m_SourceChanged = 1;
    m_Source = node->GetHandle();
    return true;
}

void PlayableOutput::OnObjectDestroyed(Object*)
{
}

void PlayableOutput::SetSourcePort(int32_t port)
{
    m_SourcePort = port;
}

void PlayableOutput::OnPrepareFrame(const PlayableFrameContext&)
{
}

Playable* PlayableOutput::GetSourcePlayable() const
{
    Playable* node = m_Source.Get();
    return node != nullptr && !node->IsDestroyed() ? node : nullptr;
}

void PlayableOutput::ClearInvalidSource()
{
    if (GetSourcePlayable() == nullptr)
        SetSourcePlayable(nullptr);
}

void PlayableOutput::ApplySourceChange()
{
    if (m_SourceChanged == 0)
        return;
    OnSourceChanged();
    m_SourceChanged = 0;
}

HPlayableOutput PlayableOutput::GetHandle()
{
    if (m_HandleNode == nullptr)
    {
        m_HandleNode = GetDirectorManager().GetOutputHandlePool().Take();
        m_HandleNode->target = this;
    }
    HPlayableOutput handle;
    handle.node = m_HandleNode;
    handle.version = m_HandleNode->version;
    return handle;
}

ScriptingObjectPtr PlayableOutput::GetUserData() const
{
    return m_UserData != 0 ? scripting_gchandle_get_target(m_UserData) : nullptr;
}

void PlayableOutput::SetUserData(ScriptingObjectPtr object)
{
    if (m_UserData != 0)
        scripting_gchandle_free(m_UserData);
    m_UserData = object != nullptr ? scripting_gchandle_new(object, false) : 0;
}

void PlayableOutput::DestroyOutput(PlayableOutput* output)
{
    output->OnDestroy();
    if (output->m_HandleNode != nullptr)
    {
        GetDirectorManager().GetOutputHandlePool().Release(output->m_HandleNode);
        output->m_HandleNode = nullptr;
    }
    output->SetUserData(nullptr);
    DirectorList<PlayableOutput>::Unlink(output);
    VZ_DELETE(output, kMemDirector);
}
