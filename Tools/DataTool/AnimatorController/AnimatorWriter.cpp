#include "Tools/DataTool/AnimatorController/AnimatorWriter.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Tools/DataTool/ScopedReferenceHook.h"

namespace
{
constexpr int32_t kAnimatorClassID = 95;
constexpr TransferMetaFlags kNotAnimatable = static_cast<TransferMetaFlags>(0x800000);

// Placeholder instance IDs: 1 the game object, 2 the controller, 3 the avatar.
const AnimatorDescription* s_Writing = nullptr;

void StoredReferenceOfPlaceholder(int32_t instanceID, LocalSerializedObjectIdentifier& identifier)
{
    identifier = LocalSerializedObjectIdentifier{0, 0};
    if (s_Writing == nullptr)
        return;
    if (instanceID == 1)
        identifier = s_Writing->gameObject;
    else if (instanceID == 2)
        identifier = s_Writing->controller;
    else if (instanceID == 3)
        identifier = s_Writing->avatar;
}

// The stored layout itself rather than a live component: a live one cannot name a game object
// that exists only in the file being written, and version 2 is no longer the engine's own.
struct StoredAnimator
{
    const AnimatorDescription& d;
    PPtr<GameObject> gameObject{1};
    uint8_t enabled;
    AvatarReference avatar;
    PPtr<RuntimeAnimatorController> controller{2};
    int32_t cullingMode, updateMode;
    bool applyRootMotion, linearVelocityBlending, hasTransformHierarchy, allowConstant, keepState;
    bool animatePhysics;

    explicit StoredAnimator(const AnimatorDescription& description)
        : d(description), enabled(description.enabled ? 1 : 0), cullingMode(description.cullingMode),
          updateMode(description.updateMode), applyRootMotion(description.applyRootMotion),
          linearVelocityBlending(description.linearVelocityBlending),
          hasTransformHierarchy(description.hasTransformHierarchy),
          allowConstant(description.allowConstantClipSamplingOptimization),
          keepState(description.keepAnimatorControllerStateOnDisable), animatePhysics(description.animatePhysics > 0)
    {
        avatar.m_InstanceID = 3;
    }

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(d.classVersion);
        transfer.Transfer(gameObject, "m_GameObject");
        transfer.Transfer(enabled, "m_Enabled", static_cast<TransferMetaFlags>(0x101));
        transfer.Align();
        transfer.Transfer(avatar, "m_Avatar");
        transfer.Transfer(controller, "m_Controller");
        transfer.Transfer(cullingMode, "m_CullingMode");
        transfer.Transfer(updateMode, "m_UpdateMode");
        transfer.Transfer(applyRootMotion, "m_ApplyRootMotion", kNotAnimatable);
        transfer.Transfer(linearVelocityBlending, "m_LinearVelocityBlending", kNotAnimatable);
        transfer.Align();
        transfer.Transfer(hasTransformHierarchy, "m_HasTransformHierarchy", kNotAnimatable);
        transfer.Transfer(allowConstant, "m_AllowConstantClipSamplingOptimization", kNotAnimatable);
        transfer.Transfer(keepState, "m_KeepAnimatorControllerStateOnDisable", kNotAnimatable);
        transfer.Align();
        if (d.classVersion <= 2 && d.animatePhysics >= 0)
        {
            transfer.Transfer(animatePhysics, "m_AnimatePhysics");
            transfer.Align();
        }
    }
};
} // namespace

bool MakeAnimatorBody(const AnimatorDescription& description, ObjectBody& body, std::string& error)
{
    if (Animator::GetStaticType()->GetName() == nullptr)
    {
        error = "the Animator class is not registered";
        return false;
    }
    StoredAnimator stored(description);
    s_Writing = &description;
    ScopedReferenceHook hook(&StoredReferenceOfPlaceholder);
    body = MakeObjectBody(stored, "Animator");
    s_Writing = nullptr;
    return true;
}

bool AddAnimatorObject(SerializedFileWriter& writer, int64_t localID, const AnimatorDescription& description,
                       std::string* error)
{
    return AddMadeObject(writer, localID, kAnimatorClassID, description, &MakeAnimatorBody, error);
}
