/*
 * Keeps a table of displays in which a display holds its index while others come and go. The
 * shell's update fills and empties slots and marks them stale, GetDisplayInfo fetches sizes on the
 * next read, and PublishDisplayListToScripts hands the handles to scripts. The state is plain
 * statics without a lock, so calls must not overlap between threads. GetDisplayInfo returns a
 * pointer into the vector, which an appending update or a reset can invalidate.
 */
#include <vector>
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/Scripting/BindingResults.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

namespace
{
// An empty slot has a null handle; slots are only ever appended, up to kMaxDisplaySlots.
std::vector<DisplayInfo> s_Slots;
DisplaySystemSizeFunction s_SystemSize = nullptr;
// The shell changed the list since scripts last got it.
bool s_ListChanged = false;

void Invoke(ScriptingMethodPtr method, ScriptingArrayPtr argument)
{
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    if (argument != nullptr)
        invocation.AddArray(argument);
    invocation.Invoke();
}

bool Contains(void* const* handles, int32_t count, void* handle)
{
    for (int32_t i = 0; i < count; ++i)
        if (handles[i] == handle)
            return true;
    return false;
}

DisplayInfo* FindSlot(void* handle)
{
    for (DisplayInfo& slot : s_Slots)
        if (slot.handle == handle)
            return &slot;
    return nullptr;
}
} // namespace

void SetDisplaySystemSizeFunction(DisplaySystemSizeFunction function)
{
    s_SystemSize = function;
}

void iPhonePlayerUpdateDisplayListCache(void* const* handles, int32_t count)
{
    // Displays that left are emptied before new ones are placed, so a new one can take the freed
    // index: with slots A, B and the new list A, C, A stays at 0 and C gets 1.
    for (DisplayInfo& slot : s_Slots)
        if (slot.handle != nullptr && !Contains(handles, count, slot.handle))
            slot = DisplayInfo{};
    for (int32_t i = 0; i < count; ++i)
    {
        void* handle = handles[i];
        // A known handle keeps its slot, and a handle listed twice is placed once.
        if (handle == nullptr || FindSlot(handle) != nullptr)
            continue;
        if (DisplayInfo* empty = FindSlot(nullptr))
            empty->handle = handle;
        else if (static_cast<int32_t>(s_Slots.size()) < kMaxDisplaySlots)
            s_Slots.push_back(DisplayInfo{handle, 0, 0, 0, 0, true});
        // A display beyond the slots is not shown.
    }
    for (DisplayInfo& slot : s_Slots)
        slot.stale = true;
    s_ListChanged = true;
}

void PublishDisplayListToScripts(bool fireUpdated)
{
    // Cleared before the script calls, so a change made during them marks the list again.
    s_ListChanged = false;
    const CommonScriptingClasses* common = GetCommonScriptingClassesIfAvailable();
    if (common == nullptr || s_Slots.empty())
        return;
    // Index N is slot N, so an emptied slot stays in the list (as handle 0) until a display reuses it.
    std::vector<void*> handles;
    for (const DisplayInfo& slot : s_Slots)
        handles.push_back(slot.handle);
    const CoreScriptingClasses& core = GetCoreScriptingClassesPublic();
    Invoke(core.display_RecreateDisplayList,
           CreateScriptingArrayOfValues(handles.data(), handles.size(), sizeof(void*), common->intPtr));
    if (fireUpdated)
        Invoke(core.display_FireDisplaysUpdated, nullptr);
}

bool DisplayListChangedSincePublished()
{
    return s_ListChanged;
}

DisplayInfo* GetDisplayInfo(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(s_Slots.size()) || s_Slots[index].handle == nullptr)
        return nullptr;
    DisplayInfo& slot = s_Slots[index];
    // Without a size function the slot stays stale and keeps its sizes, so a later read tries
    // again. A refresh also sets the rendering size back to the system size.
    if (slot.stale && s_SystemSize != nullptr)
    {
        s_SystemSize(slot.handle, slot.systemWidth, slot.systemHeight);
        slot.renderingWidth = slot.systemWidth;
        slot.renderingHeight = slot.systemHeight;
        slot.stale = false;
    }
    return &slot;
}

// Counts emptied slots too, so GetDisplayInfo can give null for an index below this number.
int32_t GetDisplaySlotCount()
{
    return static_cast<int32_t>(s_Slots.size());
}

void iPhonePlayerDisplayInfoStale(void* handle)
{
    // A null handle must not reach FindSlot, where it would match an emptied slot.
    if (DisplayInfo* slot = handle != nullptr ? FindSlot(handle) : nullptr)
        slot->stale = true;
}

bool ShouldRenderDisplay(int32_t index)
{
    return index == 0;
}

int32_t DisplayRelativeMouseAt(float, float, float& relativeX, float& relativeY)
{
    relativeX = 0.0f;
    relativeY = 0.0f;
    return 0;
}

void ResetDisplayListCache()
{
    s_Slots.clear();
    s_ListChanged = false;
}
