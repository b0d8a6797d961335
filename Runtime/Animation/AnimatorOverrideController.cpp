/*
 * Derives its own clip list from the base controller's clips and the stored pairs, and builds set
 * bindings from that list. These caches are filled on demand and dropped together by ClearCaches.
 * AwakeFromLoad puts the controller among the base's dependents, so the base's change messages
 * reach OnSourceChanged, which clears the caches and passes the change on to this controller's own
 * dependents. Queries about structure are forwarded to the base, which is resolved again on each
 * call and may be null.
 */
#include "Runtime/Animation/AnimatorOverrideController.h"
#include <algorithm>
#include <type_traits>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"

namespace
{
void InitializeAnimatorOverrideControllerClass()
{
    AnimatorOverrideController::InitializeClass();
}

// The registration is a side effect of initialising this constant, so it happens during static
// initialisation.
const bool s_AnimatorOverrideControllerHooksSet =
    SetNativeClassHooks(TypeRecords::AnimatorOverrideController,
                        NativeClassHooks{&NativeObjectFactory<AnimatorOverrideController>,
                                         static_cast<int32_t>(sizeof(AnimatorOverrideController)),
                                         &InitializeAnimatorOverrideControllerClass, nullptr, nullptr});

// The cast holds because InitializeClass registers this handler for AnimatorOverrideController's
// type. The caches go first, so a dependent that asks for clips in response to the notice does not
// get the old list.
void OnSourceChanged(Object* receiver, int32_t, const MessageData&)
{
    AnimatorOverrideController& controller = *static_cast<AnimatorOverrideController*>(receiver);
    controller.ClearCaches();
    // An override stacked on this one handles the same message, so a change can travel down a
    // chain of overrides.
    NotifyControllerDependents(controller, EngineMessages::OnDidModifyAnimatorController);
}

// Two references of a 32-bit file id and a 64-bit path id.
constexpr uint64_t kStoredOverrideSize = 24;
} // namespace

// Null only when neither reference resolves. GetAnimationClips calls this after the original has
// resolved, so the fallback there is a real clip.
AnimationClip* AnimationClipOverride::GetEffectiveClip() const
{
    if (AnimationClip* clip = PPtrResolveTyped<AnimationClip>(m_OverrideClip.GetInstanceID(), false))
        return clip;
    return PPtrResolveTyped<AnimationClip>(m_OriginalClip.GetInstanceID(), false);
}

AnimatorOverrideController::AnimatorOverrideController(MemLabelId label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode), m_Clips(kMemDynamicArray), m_Allocator(label), m_BaseLink(this),
      m_OriginalClips(label), m_EffectiveClips(label)
{
    (void)s_AnimatorOverrideControllerHooksSet;
}

AnimatorOverrideController::~AnimatorOverrideController()
{
    // The bindings must go back to the allocator they came from. m_Allocator is still alive here,
    // as members are destroyed after this body.
    DestroyAnimationSetBindings(m_AnimationSetBindings, m_Allocator);
    m_AnimationSetBindings = nullptr;
}

const Vuruz::Type* AnimatorOverrideController::GetType() const
{
    return &TypeRecords::AnimatorOverrideController;
}

const Vuruz::Type* AnimatorOverrideController::GetStaticType()
{
    return &TypeRecords::AnimatorOverrideController;
}

void AnimatorOverrideController::InitializeClass()
{
    // A negative ID skips all three registrations, not just the one for this message.
    if (EngineMessages::OnDidModifyMotion.GetMessageID() < 0)
        return;
    MessageHandler& handler = GetMessageHandler();
    const Vuruz::Type* type = &TypeRecords::AnimatorOverrideController;
    handler.RegisterObjectMessageCallback(type, EngineMessages::OnDidModifyAnimatorController, &OnSourceChanged,
                                          nullptr);
    handler.RegisterObjectMessageCallback(type, EngineMessages::OnDidModifyMotion, &OnSourceChanged, nullptr);
    handler.RegisterObjectMessageCallback(type, EngineMessages::OnDidDeleteMotion, &OnSourceChanged, nullptr);
}

template <class TransferFunction> void AnimatorOverrideController::TransferClips(TransferFunction& transfer)
{
    if constexpr (std::is_same<TransferFunction, BinaryStreamReadTransfer>::value)
    {
        // A count that the rest of the stream cannot hold is a truncated file: nothing is reserved.
        CachedReader& reader = transfer.GetCachedReader();
        int32_t stored = 0;
        transfer.Transfer(stored, "size");
        const uint64_t position = reader.GetPosition();
        const uint64_t remaining = reader.GetRemainingBytes(position);
        // Cleared before the check, so a rejected count leaves an empty list and not the previous
        // pairs.
        m_Clips.clear();
        // The sign is tested first because a negative count would turn huge in the cast. The
        // product is 64-bit and cannot overflow. With 100 bytes left, a count of 4 needs 96 and
        // passes, while 5 needs 120 and is refused.
        if (stored < 0 || static_cast<uint64_t>(stored) * kStoredOverrideSize > remaining)
        {
            // Asks for one byte more than is left, a range that cannot fit whatever the stored
            // count was, negative ones included.
            reader.CheckRange(position, remaining + 1);
            return;
        }
        m_Clips.resize_initialized(static_cast<size_t>(stored), true);
        for (AnimationClipOverride& pair : m_Clips)
            pair.Transfer(transfer);
    }
    else
        transfer.Transfer(m_Clips, "m_Clips");
}

template <class TransferFunction> void AnimatorOverrideController::TransferFields(TransferFunction& transfer)
{
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
    {
        // Remapping concerns references only, so the NamedObject fields and the alignment are left
        // out.
        transfer.Transfer(m_Controller, "m_Controller");
        transfer.Transfer(m_Clips, "m_Clips");
        return;
    }
    else
    {
        // The order of these calls is the stored layout; changing it would misread existing data.
        NamedObject::TransferFields(transfer);
        transfer.Align();
        transfer.Transfer(m_Controller, "m_Controller");
        TransferClips(transfer);
        transfer.Align();
    }
}
IMPLEMENT_OBJECT_TRANSFER(AnimatorOverrideController)

RuntimeAnimatorController* AnimatorOverrideController::GetBaseController() const
{
    return PPtrResolveTyped<RuntimeAnimatorController>(m_Controller.GetInstanceID(), false);
}

void AnimatorOverrideController::SetBaseController(RuntimeAnimatorController* controller)
{
    // Only the reference changes here. AwakeFromLoad joins m_BaseLink to the new base, and
    // ClearCaches or Rebuild drops what was derived from the former one.
    m_Controller = PPtr<RuntimeAnimatorController>(controller);
}

void AnimatorOverrideController::SetClips(const dynamic_array<AnimationClipOverride>& clips)
{
    // Copies the pairs without touching the caches, so lists already built keep showing the old
    // pairs until ClearCaches or Rebuild runs.
    m_Clips.assign(clips.begin(), clips.end());
}

void AnimatorOverrideController::AwakeFromLoad(AwakeFromLoadMode mode)
{
    RuntimeAnimatorController::AwakeFromLoad(mode);
    if (RuntimeAnimatorController* base = GetBaseController())
    {
        // Leaves the list joined by an earlier awake before joining this base's list, since the
        // method can run more than once.
        m_BaseLink.Clear();
        base->GetDependents().AddUser(m_BaseLink);
    }
    // A dependent may ask for the bindings during this notice, and GetAnimationSetBindings then
    // builds them. The null check below avoids doing that work twice.
    NotifyControllerDependents(*this, EngineMessages::OnDidModifyAnimatorController);
    if (m_AnimationSetBindings == nullptr)
        Rebuild();
}

void AnimatorOverrideController::MainThreadCleanup()
{
    // Leaves the base's dependents first, so the base no longer sends messages to an object being
    // cleaned up.
    m_BaseLink.Clear();
    RuntimeAnimatorController::MainThreadCleanup();
}

void AnimatorOverrideController::ClearCaches()
{
    // Noted now because the pointer is null by the time the answer is needed.
    const bool freesBindings = m_AnimationSetBindings != nullptr;
    m_OriginalClips.clear_dealloc();
    m_EffectiveClips.clear_dealloc();
    DestroyAnimationSetBindings(m_AnimationSetBindings, m_Allocator);
    // Must be null before the notices go out: a listener that calls back into
    // GetAnimationSetBindings would otherwise receive freed memory. A nested ClearCaches sees null
    // too, so it does not send the second notice again.
    m_AnimationSetBindings = nullptr;
    // Playables hold the clip table of the bindings just freed.
    GetChangeListeners().Notify(ChangeListener::kModified);
    // The animators evaluate through them: they bind again, and their state machines keep running.
    // Their binding asks for the bindings, which are rebuilt then without a second notice.
    if (freesBindings)
        NotifyControllerDependents(*this, EngineMessages::OnDidModifyOverrideClip);
}

void AnimatorOverrideController::Rebuild()
{
    ClearCaches();
    RuntimeAnimatorController* base = GetBaseController();
    // A base that resolves but yields no constant is treated like a missing one: the bindings stay
    // null and the pairs are discarded.
    if (base != nullptr && base->GetControllerConstant(true) != nullptr)
    {
        RebuildClipLinks();
        m_AnimationSetBindings = CreateAnimationSetBindings(GetAnimationClips(), m_Allocator);
        return;
    }
    // Without a base the pairs mean nothing.
    m_Clips.clear_dealloc();
}

animcore::ControllerConstant* AnimatorOverrideController::GetControllerConstant(bool forEvaluation)
{
    RuntimeAnimatorController* base = GetBaseController();
    return base != nullptr ? base->GetControllerConstant(forEvaluation) : nullptr;
}

AnimationSetBindings* AnimatorOverrideController::GetAnimationSetBindings()
{
    // A failed rebuild leaves null, so the next call tries again and callers must accept a null
    // result.
    if (m_AnimationSetBindings == nullptr)
        Rebuild();
    return m_AnimationSetBindings;
}

// Keeps the base's length and order, so an index into the base's list means the same slot here.
// With base clips A, B, A and a pair A to C, the result is C, B, C. The reference stays valid as a
// view of the cache until ClearCaches empties it.
const dynamic_array<AnimationClip*>& AnimatorOverrideController::GetAnimationClips()
{
    // Empty doubles as "not built yet", so a base without clips is simply asked again.
    if (!m_EffectiveClips.empty())
        return m_EffectiveClips;
    RuntimeAnimatorController* base = GetBaseController();
    if (base == nullptr)
        return m_EffectiveClips;
    for (AnimationClip* clip : base->GetAnimationClips())
    {
        AnimationClip* effective = clip;
        const int32_t id = clip != nullptr ? clip->GetInstanceID() : 0;
        for (const AnimationClipOverride& pair : m_Clips)
        {
            // A pair whose original no longer resolves matches nothing. The first matching pair
            // wins, and later ones for the same clip are ignored.
            AnimationClip* original = PPtrResolveTyped<AnimationClip>(pair.m_OriginalClip.GetInstanceID(), false);
            if (original != nullptr && original->GetInstanceID() == id)
            {
                effective = pair.GetEffectiveClip();
                break;
            }
        }
        m_EffectiveClips.push_back(effective);
    }
    return m_EffectiveClips;
}

const dynamic_array<int32_t>& AnimatorOverrideController::GetOriginalClips()
{
    if (!m_OriginalClips.empty())
        return m_OriginalClips;
    RuntimeAnimatorController* base = GetBaseController();
    if (base == nullptr)
        return m_OriginalClips;
    for (AnimationClip* clip : base->GetAnimationClips())
        m_OriginalClips.push_back(clip != nullptr ? clip->GetInstanceID() : 0);
    std::sort(m_OriginalClips.begin(), m_OriginalClips.end());
    // std::unique drops only adjacent repeats, hence the sort. IDs 7, 3, 7, 0 become 0, 3, 7, 7
    // and then 0, 3, 7. The resize only shrinks, so no uninitialised element is exposed.
    m_OriginalClips.resize_uninitialized(static_cast<size_t>(
        std::unique(m_OriginalClips.begin(), m_OriginalClips.end()) - m_OriginalClips.begin()));
    return m_OriginalClips;
}

// Gives one reference per distinct base clip, in ascending ID order, and ID 0 where no pair
// applies. With originals 3 and 7 and a pair 7 to 9, the result is 0, 9.
dynamic_array<PPtr<Motion>> AnimatorOverrideController::GetClipReferences()
{
    dynamic_array<PPtr<Motion>> references(kMemAnimation);
    for (int32_t id : GetOriginalClips())
    {
        int32_t overrideID = 0;
        for (const AnimationClipOverride& pair : m_Clips)
        {
            AnimationClip* original = PPtrResolveTyped<AnimationClip>(pair.m_OriginalClip.GetInstanceID(), false);
            if (original != nullptr && original->GetInstanceID() == id)
            {
                // The raw ID is taken without resolving it, so an override that is not available
                // still yields its reference.
                overrideID = pair.m_OverrideClip.GetInstanceID();
                break;
            }
        }
        references.push_back(PPtr<Motion>(overrideID));
    }
    return references;
}

const char* AnimatorOverrideController::GetNameForID(uint32_t id) const
{
    RuntimeAnimatorController* base = GetBaseController();
    return base != nullptr ? base->GetNameForID(id) : "";
}

// The vector belongs to the base's side; nothing here owns or frees it.
StateMachineBehaviourVector* AnimatorOverrideController::GetStateMachineBehaviours()
{
    RuntimeAnimatorController* base = GetBaseController();
    return base != nullptr ? base->GetStateMachineBehaviours() : nullptr;
}

const StateMachineBehaviourVectorDescription*
AnimatorOverrideController::GetStateMachineBehaviourVectorDescription() const
{
    RuntimeAnimatorController* base = GetBaseController();
    return base != nullptr ? base->GetStateMachineBehaviourVectorDescription() : nullptr;
}

bool AnimatorOverrideController::GetMultiThreadedStateMachine() const
{
    RuntimeAnimatorController* base = GetBaseController();
    return base != nullptr && base->GetMultiThreadedStateMachine();
}
