#include "Modules/IMGUI/GUIState.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Input/GUIEvent.h"

GUIState::~GUIState()
{
    ReleaseOwnedEvent();
}

void GUIState::ReleaseOwnedEvent()
{
    if (m_OwnsEvent)
        VZ_DELETE(m_CurrentEvent, kMemEditorGui);
    m_CurrentEvent = nullptr;
    m_OwnsEvent = false;
}

void GUIState::SetEvent(GUIEvent* event)
{
    if (event != m_CurrentEvent)
        ReleaseOwnedEvent();
    m_CurrentEvent = event;
    m_OwnsEvent = false;
}

void GUIState::SetOwnedEvent(GUIEvent* event)
{
    if (event != m_CurrentEvent)
        ReleaseOwnedEvent();
    m_CurrentEvent = event;
    m_OwnsEvent = event != nullptr;
}

void GUIState::ForgetEvent(const GUIEvent* event)
{
    if (event != nullptr && event == m_CurrentEvent && !m_OwnsEvent)
        m_CurrentEvent = nullptr;
}
