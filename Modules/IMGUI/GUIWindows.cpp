#include "Modules/IMGUI/GUIWindows.h"
#include <algorithm>
#include "Modules/IMGUI/GUIState.h"
#include "Runtime/BaseClasses/IIMGUI.h"
#include "Runtime/Input/GUIEvent.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/EngineManagedCalls.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"

namespace
{
bool Contains(const Rectf& rect, const GUIEvent& event)
{
    const float x = event.m_MousePosition[0], y = event.m_MousePosition[1];
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

void ReleaseHandle(uint32_t& handle)
{
    if (handle != 0)
        scripting_gchandle_free(handle);
    handle = 0;
}

uint32_t TakeHandle(ScriptingObjectPtr object)
{
    return object != nullptr ? scripting_gchandle_new(object, false) : 0;
}

ScriptingObjectPtr Target(uint32_t handle)
{
    return handle != 0 ? scripting_gchandle_get_target(handle) : nullptr;
}

// What running a window overwrites of the caller's GUI state.
struct SavedGUIState
{
    explicit SavedGUIState(GUIState& state)
        : matrix(state.m_CanvasGUIState.m_GUIClipState.GetMatrix()), color(state.m_Color),
          contentColor(state.m_ContentColor), backgroundColor(state.m_BackgroundColor), enabled(state.m_Enabled)
    {
    }
    void Restore(GUIState& state) const
    {
        state.m_CanvasGUIState.m_GUIClipState.SetMatrix(state.GetEvent(), matrix);
        state.m_Color = color;
        state.m_ContentColor = contentColor;
        state.m_BackgroundColor = backgroundColor;
        state.m_Enabled = enabled;
    }

    Matrix4x4f matrix;
    ColorRGBAf color, contentColor, backgroundColor;
    int32_t enabled;
};

GUIWindows& WindowsOf(GUIState& state)
{
    if (state.m_Windows == nullptr)
        state.m_Windows = new GUIWindows();
    return *state.m_Windows;
}
} // namespace

void GUIWindowEntry::ReleaseHandles()
{
    ReleaseHandle(windowFunction);
    ReleaseHandle(skin);
}

GUIWindowEntry* GUIWindows::Find(int32_t id)
{
    for (const std::unique_ptr<GUIWindowEntry>& window : m_Windows)
        if (window->id == id)
            return window.get();
    return m_ModalWindow != nullptr && m_ModalWindow->id == id ? m_ModalWindow.get() : nullptr;
}

void GUIWindows::ReleaseHandles()
{
    for (const std::unique_ptr<GUIWindowEntry>& window : m_Windows)
        window->ReleaseHandles();
    if (m_ModalWindow != nullptr)
        m_ModalWindow->ReleaseHandles();
}

Rectf GUIWindows::DoWindow(GUIState& state, int32_t id, int32_t ownerInstanceID, const Rectf& rect,
                           ScriptingObjectPtr windowFunction, const GUIContent& title, const GUIStyle* style,
                           ScriptingObjectPtr skin, bool forceRect, bool modal)
{
    GUIWindows& windows = WindowsOf(state);
    if (windows.m_CurrentWindow != nullptr)
    {
        ErrorString("GUI Error: You called GUI.Window inside a another window's function. Ensure to call it in a "
                    "OnGUI code path.");
        return Rectf{0.0f, 0.0f, 0.0f, 0.0f};
    }
    auto inArray = std::find_if(windows.m_Windows.begin(), windows.m_Windows.end(),
                                [id](const std::unique_ptr<GUIWindowEntry>& w) { return w->id == id; });
    GUIWindowEntry* window = nullptr;
    if (inArray != windows.m_Windows.end())
    {
        window = inArray->get();
        if (modal)
        {
            if (windows.m_ModalWindow == nullptr)
            {
                windows.m_ModalWindow = std::move(*inArray);
                windows.m_Windows.erase(inArray);
                windows.m_NeedsSort = true;
            }
            else
                ErrorString("Attempting to show modal windows at once; the newer windows will not be modal");
        }
    }
    else if (windows.m_ModalWindow != nullptr && windows.m_ModalWindow->id == id)
        window = windows.m_ModalWindow.get();
    else if (modal && windows.m_ModalWindow != nullptr)
    {
        ErrorString("You cannot show two modal windows at once");
        return rect;
    }
    else
    {
        std::unique_ptr<GUIWindowEntry> created(new GUIWindowEntry(id, ownerInstanceID));
        window = created.get();
        if (modal)
            windows.m_ModalWindow = std::move(created);
        else
        {
            windows.m_Windows.push_back(std::move(created));
            windows.m_NeedsSort = true;
        }
    }

    if (window->moved)
        window->moved = false;
    else
        window->rect = rect;
    window->title = title;
    window->ReleaseHandles();
    window->style.reset(style != nullptr ? new GUIStyle(*style) : nullptr);
    window->windowFunction = TakeHandle(windowFunction);
    window->skin = TakeHandle(skin);
    window->declared = true;
    window->enabled = state.m_Enabled != 0;
    window->color = state.m_Color;
    window->backgroundColor = state.m_BackgroundColor;
    window->contentColor = state.m_ContentColor;
    window->matrix = state.m_CanvasGUIState.m_GUIClipState.GetMatrix();
    window->forceRect = forceRect;
    return window->rect;
}

void GUIWindows::MoveWindow(GUIState& state, int32_t id, const Rectf& rect)
{
    GUIWindowEntry* window = state.m_Windows != nullptr ? state.m_Windows->Find(id) : nullptr;
    if (window == nullptr)
        return;
    const Rectf& r = window->rect;
    if (r.x != rect.x || r.y != rect.y || r.width != rect.width || r.height != rect.height)
    {
        window->rect = rect;
        window->moved = true;
    }
}

Rectf GUIWindows::GetWindowRect(GUIState& state, int32_t id)
{
    GUIWindowEntry* window = state.m_Windows != nullptr ? state.m_Windows->Find(id) : nullptr;
    return window != nullptr ? window->rect : Rectf{0.0f, 0.0f, 0.0f, 0.0f};
}

GUIWindowEntry* GUIWindows::GetFocusedWindow(GUIState& state)
{
    return state.m_Windows != nullptr ? state.m_Windows->Find(state.m_Windows->m_FocusedWindow) : nullptr;
}

void GUIWindows::Sort()
{
    std::stable_sort(m_Windows.begin(), m_Windows.end(),
                     [](const std::unique_ptr<GUIWindowEntry>& a, const std::unique_ptr<GUIWindowEntry>& b) {
                         return a->depth < b->depth;
                     });
    for (size_t i = 0; i < m_Windows.size(); ++i)
        m_Windows[i]->depth = static_cast<int32_t>(i);
    m_NeedsSort = false;
}

GUIWindowEntry* GUIWindows::WindowUnderMouse(GUIState& state)
{
    GUIEvent* event = state.GetEvent();
    if (event == nullptr)
        return nullptr;
    if (m_ModalWindow != nullptr && Contains(m_ModalWindow->rect, *event))
        return m_ModalWindow.get();
    // Each window is hit-tested in its own GUI matrix, on a copy so the real event keeps its position.
    GUIClipState& clips = state.m_CanvasGUIState.m_GUIClipState;
    const Matrix4x4f saved = clips.GetMatrix();
    GUIEvent probe = *event;
    GUIWindowEntry* hit = nullptr;
    for (const std::unique_ptr<GUIWindowEntry>& window : m_Windows)
    {
        clips.SetMatrix(&probe, window->matrix);
        if (Contains(window->rect, probe))
        {
            hit = window.get();
            break;
        }
    }
    clips.SetMatrix(event, saved);
    return hit;
}

GUIWindowEntry* GUIWindows::WindowForEvent(GUIState& state, bool modalCounts)
{
    GUIEvent& event = *state.GetEvent();
    GUIWindowEntry* modalWindow = modalCounts ? m_ModalWindow.get() : nullptr;
    switch (event.m_Type)
    {
    case kGUIEventMouseDown:
    {
        m_FocusedWindow = -1;
        GUIWindowEntry* window = modalWindow != nullptr ? modalWindow : WindowUnderMouse(state);
        if (window == nullptr)
            return nullptr;
        window->depth = -1;
        m_FocusedWindow = window->id;
        Sort();
        return window;
    }
    case kGUIEventMouseUp:
    case kGUIEventMouseMove:
    case kGUIEventMouseDrag:
        if (modalWindow != nullptr)
            return modalWindow;
        return state.GetHotControl() == 0 ? WindowUnderMouse(state) : Find(m_FocusedWindow);
    case kGUIEventScrollWheel:
    case kGUIEventDragUpdated:
    case kGUIEventDragPerform:
    case 15:
        return modalWindow != nullptr ? modalWindow : WindowUnderMouse(state);
    case kGUIEventRepaint:
        state.GetShared().m_HoverAllowed = modalWindow == nullptr && WindowUnderMouse(state) == nullptr ? 1 : 0;
        return nullptr;
    case kGUIEventLayout:
        for (const std::unique_ptr<GUIWindowEntry>& window : m_Windows)
            window->declared = false;
        if (modalWindow != nullptr)
            modalWindow->declared = false;
        return nullptr;
    default:
        return modalWindow != nullptr ? modalWindow : Find(m_FocusedWindow);
    }
}

void GUIWindows::RunWindow(GUIState& state, GUIWindowEntry& window)
{
    GUIClipState& clips = state.m_CanvasGUIState.m_GUIClipState;
    GUIEvent& event = *state.GetEvent();
    state.m_Color = window.color;
    state.m_BackgroundColor = window.backgroundColor;
    state.m_ContentColor = window.contentColor;
    state.m_Enabled = window.enabled ? 1 : 0;
    clips.SetMatrix(&event, window.matrix);
    m_CurrentWindow = &window;
    const bool inside = Contains(window.rect, event);
    if (event.m_Type == kGUIEventRepaint && inside)
        state.m_CanvasGUIState.m_IsMouseUsed = 1;
    const int32_t savedFocusVisible = state.m_KeyboardFocusVisible;
    const bool focused = m_FocusedWindow == window.id;
    state.m_KeyboardFocusVisible = savedFocusVisible != 0 && focused ? 1 : 0;
    if (window.style != nullptr && event.m_Type == kGUIEventRepaint)
        window.style->Draw(state, window.rect, window.title, GUIStyleDrawFlags{inside, false, focused, false});

    clips.Push(&event, window.rect, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    ControlIDList* outer = state.GetControlIDList();
    state.BeginOnGUI(window.controlIDs);
    ScriptingExceptionPtr exception = nullptr;
    InvokeGUICallWindowDelegate(Target(window.windowFunction), window.id, window.ownerInstanceID, Target(window.skin),
                                window.forceRect ? 1 : 0, window.rect.width, window.rect.height, nullptr, &exception);
    state.m_KeyboardFocusVisible = m_FocusedWindow == window.id ? 1 : 0;
    if (exception != nullptr && !InvokeEndGUIFromException(exception))
        LogScriptingException(exception, 0);
    state.EndOnGUI();
    state.RestoreControlIDList(outer);
    clips.Pop(state.GetEvent());
    m_CurrentWindow = nullptr;
    state.m_KeyboardFocusVisible = savedFocusVisible;
}

void GUIWindows::BeginPass(GUIState& state, bool resetClip, bool noModal)
{
    GUIWindows* windows = state.m_Windows;
    if (windows == nullptr || state.GetEvent() == nullptr)
        return;
    const SavedGUIState saved(state);
    GUIClipState& clips = state.m_CanvasGUIState.m_GUIClipState;
    if (resetClip)
        clips.BeginOnGUI(*state.GetEvent());
    if (windows->m_NeedsSort)
        windows->Sort();
    const bool modalCounts = !noModal && windows->m_ModalWindow != nullptr;
    if (GUIWindowEntry* window = windows->WindowForEvent(state, modalCounts))
    {
        if (window->windowFunction != 0)
        {
            windows->RunWindow(state, *window);
            GUIEvent& event = *state.GetEvent();
            const bool mouseFree = state.GetHotControl() == 0;
            const int64_t type = event.m_Type;
            if (modalCounts && (type == kGUIEventMouseDown || type == kGUIEventScrollWheel ||
                                ((type == kGUIEventMouseUp || type == kGUIEventMouseMove || type == kGUIEventMouseDrag) &&
                                 mouseFree)))
                event.m_Type = kGUIEventIgnore;
        }
    }
    saved.Restore(state);
    if (resetClip)
        clips.EndOnGUI(*state.GetEvent());
}

void GUIWindows::EndPass(GUIState& state, bool noModal)
{
    GUIWindows* windows = state.m_Windows;
    if (windows == nullptr || state.GetEvent() == nullptr)
        return;
    const SavedGUIState saved(state);
    const bool modalCounts = !noModal && windows->m_ModalWindow != nullptr;
    const int64_t type = state.GetEvent()->m_Type;
    if (type == kGUIEventRepaint)
    {
        GUIWindowEntry* under = windows->m_ModalWindow != nullptr ? windows->m_ModalWindow.get() : windows->WindowUnderMouse(state);
        for (size_t i = windows->m_Windows.size(); i-- > 0;)
        {
            GUIWindowEntry& window = *windows->m_Windows[i];
            state.GetShared().m_HoverAllowed = &window == under && windows->m_ModalWindow == nullptr ? 1 : 0;
            windows->RunWindow(state, window);
        }
        state.GetShared().m_HoverAllowed = modalCounts ? 0 : 1;
    }
    else if (type == kGUIEventLayout)
    {
        bool focusRemains = false;
        for (size_t i = windows->m_Windows.size(); i-- > 0;)
        {
            if (!windows->m_Windows[i]->declared)
            {
                windows->m_Windows.erase(windows->m_Windows.begin() + static_cast<ptrdiff_t>(i));
                windows->m_NeedsSort = true;
            }
            else if (windows->m_Windows[i]->id == windows->m_FocusedWindow)
                focusRemains = true;
        }
        if (modalCounts && !windows->m_ModalWindow->declared)
            windows->m_ModalWindow.reset();
        if (!focusRemains)
            windows->m_FocusedWindow = -1;
        if (windows->m_NeedsSort)
            windows->Sort();
        if (modalCounts && windows->m_ModalWindow != nullptr)
            windows->RunWindow(state, *windows->m_ModalWindow);
        for (size_t i = 0; i < windows->m_Windows.size(); ++i)
            windows->RunWindow(state, *windows->m_Windows[i]);
    }
    saved.Restore(state);
    if (type != kGUIEventLayout && !modalCounts)
        windows->ReleaseHandles();
}

void GUIWindows::ModalPass(GUIState& state)
{
    GUIWindows* windows = state.m_Windows;
    if (windows == nullptr || state.GetEvent() == nullptr)
        return;
    if (state.GetEvent()->m_Type == kGUIEventRepaint)
    {
        state.GetShared().m_HoverAllowed = 1;
        if (windows->m_ModalWindow != nullptr)
            windows->RunWindow(state, *windows->m_ModalWindow);
    }
    if (state.GetEvent()->m_Type != kGUIEventLayout)
        windows->ReleaseHandles();
}
