/*
 * Implements a game object as an ordered list of type index and component pairs, together with
 * state derived from it: a cached active state, a message mask and a place in one of two active
 * lists. Activation walks child objects before the object's own components and wakes components
 * only after the whole walk. Messages run through the list by type index and survive the
 * destruction of their receiver. CheckConsistency repairs loaded lists and brings a transform to
 * index 0, where GetTransformPtr expects it. The transfer code at the end defines the stored form
 * and reads older layouts.
 */
#include "Runtime/BaseClasses/GameObject.h"
#include <type_traits>
#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ComponentListChanges.h"
#include "Runtime/BaseClasses/DisallowedCallbacks.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/ObjectReferenceCollector.h"
#include "Runtime/BaseClasses/TransformHierarchyHooks.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/Format.h"

using Vuruz::Component;

namespace
{
constexpr uint16_t kMainCameraTag = 5;
// Given to a component that another game object claims, so that it is neither saved nor shown.
constexpr int32_t kForeignComponentHideFlags = 61;

// Exists only between InitializeClass and CleanupClass. Code that uses the lists tests for null,
// so game objects can be created and destroyed outside that span.
ActiveGameObjectLists* s_ActiveLists = nullptr;

// Initialising this constant registers the class hooks during static initialisation. The cast to
// void in the constructor merely counts as a use of it.
const bool s_GameObjectHooksSet =
    SetNativeClassHooks(TypeRecords::GameObject,
                        NativeClassHooks{&NativeObjectFactory<GameObject>, static_cast<int32_t>(sizeof(GameObject)),
                                         &GameObject::InitializeClass, nullptr, &GameObject::CleanupClass});

bool IsTransform(const Component* component)
{
    return component != nullptr && component->IsDerivedFrom(&TypeRecords::Transform);
}

// Without an installed hook nothing is merged, and RepairTransforms then simply removes the
// surplus transform.
void MergeTransform(Component& source, Component& target, bool copyValues)
{
    const TransformHierarchyHooks& hooks = GetTransformHierarchyHooks();
    if (hooks.mergeTransform != nullptr)
        hooks.mergeTransform(&source, &target, copyValues);
}

const char* GetClassNameOfTypeIndex(uint32_t typeIndex)
{
    const Vuruz::Type* type = Vuruz::Type::GetTypeByRuntimeTypeIndex(typeIndex);
    return type != nullptr ? type->GetName() : "null";
}

// The wrapper's pointer back to its native object is cleared when the native object goes away.
bool WrapperLostNativeObject(ScriptingObjectPtr wrapper)
{
    return *reinterpret_cast<void* const*>(reinterpret_cast<const char*>(wrapper) + kManagedCachedPtrOffset) == nullptr;
}

// Takes the first node out until only the head is left. The next node is read from the head each
// time, because a removed node no longer leads to the rest of the list.
void UnlinkAll(ListNode<GameObject>& head)
{
    while (!head.IsEmptyList())
        head.GetNext()->RemoveFromList();
}
} // namespace

// --- ComponentPair, lists -----------------------------------------------------------------------------

ComponentPair ComponentPair::FromComponent(Component* component)
{
    // The type index is stored beside the pointer, so type tests on the list need not touch the
    // component. A null component gets the empty marker instead of an index.
    ComponentPair pair = {component != nullptr ? component->GetRuntimeTypeIndex() : kEmptyTypeIndex, component};
    return pair;
}

ActiveGameObjectLists::ActiveGameObjectLists()
{
    tagged.InitializeAsHead();
    untagged.InitializeAsHead();
}

ActiveGameObjectLists* GetActiveGameObjectLists()
{
    return s_ActiveLists;
}

void GameObject::InitializeClass()
{
    if (s_ActiveLists == nullptr)
        s_ActiveLists = VZ_NEW(ActiveGameObjectLists, kMemBaseObject)();
}

void GameObject::CleanupClass()
{
    if (s_ActiveLists == nullptr)
        return;
    // Game objects that outlive the lists must not keep links into freed heads.
    UnlinkAll(s_ActiveLists->tagged);
    UnlinkAll(s_ActiveLists->untagged);
    VZ_DELETE(s_ActiveLists, kMemBaseObject);
    s_ActiveLists = nullptr;
}

// --- Life cycle ---------------------------------------------------------------------------------------

GameObject::GameObject(MemLabelId label, ObjectCreationMode)
    : EditorExtension(label), m_Component(label), m_Layer(0), m_Tag(0), m_IsActive(0),
      m_ActiveCache(kActiveCacheUnknown), m_ActivationState(0), m_MessageMask(0), m_ActiveListNode(this),
      m_SendGuards(nullptr)
{
    (void)s_GameObjectHooksSet;
}

GameObject::~GameObject()
{
    // The guards live on the stack of SendMessageAny calls that are still running on this object.
    // Nested sends form a chain, and every guard in it must be marked, because each of those calls
    // will check its own guard when control returns to it.
    for (SendGuard* guard = m_SendGuards; guard != nullptr; guard = guard->previous)
        guard->destroyed = true;
    // The active-list node unlinks itself, so a game object deleted while active leaves no
    // dangling entry behind.
}

void GameObject::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // Mode 3 comes with changed data (an undo or a re-read): the cached state may be stale.
    if (mode == 3)
        m_ActiveCache = kActiveCacheUnknown;
    // Both updates come after the cache reset: the list update asks IsActive, which would
    // otherwise answer from the stale value.
    UpdateMessageMask();
    UpdateActiveListMembership();
}

void GameObject::ResetFields()
{
    m_Layer = 0;
    m_Tag = 0;
}

const Vuruz::Type* GameObject::GetType() const
{
    return &TypeRecords::GameObject;
}

const Vuruz::Type* GameObject::GetStaticType()
{
    return &TypeRecords::GameObject;
}

const char* GameObject::GetName() const
{
    return m_Name.c_str();
}

void GameObject::SetName(const char* name)
{
    m_Name.AssignText(name, GetMemoryLabel());
}

void GameObject::SetHideFlags(int32_t flags)
{
    Object::SetHideFlags(flags & static_cast<int32_t>(kHideFlagsMask));
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (m_Component[i].component != nullptr)
            m_Component[i].component->SetHideFlags(flags);
}

// --- Activation ---------------------------------------------------------------------------------------

bool GameObject::IsActive() const
{
    // An object is active when its own flag is set, it is not persistent, and its parent is active
    // in turn. The answer is cached at each level the recursion visits, so a change of flag or
    // parent shows only after the cache is reset, as ActivateRecursive does.
    if (m_ActiveCache != kActiveCacheUnknown)
        return m_ActiveCache != 0;
    bool active = false;
    if (m_IsActive != 0 && !IsPersistent())
    {
        // The recursion ends with true at a root, and also at a parent transform that has no game
        // object. A child whose own flag is 1 under a parent whose flag is 0 caches 0.
        Component* parent = GetHierarchyParent(QueryComponentByType(&TypeRecords::Transform));
        GameObject* parentObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
        active = parentObject != nullptr ? parentObject->IsActive() : true;
    }
    m_ActiveCache = active ? 1 : 0;
    return active;
}

// Sets the object's own flag and runs an activation pass if the effective state may change. The
// IsActive call at the start of either branch also fills the cache with the old state, which
// ActivateRecursive needs to tell whether anything changed. Switching on an object under an
// inactive parent stores the flag, but the pass finds 0 before and 0 after and wakes none of its
// components.
void GameObject::SetActive(bool active, DeactivateOperation operation)
{
    if (active)
    {
        if (IsActive())
            return;
        if (IsDestroying())
        {
            ErrorStringObject("GameObjects can not be made active when they are being destroyed.", GetInstanceID());
            return;
        }
        m_IsActive = 1;
        Activate(kDeactivateMadeInactive);
        return;
    }
    // Must be read before the flag is cleared. If the object was already inactive, through itself
    // or an ancestor, clearing the flag cannot change the state of anything below it, so no pass
    // is run.
    const bool wasActive = IsActive();
    m_IsActive = 0;
    if (wasActive)
        Activate(operation);
}

// Waking waits until the whole tree has been walked, so a component that wakes sees settled active
// states in its parents and children. Because children are walked first, their components are also
// queued, and so woken, before those of the parent.
void GameObject::Activate(DeactivateOperation operation)
{
    AwakeQueue queue(kMemTempAlloc);
    ActivateRecursive(operation, queue);
    queue.AwakeAllInAddOrder(kAwakeFromLoadActivation);
}

// An unknown cache means that there is no earlier state to bring up to date; the next IsActive
// call works it out afresh.
void GameObject::RefreshActivation()
{
    if (m_ActiveCache != kActiveCacheUnknown)
        Activate(kDeactivateMadeInactive);
}

// Recomputes the active state of this object and everything below it, deactivating components on
// the spot and queueing those to be woken. The caller has to run the queue afterwards, as Activate
// does.
void GameObject::ActivateRecursive(DeactivateOperation operation, AwakeQueue& queue)
{
    // Refuses a second pass over an object whose pass is still running, for example one started
    // from a component's Deactivate.
    if (IsActivating())
    {
        ErrorStringObject("GameObject is already being activated or deactivated.", GetInstanceID());
        return;
    }
    const uint8_t oldCache = m_ActiveCache;
    m_ActiveCache = kActiveCacheUnknown;
    // This stores the new state in the cache before the children are visited, and they compute
    // theirs from it. An old state of 1 and a new one of 0 is a change; an unknown old state
    // counts as a change as well, so components are then handled in either direction.
    const bool active = IsActive();
    const bool changed = oldCache == kActiveCacheUnknown || (oldCache != 0) != active;

    // The pass bits replace each other; the being-destroyed mark must survive the pass that
    // destruction itself runs.
    const uint32_t keep = m_ActivationState & kBeingDestroyed;
    m_ActivationState = keep | (active ? kActivatingChildren : kDeactivatingChildren);

    Component* transform = QueryComponentByType(&TypeRecords::Transform);
    // Children are visited even if this object's own state stayed the same, since each of them
    // decides about its own change.
    for (size_t i = 0; i < GetHierarchyChildCount(transform); ++i)
    {
        GameObject* child = GetHierarchyChildGameObject(transform, i);
        if (child != nullptr)
            child->ActivateRecursive(operation, queue);
    }

    if (changed)
    {
        m_ActivationState = keep | (active ? kActivatingComponents : kDeactivatingComponents);
        // Deactivate may remove components: re-read the length each step.
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            Component* component = m_Component[i].component;
            if (component == nullptr)
                continue;
            if (active)
            {
                // The owner is set again before queueing, so the component can reach its game
                // object when it wakes.
                component->SetGameObjectInternal(this);
                queue.Add(*component);
            }
            else
            {
                component->Deactivate(operation);
            }
        }
        if (active)
            UpdateActiveListMembership();
        else
            m_ActiveListNode.RemoveFromList();
    }
    // Ends the pass by dropping its bits, which would otherwise block the next one, while keeping
    // the being-destroyed mark.
    m_ActivationState = keep;
}

// --- Component list -----------------------------------------------------------------------------------

Component* GameObject::QueryComponentByType(const Vuruz::Type* type) const
{
    // The first match in list order wins, and derived classes match too: a query for Transform
    // also finds a RectTransform. Use FindComponentOfExactType where a derived class must not
    // answer.
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Vuruz::Type::IsDerivedFrom(m_Component[i].typeIndex, type))
            return m_Component[i].component;
    return nullptr;
}

Component* GameObject::FindComponentOfExactType(const Vuruz::Type* type) const
{
    const RuntimeTypeIndex index = type->GetRuntimeTypeIndex();
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (m_Component[i].typeIndex == index)
            return m_Component[i].component;
    return nullptr;
}

int32_t GameObject::GetComponentIndex(const Component* component) const
{
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (m_Component[i].component == component)
            return static_cast<int32_t>(i);
    return -1;
}

// Looks only at index 0, unlike QueryComponentByType, which searches the whole list. It gives null
// for a list that holds a transform further back, a state that RepairTransforms corrects.
Component* GameObject::GetTransformPtr() const
{
    if (m_Component.empty() || !Vuruz::Type::IsDerivedFrom(m_Component[0].typeIndex, &TypeRecords::Transform))
        return nullptr;
    return m_Component[0].component;
}

void GameObject::AddComponentAtEnd(Component& component)
{
    NoteComponentListChange();
    m_Component.push_back(ComponentPair::FromComponent(&component));
    FinishAddingComponent(component);
}

void GameObject::AddComponentAtFront(Component& component)
{
    NoteComponentListChange();
    m_Component.insert(m_Component.begin(), ComponentPair::FromComponent(&component));
    FinishAddingComponent(component);
}

// Adds the entry and sets the owner, but leaves out the hide flags, the message mask and the
// awakening that FinishAddingComponent provides. A caller that needs those must see to them
// itself.
void GameObject::AppendComponentPair(Component& component)
{
    NoteComponentListChange();
    m_Component.push_back(ComponentPair::FromComponent(&component));
    component.SetGameObjectInternal(this);
}

// Expects the component to be in the list already, or the mask would miss it. The owner, the hide
// flags and the mask are set before the awakening, so that the component wakes as a full member of
// its game object. Its wake mode follows the object's effective state, not just its own flag.
void GameObject::FinishAddingComponent(Component& component)
{
    component.SetGameObjectInternal(this);
    component.SetHideFlags(GetHideFlags());
    UpdateMessageMask();
    component.AwakeFromLoad(IsActive() ? kAwakeFromLoadActivation : kAwakeFromLoadInactive);
}

// The index must be within the list. The component is detached but not deleted, so the caller
// still decides its fate. The entry is gone before the message is sent: the remaining components
// are told about the removal, while the removed one is no longer a receiver and is only passed as
// data.
void GameObject::RemoveComponentAtIndex(size_t index)
{
    NoteComponentListChange();
    Component* component = m_Component[index].component;
    m_Component.erase(m_Component.begin() + index);
    if (component != nullptr)
    {
        component->SetGameObjectInternal(nullptr);
        MessageData data = MessageData::FromPointer(&TypeRecords::Component, component);
        SendMessageAny(EngineMessages::OnDidRemoveComponent, data);
    }
    UpdateMessageMask();
}

void GameObject::MoveComponentToFront(size_t index)
{
    NoteComponentListChange();
    // A copy, because erasing shifts the entries under a reference. The others keep their order:
    // index 1 of A, T, B gives T, A, B.
    const ComponentPair pair = m_Component[index];
    m_Component.erase(m_Component.begin() + index);
    m_Component.insert(m_Component.begin(), pair);
}

// Swaps the transform at index 0 in place, so the other components keep their indices. It refuses
// to work without a transform there, with the same transform, or with a component that is not a
// transform.
void GameObject::ReplaceTransform(Component& newTransform)
{
    Component* oldTransform = GetTransformPtr();
    if (oldTransform == nullptr || oldTransform == &newTransform || !IsTransform(&newTransform))
    {
        AssertString("ReplaceTransform needs a Transform at index 0 and a different Transform to put there");
        return;
    }
    // The old transform is handed to the hook while it still belongs to this game object and sits
    // in the list. The second hook runs last, when the new transform is in place and awake and the
    // old one has been deleted.
    const TransformHierarchyHooks& hooks = GetTransformHierarchyHooks();
    if (hooks.replaceTransform != nullptr)
        hooks.replaceTransform(oldTransform, &newTransform);
    m_Component[0] = ComponentPair::FromComponent(&newTransform);
    NoteComponentListChange();
    // Detached before it is deleted, so that the old transform no longer names this game object as
    // its owner while it is being destroyed.
    oldTransform->SetGameObjectInternal(nullptr);
    FinishAddingComponent(newTransform);
    DeleteObject(oldTransform);
    if (hooks.didReplaceTransform != nullptr)
        hooks.didReplaceTransform(&newTransform);
}

// Appends matches depth first, an object's own components before those of its children, and does
// not clear the result. An inactive object is still descended into; its children are inactive as
// well, so without includeInactive they add nothing.
void GameObject::GetComponentsInChildrenOrSelf(bool includeInactive, const Vuruz::Type* type,
                                               dynamic_array<Component*>& result) const
{
    if (includeInactive || IsActive())
    {
        for (size_t i = 0; i < m_Component.size(); ++i)
            if (Vuruz::Type::IsDerivedFrom(m_Component[i].typeIndex, type))
                result.push_back(m_Component[i].component);
    }
    Component* transform = QueryComponentByType(&TypeRecords::Transform);
    for (size_t i = 0; i < GetHierarchyChildCount(transform); ++i)
    {
        GameObject* child = GetHierarchyChildGameObject(transform, i);
        if (child != nullptr)
            child->GetComponentsInChildrenOrSelf(includeInactive, type, result);
    }
}

// --- Messages -----------------------------------------------------------------------------------------

void GameObject::SendMessageAny(const EngineMessage& message, const MessageData& data)
{
    // Only a warning: the message is still delivered.
    if ((GetDisallowedCallbacks() & kWarnOnSendMessage) != 0)
        WarningStringObject("SendMessage cannot be called during Awake, CheckConsistency, or OnValidate",
                            GetInstanceID());

    // Fetched before the loop, because a handler may destroy this object and its members could not
    // be read afterwards.
    const ScriptingObjectPtr wrapper = HasCachedScriptingObject() ? GetCachedScriptingObject() : nullptr;
    const MessageHandler& handler = GetMessageHandler();
    const int32_t messageID = message.GetMessageID();

    // Puts a guard for this call on top of those of outer sends on the same object. The destructor
    // marks it, which is how the loop learns, without touching a member, that the object is gone.
    SendGuard guard = {m_SendGuards, false};
    m_SendGuards = &guard;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        // Copied, since a handler may change the list and move or free the entry. The size is read
        // again at each step for the same reason.
        const ComponentPair pair = m_Component[i];
        if (!handler.HasMessageCallback(pair.typeIndex, messageID))
            continue;
        handler.HandleMessage(pair.typeIndex, pair.component, messageID, data);
        if (guard.destroyed)
            return; // this game object is gone: not even the guard list may be touched
        // The object's memory still exists here, but its script wrapper has been cut loose, so
        // delivery stops. Unlike the return above, this path still has to take the guard off the
        // chain, or m_SendGuards would point into a finished stack frame.
        if (wrapper != nullptr && WrapperLostNativeObject(wrapper))
            break;
    }
    m_SendGuards = guard.previous;
}

// Asks without sending. The class must have a callback for the message, and then the component
// itself must agree; the first one that does settles the answer.
bool GameObject::WillHandleMessage(const EngineMessage& message)
{
    const MessageHandler& handler = GetMessageHandler();
    const int32_t messageID = message.GetMessageID();
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const ComponentPair& pair = m_Component[i];
        if (handler.HasMessageCallback(pair.typeIndex, messageID) &&
            handler.WillHandleMessage(pair.typeIndex, pair.component, message))
            return true;
    }
    return false;
}

// Combines the masks of all components with OR: masks 1 and 4 give 5. Call it after each change to
// the list or to a component's own mask. An object being destroyed gets 0, and its components are
// not told.
void GameObject::UpdateMessageMask()
{
    if (IsDestroying())
    {
        m_MessageMask = 0;
        return;
    }
    uint32_t mask = 0;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (m_Component[i].component != nullptr)
            mask |= m_Component[i].component->GetMessageMask();
    if (mask == m_MessageMask)
        return;
    // Stored before the components are notified, so a callback that reads the mask from the game
    // object sees the new value.
    m_MessageMask = mask;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (m_Component[i].component != nullptr)
            m_Component[i].component->OnMessageMaskChanged(mask);
}

// --- Layer, tag and lists -----------------------------------------------------------------------------

void GameObject::SetLayer(uint32_t layer)
{
    // The value is unsigned, so a negative number passed by a caller arrives as a huge one and is
    // refused here too. The old layer then stays and no message is sent.
    if (layer >= kLayerCount)
    {
        ErrorString("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    m_Layer = layer;
    MessageData data;
    SendMessageAny(EngineMessages::OnLayersChanged, data);
}

void GameObject::UpdateActiveListMembership()
{
    // Always leaves the old list first, so repeated calls do not enter the object twice, and an
    // object whose tag changed between zero and nonzero moves to the other list.
    m_ActiveListNode.RemoveFromList();
    if (s_ActiveLists == nullptr || !IsActive())
        return;
    ListNode<GameObject>& head = m_Tag != 0 ? s_ActiveLists->tagged : s_ActiveLists->untagged;
    // Before the head means at the end of the ring, so the lists keep the order in which objects
    // entered.
    ListNode<GameObject>::InsertBefore(head, m_ActiveListNode);
}

// Copies the plain settings but no components. The target's cache is reset because its active flag
// may have changed; its list membership and message mask are not updated here.
void GameObject::CopyBasicProperties(GameObject& target) const
{
    target.m_Layer = m_Layer;
    target.m_Tag = m_Tag;
    target.m_IsActive = m_IsActive;
    target.m_Name.AssignText(m_Name.c_str(), target.GetMemoryLabel());
    target.m_ActiveCache = kActiveCacheUnknown;
}

void GameObject::ReportReferences(ObjectReferenceCollector& collector) const
{
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (m_Component[i].component != nullptr)
            collector.ReportReference(m_Component[i].component->GetInstanceID());
}

// --- Load-time repairs --------------------------------------------------------------------------------

void GameObject::CheckConsistency()
{
    // The repairs build on one another: first duplicates, then entries that cannot be loaded, then
    // type indices, then owners, and the transforms last, when only usable components are left.
    NoteComponentListChange();
    const int32_t instanceID = GetInstanceID();

    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        // A null component counts as ID 0, so several null entries shrink to one here, and the
        // next loop removes that one. IDs 10, 0, 10, 0 become 10, 0 and then 10, provided that 10
        // can be loaded.
        const int32_t id = m_Component[i].component != nullptr ? m_Component[i].component->GetInstanceID() : 0;
        for (size_t j = i + 1; j < m_Component.size();)
        {
            const int32_t otherID = m_Component[j].component != nullptr ? m_Component[j].component->GetInstanceID() : 0;
            if (otherID != id)
            {
                ++j;
                continue;
            }
            const core::string message =
                FormatString("Object %s (named '%s') has multiple entries of the same %s component. Removing it!",
                             GetType()->GetName(), GetName(), GetClassNameOfTypeIndex(m_Component[i].typeIndex));
            ErrorStringObject(message.c_str(), instanceID);
            m_Component.erase(m_Component.begin() + j);
        }
    }

    for (size_t i = 0; i < m_Component.size();)
    {
        const int32_t id = m_Component[i].component != nullptr ? m_Component[i].component->GetInstanceID() : 0;
        if (id != 0 && IsInstanceIDLoadedOrLoadable(id))
        {
            ++i;
            continue;
        }
        ErrorStringObject("Component could not be loaded when loading game object. Cleaning up!", instanceID);
        m_Component.erase(m_Component.begin() + i);
    }

    // Takes each type index from the live component, since queries on the list trust the stored
    // index and never ask the component.
    for (size_t i = 0; i < m_Component.size(); ++i)
        m_Component[i] = ComponentPair::FromComponent(m_Component[i].component);

    for (size_t i = 0; i < m_Component.size();)
    {
        Component* component = m_Component[i].component;
        if (component != nullptr && component->GetGameObjectPtr() == this)
        {
            ++i;
            continue;
        }
        // A component without an owner is adopted. One that names another game object is hidden
        // and dropped from this list, but neither deleted nor taken from its owner.
        if (component != nullptr && component->GetGameObjectPtr() == nullptr)
        {
            component->SetGameObjectInternal(this);
            const core::string message = FormatString("Component (%s) has a broken GameObject reference. Fixing!",
                                                      component->GetType()->GetName());
            ErrorStringObject(message.c_str(), instanceID);
            ++i;
            continue;
        }
        const char* className =
            component != nullptr ? component->GetType()->GetName() : GetClassNameOfTypeIndex(m_Component[i].typeIndex);
        if (component != nullptr)
            component->SetHideFlags(kForeignComponentHideFlags);
        const core::string message = FormatString("Failed to load component (%s)! Removing it!", className);
        ErrorStringObject(message.c_str(), instanceID);
        m_Component.erase(m_Component.begin() + i);
    }

    // Counted before the repair, which may merge the surplus transforms away, so that the report
    // below still knows there were several.
    size_t transformCount = 0;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (IsTransform(m_Component[i].component))
            ++transformCount;

    RepairTransforms();

    if (transformCount > 1)
        ErrorStringObject(IsPersistent() ? "Prefab has multiple Transform components! Removing them automatically "
                                           "would not be safe."
                                         : "GameObject has multiple Transform components! Merged into single one.",
                          instanceID);
}

// Reduces the transforms to one and moves it to index 0. Returns false, leaving the list unsorted,
// when a persistent object has more than one or when no transform could be created.
bool GameObject::RepairTransforms()
{
    NoteComponentListChange();
    Component* kept = nullptr;
    size_t keptIndex = 0;
    bool mergedDifferentClasses = false;
    for (size_t i = 0; i < m_Component.size();)
    {
        Component* transform = m_Component[i].component;
        if (!IsTransform(transform))
        {
            ++i;
            continue;
        }
        if (kept == nullptr)
        {
            kept = transform;
            keptIndex = i++;
            continue;
        }
        // Merging would change what a prefab's instances refer to.
        if (IsPersistent())
            return false;
        // Values are copied in at most one merge, the first between different classes. Transforms
        // of the same class, and all that follow that first merge, are merged without their
        // values.
        if (transform->GetType() == kept->GetType() || mergedDifferentClasses)
        {
            MergeTransform(*transform, *kept, false);
            RemoveComponentAtIndex(i);
            continue;
        }
        mergedDifferentClasses = true;
        if (kept->IsDerivedFrom(&TypeRecords::RectTransform))
        {
            MergeTransform(*transform, *kept, true);
            RemoveComponentAtIndex(i);
            continue;
        }
        // Keep the more specific RectTransform: the plain Transform is merged into it.
        MergeTransform(*kept, *transform, true);
        // Traced for Transform, X, RectTransform: at i = 2 the plain one at index 0 is removed,
        // leaving X, RectTransform. The kept index becomes 1, the loop ends, and the final move
        // gives RectTransform, X.
        RemoveComponentAtIndex(keptIndex);
        kept = transform;
        keptIndex = i - 1; // the removal moved it down, and i now names the next entry
    }

    if (kept == nullptr)
    {
        ErrorStringObject("Transform component could not be found on game object. Adding one!", GetInstanceID());
        Object* created =
            Produce(&TypeRecords::Transform, &TypeRecords::Transform, 0, GetMemoryLabel(), kCreateObjectDefault);
        if (created == nullptr)
            return false;
        // Added through the normal path, so the new transform gets its owner, its hide flags and
        // its awakening. It lands behind the existing components and is moved to the front below.
        kept = static_cast<Component*>(created);
        AddComponentAtEnd(*kept);
        keptIndex = static_cast<size_t>(GetComponentIndex(kept));
    }
    if (keptIndex != 0)
        MoveComponentToFront(keptIndex);
    return true;
}

// --- Free functions -----------------------------------------------------------------------------------

int32_t GetRootSceneHandle(const GameObject& gameObject)
{
    // Prefers the scene of the object's own transform. A missing transform, a missing hook or a
    // handle of -1 falls back to the active scene, and -1 remains if there is no hook for that
    // either.
    const TransformHierarchyHooks& hooks = GetTransformHierarchyHooks();
    Component* transform = gameObject.QueryComponentByType(&TypeRecords::Transform);
    if (transform != nullptr && hooks.getRootSceneHandle != nullptr)
    {
        const int32_t handle = hooks.getRootSceneHandle(transform);
        if (handle != -1)
            return handle;
    }
    return hooks.getActiveSceneHandle != nullptr ? hooks.getActiveSceneHandle() : -1;
}

// Searches the object itself and then upwards, so the nearest match wins. Inactive objects are
// searched too, and a parent transform without a game object is passed over rather than ending the
// search.
Component* GetComponentInParent(const GameObject& gameObject, const Vuruz::Type* type)
{
    Component* found = gameObject.QueryComponentByType(type);
    if (found != nullptr)
        return found;
    Component* parent = GetHierarchyParent(gameObject.QueryComponentByType(&TypeRecords::Transform));
    for (; parent != nullptr; parent = GetHierarchyParent(parent))
    {
        GameObject* parentObject = parent->GetGameObjectPtr();
        found = parentObject != nullptr ? parentObject->QueryComponentByType(type) : nullptr;
        if (found != nullptr)
            return found;
    }
    return nullptr;
}

// A component leads to its owner's transform and a game object to its own. Null, a component
// without an owner and objects of other classes give null.
Component* GetTransformOfObject(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (object->IsDerivedFrom(&TypeRecords::Component))
    {
        GameObject* gameObject = static_cast<Component*>(object)->GetGameObjectPtr();
        return gameObject != nullptr ? gameObject->QueryComponentByType(&TypeRecords::Transform) : nullptr;
    }
    if (object->IsDerivedFrom(&TypeRecords::GameObject))
        return static_cast<GameObject*>(object)->QueryComponentByType(&TypeRecords::Transform);
    return nullptr;
}

// Finds active objects only, because inactive ones are in neither list, and appends them to the
// result. Objects without a tag are kept in the other list, so tag 0 finds nothing.
void FindGameObjectsWithTag(uint16_t tag, dynamic_array<GameObject*>& result)
{
    if (s_ActiveLists == nullptr)
        return;
    ListNode<GameObject>& head = s_ActiveLists->tagged;
    for (ListNode<GameObject>* node = head.GetNext(); node != &head; node = node->GetNext())
        if (node->GetData()->GetTag() == tag)
            result.push_back(node->GetData());
}

// With several candidates, the one that entered the tagged list first wins, provided it has an
// enabled camera; the others are passed over.
Component* FindMainCamera()
{
    dynamic_array<GameObject*> candidates(kMemTempAlloc);
    FindGameObjectsWithTag(kMainCameraTag, candidates);
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        Component* camera = candidates[i]->QueryComponentByType(&TypeRecords::Camera);
        if (camera != nullptr && camera->GetEnabled())
            return camera;
    }
    return nullptr;
}

void SendMessageToAllGameObjects(const EngineMessage& message, const MessageData& data)
{
    // By ID: a handler may destroy game objects that are later in the walk.
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    FindInstanceIDsOfType(&TypeRecords::GameObject, instanceIDs, false);
    for (size_t i = 0; i < instanceIDs.size(); ++i)
    {
        Object* object = InstanceIDToObject(instanceIDs[i]);
        if (object == nullptr || !object->IsDerivedFrom(&TypeRecords::GameObject))
            continue;
        GameObject* gameObject = static_cast<GameObject*>(object);
        // Tested at its turn, not when the IDs were gathered, so an object that an earlier handler
        // switched off gets no message.
        if (gameObject->IsActive())
            gameObject->SendMessageAny(message, data);
    }
}

// --- Serialized form -----------------------------------------------------------------------------------

template <> struct SerializeTraits<ComponentPair>
{
    static const char* GetTypeString() { return "ComponentPair"; }
    // Only the reference is stored. The type index is worked out again from the component, so
    // stored data cannot bring in an index that does not match.
    template <class TransferFunction> static void Transfer(ComponentPair& pair, TransferFunction& transfer)
    {
        ResolvedPPtr<Component> reference(pair.component);
        transfer.Transfer(reference, "component");
        // A remap pass that only looks at references leaves the pointer as it was, so the type
        // index is left alone too, including an empty marker.
        bool setsType = true;
        if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
            setsType = transfer.IsWriteBack();
        // 0, not the empty marker, for a reference that did not resolve: that is what was stored.
        if (setsType)
            pair.typeIndex = pair.component != nullptr ? pair.component->GetRuntimeTypeIndex() : 0;
    }
};

namespace
{
constexpr int32_t kGameObjectVersion = 6;
// The last version whose list stored {class ID, reference} pairs.
constexpr int32_t kLastPairListVersion = 4;
// Up to this version the stored active flag of persistent game objects means nothing.
constexpr int32_t kLastVersionWithoutActiveFlag = 3;
constexpr TransferMetaFlags kComponentListMetaFlags = 0x41;

// The old list element, read only: the class ID is ignored, the component's own class counts.
struct StoredClassComponentPair
{
    int32_t classID = 0;
    Component* component = nullptr;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The class ID has to be read although it is not used, because it comes first in each
        // stored pair.
        transfer.Transfer(classID, "first");
        ResolvedPPtr<Component> reference(component);
        transfer.Transfer(reference, "second");
    }
};
} // namespace

template <class TransferFunction> void GameObject::TransferComponents(TransferFunction& transfer)
{
    // A read may replace the list; a write is counted too rather than told apart.
    NoteComponentListChange();
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        // Old data is read even by copies that skip object links: it holds nothing else to go by.
        if (transfer.IsVersionAtMost(kLastPairListVersion))
        {
            // Read into a temporary list, so that data without this field leaves the current
            // components untouched. References that did not resolve are dropped, and each type
            // index comes from the component itself.
            dynamic_array<StoredClassComponentPair> stored(kMemTempAlloc);
            transfer.Transfer(stored, "m_Component", kComponentListMetaFlags);
            if (!transfer.DidReadLastField())
                return;
            m_Component.clear();
            for (const StoredClassComponentPair& pair : stored)
                if (pair.component != nullptr)
                    m_Component.push_back(ComponentPair::FromComponent(pair.component));
            return;
        }
    }
    // The list then keeps its present entries, and the remaining fields are still transferred.
    if ((transfer.GetFlags() & kTransferSkipsObjectLinks) != 0)
        return;
    transfer.Transfer(m_Component, "m_Component", kComponentListMetaFlags);
}

// One function serves reading, writing and remapping, so the order of the calls is the stored
// order: moving a field would make existing binary data unreadable. The version is set before the
// component list, whose layout depends on it.
template <class TransferFunction> void GameObject::TransferFields(TransferFunction& transfer)
{
    EditorExtension::TransferFields(transfer);
    transfer.SetVersion(kGameObjectVersion);
    TransferComponents(transfer);
    transfer.Transfer(m_Layer, "m_Layer");
    // A remap pass is concerned with references, and the name holds none.
    if constexpr (!std::is_same<TransferFunction, PPtrRemapTransfer>::value)
    {
        // The name passes through a temporary string and is assigned back only after a read. A
        // converting read does so only if the field was present, so older data without a name
        // keeps the current one.
        core::string name(m_Name.c_str(), kMemTempAlloc);
        transfer.Transfer(name, "m_Name");
        bool readName = std::is_same<TransferFunction, BinaryStreamReadTransfer>::value;
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
            readName = transfer.DidReadLastField();
        if (readName)
            m_Name.AssignText(name.c_str(), GetMemoryLabel());
    }
    transfer.Transfer(m_Tag, "m_Tag");
    bool isActive = m_IsActive != 0;
    transfer.Transfer(isActive, "m_IsActive");
    // Every kind of transfer runs through this line; when writing, it puts back the same state as
    // 0 or 1.
    m_IsActive = isActive ? 1 : 0;
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        // A persistent object stored with version 3 and a flag of 0 ends up with 1; with version 4
        // the stored 0 stays. Objects that are not persistent keep their flag in either case.
        if (transfer.IsVersionAtMost(kLastVersionWithoutActiveFlag) && IsPersistent())
            m_IsActive = 1;
    }
}
IMPLEMENT_OBJECT_TRANSFER(GameObject)
