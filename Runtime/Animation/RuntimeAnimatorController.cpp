/*
 * Keeps a controller linked to the objects that use it and to the clips it uses, through two
 * separate user lists. Rebuilding resolves the clip references and links each clip found, so a
 * message a clip sends to its users also reaches this controller.
 */
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"

namespace
{
const bool s_ControllerHooksSet = SetNativeClassHooks(
    TypeRecords::RuntimeAnimatorController,
    NativeClassHooks{&AbstractClassFactory, static_cast<int32_t>(sizeof(RuntimeAnimatorController)), nullptr, nullptr,
                     nullptr});
} // namespace

RuntimeAnimatorController::RuntimeAnimatorController(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Dependents(this), m_ClipLinks(this)
{
    (void)s_ControllerHooksSet;
}

RuntimeAnimatorController::~RuntimeAnimatorController() = default;

void RuntimeAnimatorController::MainThreadCleanup()
{
    // Sent first, while the dependents are still linked; once the lists are cleared it would reach
    // nobody.
    NotifyControllerDependents(*this, EngineMessages::OnDidModifyAnimatorController);
    m_ClipLinks.Clear();
    m_Dependents.Clear();
    m_ChangeListeners.Destroy();
    NamedObject::MainThreadCleanup();
}

const Vuruz::Type* RuntimeAnimatorController::GetType() const
{
    return &TypeRecords::RuntimeAnimatorController;
}

const Vuruz::Type* RuntimeAnimatorController::GetStaticType()
{
    return &TypeRecords::RuntimeAnimatorController;
}

void RuntimeAnimatorController::RebuildClipLinks()
{
    const dynamic_array<PPtr<Motion>> references = GetClipReferences();
    // Old links go first: UserList::AddUser does not look for duplicates, so a second rebuild
    // would link the same clip twice and deliver its messages twice.
    m_ClipLinks.Clear();
    m_ClipLinks.Reserve(references.size());
    for (const PPtr<Motion>& reference : references)
    {
        if (Motion* clip = PPtrResolveTyped<Motion>(reference.GetInstanceID(), false))
            clip->AddUser(m_ClipLinks);
    }
}

void NotifyControllerDependents(RuntimeAnimatorController& controller, const EngineMessage& message)
{
    controller.GetDependents().SendMessage(message);
}
