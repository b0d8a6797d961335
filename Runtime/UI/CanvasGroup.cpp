/*
 * Events that can change the group's effect, such as a new alpha, a changed parent or child,
 * loading, enabling and disabling, all end in SendGroupChanged, which broadcasts from the object's
 * transform. No combined alpha is cached: GetCanvasGroupAlpha walks up the parents and multiplies
 * on demand, so a receiver of the message has to ask again.
 */
#include "Runtime/UI/CanvasGroup.h"
#include <cmath>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Transform/Transform.h"

namespace UI
{
namespace
{
// Runs during static initialisation and hands the type system the factory, the size and
// InitializeClass.
const bool s_CanvasGroupHooksSet = SetNativeClassHooks(
    TypeRecords::CanvasGroup, NativeClassHooks{&NativeObjectFactory<CanvasGroup>,
                                               static_cast<int32_t>(sizeof(CanvasGroup)), &CanvasGroup::InitializeClass,
                                               nullptr, nullptr});

// The cast relies on InitializeClass registering this callback for the CanvasGroup type. A
// disabled group adds no alpha, so moving it needs no message.
void OnTransformChanged(Vuruz::Component* receiver, int32_t, const MessageData&)
{
    CanvasGroup& group = *static_cast<CanvasGroup*>(receiver);
    if (group.GetEnabled())
        group.SendGroupChanged();
}

float Clamp01(float value)
{
    // NaN passes through unchanged: neither comparison holds.
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}
} // namespace

CanvasGroup::CanvasGroup(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Alpha(1.0f), m_Interactable(1), m_BlocksRaycasts(1), m_IgnoreParentGroups(0)
{
    (void)s_CanvasGroupHooksSet;
}

CanvasGroup::~CanvasGroup() = default;

const Vuruz::Type* CanvasGroup::GetType() const
{
    return &TypeRecords::CanvasGroup;
}

const Vuruz::Type* CanvasGroup::GetStaticType()
{
    return &TypeRecords::CanvasGroup;
}

void CanvasGroup::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterMessageCallback(&TypeRecords::CanvasGroup, EngineMessages::OnTransformParentChanged,
                                    &OnTransformChanged, nullptr);
    handler.RegisterMessageCallback(&TypeRecords::CanvasGroup, EngineMessages::OnTransformChildrenChanged,
                                    &OnTransformChanged, nullptr);
}

void CanvasGroup::SetAlpha(float alpha)
{
    // The unclamped argument is compared, so passing 2 while 1 is stored writes 1 again and still
    // broadcasts.
    if (alpha == m_Alpha)
        return;
    m_Alpha = Clamp01(alpha);
    if (GetEnabled())
        SendGroupChanged();
}

void CanvasGroup::SendGroupChanged()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    if (Transform* transform = gameObject->QueryComponent<Transform>())
        transform->BroadcastMessageAny(EngineMessages::OnCanvasGroupChanged, MessageData());
}

void CanvasGroup::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    // Only a mode with bits 0 and 2 both set stays silent: 5 and 7 skip the broadcast, 1 and 4
    // send it.
    if ((mode & 5) != 5)
        SendGroupChanged();
}

void CanvasGroup::CheckConsistency()
{
    Behaviour::CheckConsistency();
    // Stored data and SetStoredAlpha can bring in values outside 0 to 1; this pulls them back into
    // range.
    m_Alpha = Clamp01(m_Alpha);
}

void CanvasGroup::AddToManager()
{
    SendGroupChanged();
}

// Sends without asking whether the group is enabled, because receivers must also hear of a group
// that is going away.
void CanvasGroup::RemoveFromManager()
{
    SendGroupChanged();
}

template <class TransferFunction> void CanvasGroup::TransferFields(TransferFunction& transfer)
{
    Behaviour::TransferFields(transfer);
    // Remapping deals with object references, and these four fields hold none.
    if constexpr (!std::is_same<TransferFunction, PPtrRemapTransfer>::value)
    {
        transfer.Transfer(m_Alpha, "m_Alpha");
        transfer.Transfer(m_Interactable, "m_Interactable");
        transfer.Transfer(m_BlocksRaycasts, "m_BlocksRaycasts");
        transfer.Transfer(m_IgnoreParentGroups, "m_IgnoreParentGroups");
        // The flags are smaller than the float before them, so the stream is aligned again for
        // whatever follows.
        transfer.Align();
    }
}

IMPLEMENT_OBJECT_TRANSFER(CanvasGroup)

float GetCanvasGroupAlpha(Transform* transform, Transform* stopTransform, float baseAlpha)
{
    float alpha = baseAlpha;
    // With a base of 1, a group of 0.5 here and another of 0.5 on the parent give 0.25; if the
    // lower one ignores its parents the walk ends at 0.5.
    for (Transform* t = transform; t != nullptr && t != stopTransform; t = t->GetParent())
    {
        CanvasGroup* group = t->GetGameObject().QueryComponent<CanvasGroup>();
        // A disabled group is passed over entirely, its ignore flag included.
        if (group == nullptr || !group->GetEnabled())
            continue;
        alpha *= group->GetAlpha();
        if (group->GetIgnoreParentGroups())
            break;
    }
    return alpha;
}
} // namespace UI
