#pragma once
#include <cstdint>
#include <set>
#include <vector>
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/Camera/CullingSetup.h"
#include "Runtime/Math/Vector2.h"

class ShaderPassContext;

// The abstract base of the legacy screen-space GUI elements that a camera's GUILayer draws and hit
// tests. No concrete element exists in this build; elements enter the registry while added.
class GUIElement : public Behaviour
{
public:
    GUIElement(MemLabelId label, ObjectCreationMode mode);
    ~GUIElement() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();

    void AddToManager() override;
    void RemoveFromManager() override;

    // The element's rectangle in pixels for a camera's pixel rectangle.
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;
    virtual void RenderGUIElement(const Rectf& cameraRect, ShaderPassContext& context) = 0;

    // The point lies in the screen rectangle (left and bottom edges inclusive).
    static bool HitTest(GUIElement& element, const Vector2f& point, const Rectf& cameraRect);
};

// Every added GUI element by instance ID, in ID order; additions and removals wait as pending
// changes until the next use applies them. One per process; main thread.
class GUIElementRegistry
{
public:
    void Add(int32_t instanceID) { m_Pending.push_back(PendingChange{true, instanceID}); }
    void Remove(int32_t instanceID) { m_Pending.push_back(PendingChange{false, instanceID}); }
    void ApplyPendingChanges();
    const std::set<int32_t>& GetElements() const { return m_Elements; }
    bool HasPendingChanges() const { return !m_Pending.empty(); }

private:
    struct PendingChange
    {
        bool add;
        int32_t instanceID;
    };
    std::set<int32_t> m_Elements;
    std::vector<PendingChange> m_Pending;
};

void CreateGUIElementRegistry();
void DestroyGUIElementRegistry();
// Null before start-up and after shutdown.
GUIElementRegistry* GetGUIElementRegistry();
