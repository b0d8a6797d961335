#pragma once
#include <cstdint>
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/DynamicArray.h"

// A focus type is keyboard-focusable when odd or, read unsigned, above 2: Keyboard (1) is, Native (0)
// and Passive (2) are not.
inline bool IsFocusableType(int32_t focusType)
{
    return (focusType & 1) != 0 || static_cast<uint32_t>(focusType) > 2u;
}

struct ControlIDEntry
{
    int32_t hint;
    int32_t id;
    int32_t focusable;
    Rectf rect;
};

// The control ids of one behaviour's (or window's) OnGUI code, in the order first handed out. A pass
// that asks with the same hints in the same order gets the same ids back and allocates nothing.
class ControlIDList
{
public:
    ControlIDList() = default;
    ControlIDList(const ControlIDList&) = delete;
    ControlIDList& operator=(const ControlIDList&) = delete;

    // Starts a pass: the entries stay for reuse, the keyboard navigation starts over.
    void Reset();
    // The id of the next entry with this hint after the cursor; when there is none, a new id taken
    // from nextControlID is appended, and every later call of the pass appends as well.
    int32_t GetNext(int32_t hint, bool focusable, int32_t& nextControlID);
    // The rectangle of the entry the last GetNext answered from.
    void SetLastRect(const Rectf& rect);

    size_t GetEntryCount() const { return m_Entries.size(); }
    const ControlIDEntry& GetEntry(size_t index) const { return m_Entries[index]; }

    enum SearchState : int32_t
    {
        kLookingForKeyboardControl = 1,
        kFoundKeyboardControl = 2,
        kSearchDone = 3,
    };

    // Keyboard navigation seen in the current KeyDown pass.
    int32_t m_SearchState = kLookingForKeyboardControl;
    int32_t m_FirstFocusableID = -1;
    int32_t m_LastFocusableID = -1;
    int32_t m_PreviousFocusableID = -1;
    int32_t m_NextFocusableID = -1;
    bool m_HoldsKeyboardControl = false;

private:
    dynamic_array<ControlIDEntry> m_Entries{kMemDynamicArray};
    uint64_t m_Cursor = 0;
};
