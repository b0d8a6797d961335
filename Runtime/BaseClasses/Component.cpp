/*
 * Holds a component's link to its game object and the default behaviour that concrete components
 * override. The constructor leaves the link null; a read in TransferFields or a call of
 * SetGameObjectInternal sets it, and CheckConsistency then adds the component to the game object's
 * list if it is absent there. Naming, SendMessageAny and reference reporting go through the link
 * and test it for null first.
 */
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/ObjectReferenceCollector.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/Format.h"

namespace
{
// Set before any registration runs: the hook table is constant-initialised.
const bool s_ComponentHooksSet =
    SetNativeClassHooks(TypeRecords::Component,
                        NativeClassHooks{&NativeObjectFactory<Vuruz::Component>,
                                         static_cast<int32_t>(sizeof(Vuruz::Component)), nullptr, nullptr, nullptr});
} // namespace

namespace Vuruz
{
// The cast only marks the constant as used: its work, setting the class hooks, is done by its own
// initialisation.
Component::Component(MemLabelId label, ObjectCreationMode) : EditorExtension(label), m_GameObject(nullptr)
{
    (void)s_ComponentHooksSet;
}

Component::~Component() {}

uint32_t Component::GetMessageMask() const
{
    return 0;
}

void Component::OnMessageMaskChanged(uint32_t) {}
void Component::PrepareForDestroy() {}
void Component::Deactivate(DeactivateOperation) {}

bool Component::SupportsEnabledFlag() const
{
    return false;
}

// True even though there is no flag to read: a component that cannot be switched off counts as
// enabled.
bool Component::GetEnabled() const
{
    return true;
}

void Component::SetEnabled(bool)
{
    const core::string message =
        FormatString("Component of class '%s' does not support SetEnabled calls. Do not call SetEnabled on this class.",
                     GetType()->GetName());
    WarningString(message.c_str());
}

void Component::AwakeFromLoad(AwakeFromLoadMode) {}

void Component::CheckConsistency()
{
    // An index of -1 means the game object's list lacks this component. A detached component has
    // no list to compare with, so it passes as consistent.
    if (m_GameObject == nullptr || m_GameObject->GetComponentIndex(this) != -1)
        return;
    const core::string message =
        FormatString("CheckConsistency: GameObject does not reference component %s. Fixing.", GetType()->GetName());
    ErrorStringObject(message.c_str(), m_GameObject->GetInstanceID());
    m_GameObject->AddComponentAtEnd(*this);
}

const Vuruz::Type* Component::GetType() const
{
    return &TypeRecords::Component;
}

const Vuruz::Type* Component::GetStaticType()
{
    return &TypeRecords::Component;
}

// An attached component shares its game object's name, so SetName on one component changes what
// its siblings return as well. Detached, it answers with its class name, and SetName drops the new
// name silently.
const char* Component::GetName() const
{
    return m_GameObject != nullptr ? m_GameObject->GetName() : GetType()->GetName();
}

void Component::SetName(const char* name)
{
    if (m_GameObject != nullptr)
        m_GameObject->SetName(name);
}

void Component::SendMessageAny(const EngineMessage& message, const MessageData& data)
{
    if (m_GameObject != nullptr)
        m_GameObject->SendMessageAny(message, data);
}

void Component::SendMessageToSelf(const EngineMessage& message, const MessageData& data)
{
    // The handler is picked by this object's own class, so siblings on the game object do not get
    // the message and no game object is needed. Without a callback for the ID the message is
    // dropped.
    const MessageHandler& handler = GetMessageHandler();
    const RuntimeTypeIndex classIndex = GetRuntimeTypeIndex();
    const int32_t messageID = message.GetMessageID();
    if (handler.HasMessageCallback(classIndex, messageID))
        handler.HandleMessage(classIndex, this, messageID, data);
}

void Component::ReportReferences(ObjectReferenceCollector& collector) const
{
    if (m_GameObject != nullptr)
        collector.ReportReference(m_GameObject->GetInstanceID());
}

namespace
{
// The game object's list is the owning side; this back reference is repaired from it.
constexpr TransferMetaFlags kGameObjectReferenceMetaFlags = 0x41;
} // namespace

template <class TransferFunction> void Component::TransferFields(TransferFunction& transfer)
{
    EditorExtension::TransferFields(transfer);
    // The base fields have been transferred by now in either case. A read that skips links leaves
    // m_GameObject as it was.
    if ((transfer.GetFlags() & kTransferSkipsObjectLinks) != 0)
        return;
    // A read fills this local, not the member, so that the early return below can still discard
    // the result. m_GameObject changes only after the reader is known to have stayed within its
    // data.
    GameObject* gameObject = m_GameObject;
    ResolvedPPtr<GameObject> reference(gameObject);
    transfer.Transfer(reference, "m_GameObject", kGameObjectReferenceMetaFlags);
    // Data cut short reads as a null reference, not as a stored one: the owner stays.
    if constexpr (IsReadingTransfer<TransferFunction>::value)
        if (transfer.GetCachedReader().IsOutOfBounds())
            return;
    m_GameObject = gameObject;
}
IMPLEMENT_OBJECT_TRANSFER(Component)
} // namespace Vuruz
