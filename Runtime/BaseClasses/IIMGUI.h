#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/BaseClasses/ScriptingRuntimeHooks.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

class ControlIDList;
class GUIEvent;
class GUIState;
class GUIStyle;
class MonoBehaviour;
class Object;
struct GUIContent;
struct ScriptingClass;
struct ScriptingMethod;

// The look flags a style is drawn with.
struct GUIStyleDrawFlags
{
    bool isHover;
    bool isActive;
    bool on;
    bool hasKeyboardFocus;
};

// The immediate-mode GUI module as the rest of the engine reaches it: the behaviours' OnGUI calls
// first, then what the scripting calls use of its per-display states, event filtering, style drawing
// and measuring, clips and windows. Installed in the module registry's slot when the module loads;
// callers take their module-absent path while it is null.
class IIMGUI
{
public:
    // Runs one behaviour's OnGUI method for the current event of the display; whether it used the event.
    virtual bool DoGUI(int32_t displayIndex, ControlIDList& controlIDs, int32_t layoutType, int32_t skinMode,
                       const ScriptingMethod* method, int32_t instanceID) = 0;
    // Links the node at the end of the GUI behaviour list, unlinking it from any list first.
    virtual void AddGUIBehaviour(ListNode<MonoBehaviour>& node) = 0;
    // The managed GUIStyle class, which field serializers recognise style fields by.
    virtual ScriptingClass* GetGUIStyleClass() = 0;
    // Two hooks and a query nothing in the player acts on; kept so the operations keep their order.
    virtual void IdleHook() = 0;
    virtual void IdleHookSecond() = 0;
    virtual bool IdleQuery() = 0;
    // The displays the class's OnGUI runs for, one bit per display; 1 for a null class.
    virtual int32_t HasOnGUI(ScriptingClass* scriptClass) = 0;
    // A behaviour keeps its control-id list but the list's type is the module's.
    virtual ControlIDList* CreateControlIDList() = 0;
    virtual void DestroyControlIDList(ControlIDList* list) = 0;

    // The state of the current display, and of a display index; null when there is none.
    virtual GUIState* GetGUIState() = 0;
    virtual GUIState* GetGUIStateForDisplay(int32_t displayIndex) = 0;

    virtual int32_t GetFilteredType(const GUIState& state, const GUIEvent& event) = 0;
    virtual int32_t GetTypeForControl(const GUIState& state, const GUIEvent& event, int32_t controlID) = 0;
    // Notifies the managed side when the flag changes.
    virtual void SetChanged(GUIState& state, bool changed) = 0;
    virtual int32_t GetControlIDWithRect(GUIState& state, int32_t hint, int32_t focusType, const Rectf& rect) = 0;

    virtual void Draw(GUIState& state, const GUIStyle& style, const Rectf& rect, const GUIContent& content,
                      const GUIStyleDrawFlags& flags) = 0;
    virtual void DrawWithControlID(GUIState& state, const GUIStyle& style, const Rectf& rect,
                                   const GUIContent& content, int32_t controlID, bool on) = 0;
    virtual void DrawCursor(GUIState& state, const GUIStyle& style, const Rectf& rect, const GUIContent& content,
                            int32_t position, const ColorRGBAf& cursorColor) = 0;
    virtual void DrawWithTextSelection(GUIState& state, const GUIStyle& style, const Rectf& rect,
                                       const GUIContent& content, const GUIStyleDrawFlags& flags, bool drawSelectionAsComposition,
                                       int32_t firstSelected, int32_t lastSelected, const ColorRGBAf& cursorColor,
                                       const ColorRGBAf& selectionColor) = 0;
    virtual Vector2f GetCursorPixelPosition(const GUIStyle& style, const Rectf& rect, const GUIContent& content,
                                            int32_t index) = 0;
    virtual int32_t GetCursorStringIndex(const GUIStyle& style, const Rectf& rect, const GUIContent& content,
                                         const Vector2f& cursorPixelPosition) = 0;
    virtual Vector2f CalcSize(const GUIStyle& style, const GUIContent& content) = 0;
    virtual Vector2f CalcSizeWithConstraints(const GUIStyle& style, const GUIContent& content,
                                             const Vector2f& maxSize) = 0;
    virtual float CalcHeight(const GUIStyle& style, const GUIContent& content, float width) = 0;
    virtual void CalcMinMaxWidth(const GUIStyle& style, const GUIContent& content, float& minWidth,
                                 float& maxWidth) = 0;
    virtual float GetLineHeight(const GUIStyle& style) = 0;
    // UTF-16 units, not terminated.
    virtual void SetMouseTooltip(GUIState& state, const uint16_t* tooltip, int32_t length, const Rectf& rect) = 0;
    virtual float GetCursorFlashOffset(GUIState& state) = 0;
    // Null restores the built-in font.
    virtual void SetDefaultFont(Object* font) = 0;
    // The built-in skin's managed object; null when missing.
    virtual ScriptingObjectPtr GetDefaultGUISkin() = 0;

    virtual void PushClip(GUIState& state, const Rectf& screenRect, const Vector2f& scrollOffset,
                          const Vector2f& renderOffset, bool resetOffset) = 0;
    virtual void PopClip(GUIState& state) = 0;

    virtual Rectf DoWindow(GUIState& state, int32_t id, int32_t instanceID, const Rectf& clientRect,
                           ScriptingObjectPtr windowFunction, const GUIContent& title, const GUIStyle& style,
                           ScriptingObjectPtr skin, bool forceRectOnLayout) = 0;
    virtual Rectf GetWindowRect(GUIState& state, int32_t windowID) = 0;
    virtual void MoveWindow(GUIState& state, int32_t windowID, const Rectf& rect) = 0;

protected:
    ~IIMGUI() = default;
};
