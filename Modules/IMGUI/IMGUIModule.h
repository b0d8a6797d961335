#pragma once
#include "Runtime/BaseClasses/IIMGUI.h"
#include "Runtime/BaseClasses/ListNode.h"

// The immediate-mode GUI module behind the registry's interface slot.
class IMGUIModule : public IIMGUI
{
public:
    IMGUIModule();
    virtual ~IMGUIModule();
    IMGUIModule(const IMGUIModule&) = delete;
    IMGUIModule& operator=(const IMGUIModule&) = delete;

    bool DoGUI(int32_t displayIndex, ControlIDList& controlIDs, int32_t layoutType, int32_t skinMode,
               const ScriptingMethod* method, int32_t instanceID) override;
    void AddGUIBehaviour(ListNode<MonoBehaviour>& node) override;
    ScriptingClass* GetGUIStyleClass() override;
    void IdleHook() override {}
    void IdleHookSecond() override {}
    bool IdleQuery() override { return false; }
    int32_t HasOnGUI(ScriptingClass* scriptClass) override;
    ControlIDList* CreateControlIDList() override;
    void DestroyControlIDList(ControlIDList* list) override;

    GUIState* GetGUIState() override;
    GUIState* GetGUIStateForDisplay(int32_t displayIndex) override;
    int32_t GetFilteredType(const GUIState& state, const GUIEvent& event) override;
    int32_t GetTypeForControl(const GUIState& state, const GUIEvent& event, int32_t controlID) override;
    void SetChanged(GUIState& state, bool changed) override;
    int32_t GetControlIDWithRect(GUIState& state, int32_t hint, int32_t focusType, const Rectf& rect) override;

    // Drawing, measuring, cursor and window operations answer with nothing drawn and zero sizes.
    void Draw(GUIState& state, const GUIStyle& style, const Rectf& rect, const GUIContent& content,
              const GUIStyleDrawFlags& flags) override;
    void DrawWithControlID(GUIState& state, const GUIStyle& style, const Rectf& rect, const GUIContent& content,
                           int32_t controlID, bool on) override;
    void DrawCursor(GUIState& state, const GUIStyle& style, const Rectf& rect, const GUIContent& content,
                    int32_t position, const ColorRGBAf& cursorColor) override;
    void DrawWithTextSelection(GUIState& state, const GUIStyle& style, const Rectf& rect, const GUIContent& content,
                               const GUIStyleDrawFlags& flags, bool drawSelectionAsComposition, int32_t firstSelected,
                               int32_t lastSelected, const ColorRGBAf& cursorColor,
                               const ColorRGBAf& selectionColor) override;
    Vector2f GetCursorPixelPosition(const GUIStyle& style, const Rectf& rect, const GUIContent& content,
                                    int32_t index) override;
    int32_t GetCursorStringIndex(const GUIStyle& style, const Rectf& rect, const GUIContent& content,
                                 const Vector2f& cursorPixelPosition) override;
    Vector2f CalcSize(const GUIStyle& style, const GUIContent& content) override;
    Vector2f CalcSizeWithConstraints(const GUIStyle& style, const GUIContent& content, const Vector2f& maxSize) override;
    float CalcHeight(const GUIStyle& style, const GUIContent& content, float width) override;
    void CalcMinMaxWidth(const GUIStyle& style, const GUIContent& content, float& minWidth, float& maxWidth) override;
    float GetLineHeight(const GUIStyle& style) override;
    void SetMouseTooltip(GUIState& state, const uint16_t* tooltip, int32_t length, const Rectf& rect) override;
    float GetCursorFlashOffset(GUIState& state) override;
    void SetDefaultFont(Object* font) override;
    ScriptingObjectPtr GetDefaultGUISkin() override;

    void PushClip(GUIState& state, const Rectf& screenRect, const Vector2f& scrollOffset, const Vector2f& renderOffset,
                  bool resetOffset) override;
    void PopClip(GUIState& state) override;

    Rectf DoWindow(GUIState& state, int32_t id, int32_t instanceID, const Rectf& clientRect,
                   ScriptingObjectPtr windowFunction, const GUIContent& title, const GUIStyle& style,
                   ScriptingObjectPtr skin, bool forceRectOnLayout) override;
    Rectf GetWindowRect(GUIState& state, int32_t windowID) override;
    void MoveWindow(GUIState& state, int32_t windowID, const Rectf& rect) override;

    // Every active behaviour with an OnGUI method, in the order added.
    ListNode<MonoBehaviour>& GetGUIBehaviours() { return m_GUIBehaviours; }

private:
    ListNode<MonoBehaviour> m_GUIBehaviours;
};
