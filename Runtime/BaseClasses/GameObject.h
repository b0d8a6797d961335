#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/ConstantString.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/Utilities/DynamicArray.h"

class AwakeQueue;
class EngineMessage;
class ObjectReferenceCollector;
struct MessageData;
struct ScriptingClass;
namespace core
{
class string;
}

// One entry of a game object's component list: the component and the runtime type index of its
// class, kept beside the pointer so that dispatch and type queries need not touch the component.
struct ComponentPair
{
    static constexpr uint32_t kEmptyTypeIndex = 0x80000000u;

    uint32_t typeIndex;
    Vuruz::Component* component;

    static ComponentPair FromComponent(Vuruz::Component* component);
    Vuruz::Component* GetComponentPtr() const { return component; }
    uint32_t GetTypeIndex() const { return typeIndex; }
};

// The scene node that owns components: an ordered component list with the Transform at index 0,
// a layer, a tag, a name and its own active flag. Main thread only.
class GameObject : public EditorExtension
{
public:
    typedef dynamic_array<ComponentPair> Container;

    // Activation-state bits. The first four mark a pass in progress.
    enum ActivationState : uint32_t
    {
        kActivatingChildren = 1,
        kActivatingComponents = 2,
        kDeactivatingChildren = 4,
        kDeactivatingComponents = 8,
        kBeingDestroyed = 16,
        kActivationPassMask = 15,
    };
    static constexpr uint8_t kActiveCacheUnknown = 255;
    static constexpr uint32_t kLayerCount = 32;

    GameObject(MemLabelId label, ObjectCreationMode mode);
    ~GameObject() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // After a load the stored flags may differ from what was cached: recompute on first use.
    void ForgetCachedActiveState() { m_ActiveCache = kActiveCacheUnknown; }
    void CheckConsistency() override;
    void ResetFields() override;
    const Vuruz::Type* GetType() const override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    void SetHideFlags(int32_t flags) override;
    // Class version 6: "m_Component", "m_Layer", "m_Name", "m_Tag", "m_IsActive".
    DECLARE_OBJECT_TRANSFER()

    static const Vuruz::Type* GetStaticType();
    // Class initialise and clean-up: create and free the active game-object lists.
    static void InitializeClass();
    static void CleanupClass();

    // --- Activation ---
    bool IsActive() const;
    bool IsSelfActive() const { return m_IsActive != 0; }
    void SetActive(bool active, DeactivateOperation operation = kDeactivateMadeInactive);
    void Activate(DeactivateOperation operation);
    void RefreshActivation();
    bool IsActivating() const { return (m_ActivationState & kActivationPassMask) != 0; }
    bool IsDestroying() const { return (m_ActivationState & kBeingDestroyed) != 0; }
    void SetIsDestroying() { m_ActivationState |= kBeingDestroyed; }
    uint32_t GetActivationState() const { return m_ActivationState; }

    // --- Components ---
    Vuruz::Component* QueryComponentByType(const Vuruz::Type* type) const;
    Vuruz::Component* FindComponentOfExactType(const Vuruz::Type* type) const;
    template <typename T> T* QueryComponent() const
    {
        return static_cast<T*>(QueryComponentByType(T::GetStaticType()));
    }
    int32_t GetComponentIndex(const Vuruz::Component* component) const;
    Vuruz::Component& GetComponentAtIndex(size_t index) const { return *m_Component[index].component; }
    uint32_t GetComponentTypeIndexAtIndex(size_t index) const { return m_Component[index].typeIndex; }
    size_t GetComponentCount() const { return m_Component.size(); }
    const Container& GetComponentContainer() const { return m_Component; }
    // The Transform-derived component at index 0 of a consistent game object, else null.
    Vuruz::Component* GetTransformPtr() const;

    void AddComponentAtEnd(Vuruz::Component& component);
    void AddComponentAtFront(Vuruz::Component& component);
    // The pair and the back reference only: no awake, no mask update.
    void AppendComponentPair(Vuruz::Component& component);
    void FinishAddingComponent(Vuruz::Component& component);
    void RemoveComponentAtIndex(size_t index);
    void ReplaceTransform(Vuruz::Component& newTransform);
    void GetComponentsInChildrenOrSelf(bool includeInactive, const Vuruz::Type* type,
                                       dynamic_array<Vuruz::Component*>& result) const;
    // Creates, places and wakes one component; of the add rules only the one-Transform rule is
    // checked. Defined with the rules, in Runtime/Misc/GameObjectUtility.cpp.
    static Vuruz::Component* AddComponentInternal(GameObject& gameObject, const Vuruz::Type* type,
                                                  ScriptingClass* scriptClass, Object* script, core::string* error);

    // --- Messages ---
    void SendMessageAny(const EngineMessage& message, const MessageData& data);
    bool WillHandleMessage(const EngineMessage& message);
    void UpdateMessageMask();
    uint32_t GetMessageMask() const { return m_MessageMask; }

    // --- Layer, tag, lists ---
    uint32_t GetLayer() const { return m_Layer; }
    void SetLayer(uint32_t layer);
    uint16_t GetTag() const { return m_Tag; }
    // The raw tag index; tag names and their checks belong to the tag manager.
    void SetTagInternal(uint16_t tag) { m_Tag = tag; }
    void UpdateActiveListMembership();
    bool IsInActiveList() const { return m_ActiveListNode.IsInList(); }

    void CopyBasicProperties(GameObject& target) const;
    bool IsMarkedForStaticBatching() const { return false; }
    void ReportReferences(ObjectReferenceCollector& collector) const;

private:
    // A send in progress on this game object; the destructor marks every open one, so that a
    // handler that destroys the game object stops the walk even without a managed wrapper.
    struct SendGuard
    {
        SendGuard* previous;
        bool destroyed;
    };

    void ActivateRecursive(DeactivateOperation operation, AwakeQueue& queue);
    template <class TransferFunction> void TransferComponents(TransferFunction& transfer);
    bool RepairTransforms();
    void MoveComponentToFront(size_t index);

    Container m_Component;
    uint32_t m_Layer;
    uint16_t m_Tag;
    uint8_t m_IsActive;
    mutable uint8_t m_ActiveCache;
    uint32_t m_ActivationState;
    uint32_t m_MessageMask;
    ConstantString m_Name;
    ListNode<GameObject> m_ActiveListNode;
    SendGuard* m_SendGuards;
};

// The two lists of game objects that are active in the hierarchy, split by whether they carry a
// tag; appended at the end. Exists between the GameObject class's initialise and clean-up.
struct ActiveGameObjectLists
{
    ActiveGameObjectLists();
    ListNode<GameObject> tagged;
    ListNode<GameObject> untagged;
};
ActiveGameObjectLists* GetActiveGameObjectLists();

// The scene holding the root of the game object's hierarchy; else the active scene; else -1.
int32_t GetRootSceneHandle(const GameObject& gameObject);
// The game object's component derived from the type, else the nearest parent's.
Vuruz::Component* GetComponentInParent(const GameObject& gameObject, const Vuruz::Type* type);
// A component's game object's Transform, a game object's own; else null.
Vuruz::Component* GetTransformOfObject(Object* object);
void FindGameObjectsWithTag(uint16_t tag, dynamic_array<GameObject*>& result);
// The first enabled camera component among the game objects tagged "MainCamera" (tag 5).
Vuruz::Component* FindMainCamera();
// Every live game object that is active in the hierarchy when its turn comes.
void SendMessageToAllGameObjects(const EngineMessage& message, const MessageData& data);
