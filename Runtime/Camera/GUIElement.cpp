/*
 * Keeps the process-wide set of added GUI elements and tests points against an element's
 * rectangle. Elements queue their own instance ID when added or removed, and ApplyPendingChanges
 * later moves the queue into the set.
 */
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
GUIElementRegistry* s_Registry = nullptr;

const StaticInitRegistration s_RegistryLifetime([](void*) { CreateGUIElementRegistry(); },
                                                [](void*) { DestroyGUIElementRegistry(); });
} // namespace

void CreateGUIElementRegistry()
{
    // A second call keeps the existing registry and its contents.
    if (s_Registry == nullptr)
        s_Registry = VZ_NEW(GUIElementRegistry, kMemManager)();
}

void DestroyGUIElementRegistry()
{
    VZ_DELETE(s_Registry, kMemManager);
    s_Registry = nullptr;
}

GUIElementRegistry* GetGUIElementRegistry()
{
    return s_Registry;
}

void GUIElementRegistry::ApplyPendingChanges()
{
    // Replayed in call order, so the last change for an ID decides: add, remove, add leaves it in
    // the set.
    for (const PendingChange& change : m_Pending)
    {
        if (change.add)
            m_Elements.insert(change.instanceID);
        else
            m_Elements.erase(change.instanceID);
    }
    m_Pending.clear();
}

GUIElement::GUIElement(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}

GUIElement::~GUIElement() = default;

const Vuruz::Type* GUIElement::GetType() const
{
    return &TypeRecords::GUIElement;
}

const Vuruz::Type* GUIElement::GetStaticType()
{
    return &TypeRecords::GUIElement;
}

void GUIElement::AddToManager()
{
    if (s_Registry != nullptr)
        s_Registry->Add(GetInstanceID());
}

void GUIElement::RemoveFromManager()
{
    // An element may be removed while no registry exists; then there is nothing to update.
    if (s_Registry != nullptr)
        s_Registry->Remove(GetInstanceID());
}

bool GUIElement::HitTest(GUIElement& element, const Vector2f& point, const Rectf& cameraRect)
{
    const Rectf r = element.GetScreenRect(cameraRect);
    // Right and top edges are excluded, so adjoining rectangles never both hit: x = 10 and width 5
    // accept 10 but not 15.
    return r.x <= point.x && point.x < r.x + r.width && r.y <= point.y && point.y < r.y + r.height;
}
