#include "Modules/IMGUI/ControlIDList.h"

void ControlIDList::Reset()
{
    m_Cursor = 0;
    m_FirstFocusableID = -1;
    m_LastFocusableID = -1;
    m_PreviousFocusableID = -1;
    m_NextFocusableID = -1;
    m_SearchState = kLookingForKeyboardControl;
    m_HoldsKeyboardControl = false;
}

int32_t ControlIDList::GetNext(int32_t hint, bool focusable, int32_t& nextControlID)
{
    // Entries with other hints are skipped, not dropped: a control that appears only on some events
    // does not renumber the ones after it.
    for (size_t i = m_Cursor; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].hint != hint)
            continue;
        m_Cursor = i + 1;
        if (m_Entries[i].id != 0)
            return m_Entries[i].id;
        break;
    }
    const int32_t id = nextControlID++;
    m_Entries.push_back(ControlIDEntry{hint, id, focusable ? 1 : 0, Rectf{-1.0f, -1.0f, -1.0f, -1.0f}});
    m_Cursor = m_Entries.size();
    return id;
}

void ControlIDList::SetLastRect(const Rectf& rect)
{
    if (m_Cursor > 0 && m_Cursor <= m_Entries.size())
        m_Entries[m_Cursor - 1].rect = rect;
}
