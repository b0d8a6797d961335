#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "Modules/IMGUI/ControlIDList.h"
#include "Modules/IMGUI/GUIContent.h"
#include "Modules/IMGUI/GUIStyle.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"

class GUIEvent;
class GUIState;

// One window declared by OnGUI code: kept while it is declared every frame.
struct GUIWindowEntry
{
    GUIWindowEntry(int32_t windowID, int32_t ownerInstanceID) : id(windowID), ownerInstanceID(ownerInstanceID) {}
    ~GUIWindowEntry() { ReleaseHandles(); }
    GUIWindowEntry(const GUIWindowEntry&) = delete;
    GUIWindowEntry& operator=(const GUIWindowEntry&) = delete;
    void ReleaseHandles();

    int32_t id;
    int32_t ownerInstanceID;
    ControlIDList controlIDs;
    Rectf rect = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t depth = -1;
    GUIContent title;
    bool declared = false;
    bool moved = false;
    bool forceRect = false;
    // Strong handles taken at every declaration and released after every pass but layout, so the
    // list keeps no managed object alive between frames.
    uint32_t windowFunction = 0;
    uint32_t skin = 0;
    // The frame is drawn from a copy: the managed style's record may go between declaration and pass.
    std::unique_ptr<GUIStyle> style;
    ColorRGBAf color = {1, 1, 1, 1};
    ColorRGBAf backgroundColor = {1, 1, 1, 1};
    ColorRGBAf contentColor = {1, 1, 1, 1};
    Matrix4x4f matrix = Matrix4x4f::identity;
    bool enabled = true;
};

// The windows of one display: which one gets an event, their draw order front to back, focus and the
// calls of their window functions. Main thread only.
class GUIWindows
{
public:
    GUIWindows() = default;
    GUIWindows(const GUIWindows&) = delete;
    GUIWindows& operator=(const GUIWindows&) = delete;

    static Rectf DoWindow(GUIState& state, int32_t id, int32_t ownerInstanceID, const Rectf& rect,
                          ScriptingObjectPtr windowFunction, const GUIContent& title, const GUIStyle* style,
                          ScriptingObjectPtr skin, bool forceRect, bool modal);
    static void MoveWindow(GUIState& state, int32_t id, const Rectf& rect);
    // (0, 0, 0, 0) for an unknown id.
    static Rectf GetWindowRect(GUIState& state, int32_t id);

    static void BeginPass(GUIState& state, bool resetClip, bool noModal);
    static void EndPass(GUIState& state, bool noModal);
    static void ModalPass(GUIState& state);
    // Null when no window has the focus.
    static GUIWindowEntry* GetFocusedWindow(GUIState& state);

    void ReleaseHandles();
    GUIWindowEntry* Find(int32_t id);

    // Front to back once sorted.
    std::vector<std::unique_ptr<GUIWindowEntry>> m_Windows;
    int32_t m_FocusedWindow = -1;
    bool m_NeedsSort = false;
    GUIWindowEntry* m_CurrentWindow = nullptr;
    std::unique_ptr<GUIWindowEntry> m_ModalWindow;

private:
    void Sort();
    GUIWindowEntry* WindowUnderMouse(GUIState& state);
    GUIWindowEntry* WindowForEvent(GUIState& state, bool modalCounts);
    void RunWindow(GUIState& state, GUIWindowEntry& window);
};
