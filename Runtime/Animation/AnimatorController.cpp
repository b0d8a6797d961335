/*
 * Loads, holds and tears down the data behind an animator: a constant block placed in the object's
 * own chained allocator, a hash-to-name table, clip references and behaviours. Reading fills the
 * fields in stream order and ends by dropping a constant that fails validation. AwakeFromLoad then
 * builds the clip bindings in the same allocator, so constant and bindings share one lifetime, and
 * neither pointer may outlive a reset. Changes to motions are passed on to the controller's
 * dependents by handlers that InitializeClass registers.
 */
#include "Runtime/Animation/AnimatorController.h"
#include <algorithm>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Animation/animcore/ControllerConstant.h"
#include "Runtime/Animation/animcore/ControllerConstantValidation.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"

namespace
{
constexpr int32_t kControllerVersion = 5;
constexpr TransferMetaFlags kMultiThreadedMeta = static_cast<TransferMetaFlags>(1);

void InitializeAnimatorControllerClass()
{
    AnimatorController::InitializeClass();
}

// The hooks are set as a side effect of static initialisation; the bool gives the call a place to
// run.
const bool s_AnimatorControllerHooksSet = SetNativeClassHooks(
    TypeRecords::AnimatorController,
    NativeClassHooks{&NativeObjectFactory<AnimatorController>, static_cast<int32_t>(sizeof(AnimatorController)),
                     &InitializeAnimatorControllerClass, nullptr, nullptr});

// One handler serves both modified and deleted motions. The cast holds because both registrations
// name the AnimatorController type as receiver.
void OnClipChanged(Object* receiver, int32_t, const MessageData&)
{
    NotifyControllerDependents(*static_cast<AnimatorController*>(receiver),
                               EngineMessages::OnDidModifyAnimatorController);
}

// A stored size cannot be larger than what the stream still holds.
uint64_t BytesLeft(BinaryStreamReadTransfer& transfer)
{
    CachedReader& reader = transfer.GetCachedReader();
    return reader.GetRemainingBytes(reader.GetPosition());
}
// The converting transfer tracks its own place in the data, so the remaining bytes are counted
// from there and not from the reader's position.
uint64_t BytesLeft(ConvertingReadTransfer& transfer)
{
    return transfer.GetCachedReader().GetRemainingBytes(transfer.GetCurrentDataPosition());
}

// "m_TOS" as stored: a map of (hash, name) pairs.
struct NameMap
{
    // A vector keeps the stored order and lets duplicate hashes through, leaving the choice
    // between them to TransferNameTable.
    std::vector<std::pair<uint32_t, core::string>> items;
    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(items);
    }
};
} // namespace

AnimatorController::AnimatorController(MemLabelId label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode), m_AnimationClips(kMemDynamicArray),
      m_Allocator(animcore::memory::ChainedAllocator::kDefaultBlockSize, label), m_Controller(nullptr),
      m_ControllerSize(0), m_AnimationSetBindings(nullptr), m_MultiThreadedStateMachine(true),
      m_ResolvedClips(kMemDynamicArray)
{
    (void)s_AnimatorControllerHooksSet;
}

AnimatorController::~AnimatorController() = default;

const Vuruz::Type* AnimatorController::GetType() const
{
    return &TypeRecords::AnimatorController;
}

const Vuruz::Type* AnimatorController::GetStaticType()
{
    return &TypeRecords::AnimatorController;
}

void AnimatorController::InitializeClass()
{
    // Handlers are registered by message ID; start-ups that never number the messages (tools,
    // most tests) deliver none anyway.
    if (EngineMessages::OnDidModifyMotion.GetMessageID() < 0)
        return;
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterObjectMessageCallback(&TypeRecords::AnimatorController, EngineMessages::OnDidModifyMotion,
                                          &OnClipChanged, nullptr);
    handler.RegisterObjectMessageCallback(&TypeRecords::AnimatorController, EngineMessages::OnDidDeleteMotion,
                                          &OnClipChanged, nullptr);
}

// Transfers the size, then the constant. A reference remap skips both. Generating a type tree
// leaves m_Controller as it is and describes a temporary constant when none is loaded. The other
// transfers construct a missing constant in m_Allocator first.
template <class TransferFunction> void AnimatorController::TransferController(TransferFunction& transfer)
{
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        return;
    else if constexpr (std::is_same<TransferFunction, TypeTreeGenerateTransfer>::value)
    {
        transfer.Transfer(m_ControllerSize, "m_ControllerSize");
        if (m_Controller != nullptr)
            transfer.Transfer(*m_Controller, "m_Controller");
        else
        {
            animcore::ControllerConstant standIn;
            transfer.Transfer(standIn, "m_Controller");
        }
    }
    else
    {
        transfer.Transfer(m_ControllerSize, "m_ControllerSize");
        // A constant that already exists is read over in place, so memory is reserved only when
        // there is none. A stored size of 4000 with 900 bytes left in the stream reserves 900.
        if (m_Controller == nullptr)
        {
            if constexpr (IsReadingTransfer<TransferFunction>::value)
                // A corrupt size must not reserve more than the stream could hold.
                m_Allocator.Reserve(static_cast<size_t>(std::min<uint64_t>(m_ControllerSize, BytesLeft(transfer))));
            m_Controller = m_Allocator.Construct<animcore::ControllerConstant>();
        }
        // The allocator travels as user data while the constant is transferred, and the earlier
        // value is put back afterwards. User data carries no type, so the cast fixes which base
        // class address is stored.
        void* previous = transfer.GetUserData();
        transfer.SetUserData(static_cast<animcore::memory::RuntimeBaseAllocator*>(&m_Allocator));
        if (m_Controller != nullptr)
            transfer.Transfer(*m_Controller, "m_Controller");
        else
        {
            // No memory for the constant: the stream is still consumed.
            transfer.SetUserData(nullptr);
            // Skipping the data instead would make the name table and the clip list start at the
            // wrong place in the stream.
            animcore::ControllerConstant standIn;
            transfer.Transfer(standIn, "m_Controller");
        }
        transfer.SetUserData(previous);
    }
}

template <class TransferFunction> void AnimatorController::TransferNameTable(TransferFunction& transfer)
{
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        return;
    // When writing, the map's order puts the pairs in ascending hash order. When reading, the old
    // table is cleared only after the pairs have arrived.
    NameMap stored;
    if constexpr (!IsReadingTransfer<TransferFunction>::value)
        for (const auto& entry : m_TOS)
            stored.items.emplace_back(entry.first, entry.second);
    transfer.Transfer(stored, "m_TOS");
    if constexpr (IsReadingTransfer<TransferFunction>::value)
    {
        m_TOS.clear();
        // A key stored twice keeps its first name.
        for (auto& entry : stored.items)
            m_TOS.emplace(entry.first, std::move(entry.second));
    }
}

template <class TransferFunction> void AnimatorController::TransferFields(TransferFunction& transfer)
{
    // A remap is concerned with object references, so it visits the clips and the behaviours and
    // leaves the other fields alone.
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
    {
        transfer.Transfer(m_AnimationClips, "m_AnimationClips");
        transfer.Transfer(m_StateMachineBehaviours.m_Behaviours, "m_StateMachineBehaviours");
        return;
    }
    else
    {
        // The order of these calls and the alignments between them are the stored layout; moving
        // one changes the format.
        NamedObject::TransferFields(transfer);
        transfer.Align();
        transfer.SetVersion(kControllerVersion);
        TransferController(transfer);
        TransferNameTable(transfer);
        transfer.Transfer(m_AnimationClips, "m_AnimationClips");
        transfer.Align();
        transfer.Transfer(m_StateMachineBehaviourVectorDescription, "m_StateMachineBehaviourVectorDescription");
        transfer.Align();
        transfer.Transfer(m_StateMachineBehaviours.m_Behaviours, "m_StateMachineBehaviours");
        transfer.Align();
        transfer.Transfer(m_MultiThreadedStateMachine, "m_MultiThreadedStateMachine", kMultiThreadedMeta);
        transfer.Align();
        // Validation comes last because it checks the constant against the number of clips, and
        // the clip list is read after the constant.
        if constexpr (IsReadingTransfer<TransferFunction>::value)
            DropInvalidController();
    }
}
IMPLEMENT_OBJECT_TRANSFER(AnimatorController)

void AnimatorController::DropInvalidController()
{
    if (m_Controller == nullptr ||
        animcore::IsControllerConstantValid(*m_Controller, static_cast<uint32_t>(m_AnimationClips.size())))
        return;
    // With the pointer cleared, GetControllerConstant returns null and AwakeFromLoad builds no
    // bindings.
    m_Controller = nullptr;
    // Bindings built by an earlier awake live in the same blocks; they stay until clean-up.
    if (m_AnimationSetBindings == nullptr)
        m_Allocator.Reset();
}

void AnimatorController::AwakeFromLoad(AwakeFromLoadMode mode)
{
    RuntimeAnimatorController::AwakeFromLoad(mode);
    // A repeated awake keeps the first bindings, so pointers handed out by GetAnimationSetBindings
    // stay valid until clean-up.
    if (m_AnimationSetBindings != nullptr || m_Controller == nullptr)
        return;
    RebuildClipLinks();
    m_AnimationSetBindings = CreateAnimationSetBindings(GetAnimationClips(), m_Allocator);
}

void AnimatorController::MainThreadCleanup()
{
    // Listeners are told first, while pointers obtained from this controller still lead to live
    // memory. After the allocator's reset below they dangle.
    GetChangeListeners().Notify(0);
    m_AnimationSetBindings = nullptr;
    m_Controller = nullptr;
    m_ControllerSize = 0;
    m_TOS.clear();
    m_Allocator.Reset();
    m_AnimationClips.clear_dealloc();
    m_StateMachineBehaviours.m_Behaviours.clear_dealloc();
    m_StateMachineBehaviourVectorDescription.m_StateMachineBehaviourRanges.clear_dealloc();
    m_StateMachineBehaviourVectorDescription.m_StateMachineBehaviourIndices.clear_dealloc();
    m_ResolvedClips.clear_dealloc();
    m_MultiThreadedStateMachine = true;
    RuntimeAnimatorController::MainThreadCleanup();
}

animcore::ControllerConstant* AnimatorController::GetControllerConstant(bool)
{
    return m_Controller;
}

const dynamic_array<AnimationClip*>& AnimatorController::GetAnimationClips()
{
    GetControllerConstant(true);
    // The member array is refilled on each call, so a returned reference shows the latest
    // resolution. Positions match m_AnimationClips: an unresolved clip leaves a null in its place
    // instead of shifting the clips behind it.
    m_ResolvedClips.resize_uninitialized(m_AnimationClips.size());
    for (size_t i = 0; i < m_AnimationClips.size(); ++i)
        m_ResolvedClips[i] = PPtrResolveTyped<AnimationClip>(m_AnimationClips[i].GetInstanceID(), false);
    return m_ResolvedClips;
}

const char* AnimatorController::GetNameForID(uint32_t id) const
{
    // The returned name belongs to the table, so it must not be kept across a new read,
    // SetNameTable or clean-up.
    const auto found = m_TOS.find(id);
    return found != m_TOS.end() ? found->second.c_str() : "";
}

dynamic_array<PPtr<Motion>> AnimatorController::GetClipReferences()
{
    // Only instance IDs are carried over and nothing is resolved, so references to clips that are
    // not loaded are included and the order is kept.
    dynamic_array<PPtr<Motion>> references(kMemAnimation);
    references.reserve(m_AnimationClips.size());
    for (const PPtr<AnimationClip>& clip : m_AnimationClips)
        references.push_back(PPtr<Motion>(clip.GetInstanceID()));
    return references;
}

void AnimatorController::SetControllerConstant(animcore::ControllerConstant* constant, uint32_t size)
{
    // The previous constant is not freed here; its memory stays in the allocator until a reset.
    // Existing bindings are not rebuilt either.
    m_Controller = constant;
    m_ControllerSize = size;
}

void AnimatorController::SetClipList(const dynamic_array<PPtr<AnimationClip>>& clips)
{
    // DropInvalidController runs only at the end of a read, so a tool calling this must itself
    // keep the constant's clip indices below the size of the list.
    m_AnimationClips.assign(clips.begin(), clips.end());
}
