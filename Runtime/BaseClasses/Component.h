#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/PPtr.h"

class GameObject;
class EngineMessage;
class ObjectReferenceCollector;
struct MessageData;

// Why a component stops being live: its game object left the active hierarchy, the component is
// being removed, or the game object is being destroyed.
enum DeactivateOperation : int32_t
{
    kDeactivateMadeInactive = 0,
    kDeactivateComponentRemoved = 1,
    kDeactivateGameObjectDestroyed = 2,
};

// Object links (a game object's component list, a component's game object, a transform's parent and
// children) are left out by transfers with this option bit: copies made by cloning rebuild them.
constexpr TransferInstructionFlags kTransferSkipsObjectLinks = 0x4000;
// The read runs on a loading thread: references resolve without touching the main thread's state.
constexpr TransferInstructionFlags kTransferOnLoadingThread = 0x800000;

// Bit 23 counts only for reads from a serialized file.
inline bool IsLoadingThreadTransfer(TransferInstructionFlags flags)
{
    return (flags & kReadWriteFromSerializedFile) != 0 && (flags & kTransferOnLoadingThread) != 0;
}

namespace Vuruz
{
// The base of everything that sits on a game object. The game object's component list and
// m_GameObject must agree; the game object keeps them so, and CheckConsistency repairs a loaded
// component that its game object does not list. Components are detached before they are destroyed.
class Component : public EditorExtension
{
public:
    Component(MemLabelId label, ObjectCreationMode mode);
    ~Component() override;

    // The bits (message ID) of the mask-tracked messages this component handles.
    virtual uint32_t GetMessageMask() const;
    virtual void OnMessageMaskChanged(uint32_t newMask);
    // Just before the component is removed from its game object or destroyed with it.
    virtual void PrepareForDestroy();
    virtual void Deactivate(DeactivateOperation operation);
    virtual bool SupportsEnabledFlag() const;
    virtual bool GetEnabled() const;
    virtual void SetEnabled(bool enabled);

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    const Vuruz::Type* GetType() const override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    // "m_GameObject", unless the transfer skips object links.
    DECLARE_OBJECT_TRANSFER()

    static const Vuruz::Type* GetStaticType();

    GameObject* GetGameObjectPtr() const { return m_GameObject; }
    GameObject& GetGameObject() const { return *m_GameObject; }
    // For the game object's list operations only: the list must say the same.
    void SetGameObjectInternal(GameObject* gameObject) { m_GameObject = gameObject; }

    // Nothing when not attached.
    void SendMessageAny(const EngineMessage& message, const MessageData& data);
    void SendMessageToSelf(const EngineMessage& message, const MessageData& data);
    void ReportReferences(ObjectReferenceCollector& collector) const;

private:
    GameObject* m_GameObject;
};
} // namespace Vuruz
