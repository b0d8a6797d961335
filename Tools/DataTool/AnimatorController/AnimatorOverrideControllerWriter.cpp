#include "Tools/DataTool/AnimatorController/AnimatorOverrideControllerWriter.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Tools/DataTool/ScopedReferenceHook.h"

namespace
{
constexpr int32_t kAnimatorOverrideControllerClassID = 221;

// Placeholder instance IDs: 1 is the base, 2 + 2i and 3 + 2i the original and replacement of pair i.
const AnimatorOverrideControllerDescription* s_Writing = nullptr;

void StoredReferenceOfPlaceholder(int32_t instanceID, LocalSerializedObjectIdentifier& identifier)
{
    identifier = LocalSerializedObjectIdentifier{0, 0};
    if (s_Writing == nullptr || instanceID <= 0)
        return;
    if (instanceID == 1)
    {
        identifier = s_Writing->controller;
        return;
    }
    const size_t pair = static_cast<size_t>(instanceID - 2) / 2;
    if (pair < s_Writing->clips.size())
        identifier = (instanceID % 2 == 0) ? s_Writing->clips[pair].original : s_Writing->clips[pair].replacement;
}
} // namespace

bool MakeAnimatorOverrideControllerBody(const AnimatorOverrideControllerDescription& description, ObjectBody& body,
                                        std::string& error)
{
    const Vuruz::Type* type = AnimatorOverrideController::GetStaticType();
    Object* object = ProduceForWriting(type, kMemTempAlloc, "AnimatorOverrideController", error);
    if (object == nullptr)
        return false;
    AnimatorOverrideController& controller = *static_cast<AnimatorOverrideController*>(object);
    controller.ResetFields();
    controller.SetName(description.name.c_str());
    dynamic_array<AnimationClipOverride> pairs(kMemTempAlloc);
    for (size_t i = 0; i < description.clips.size(); ++i)
        pairs.push_back(AnimationClipOverride{PPtr<AnimationClip>(static_cast<int32_t>(2 + 2 * i)),
                                              PPtr<AnimationClip>(static_cast<int32_t>(3 + 2 * i))});
    controller.SetClips(pairs);
    controller.SetBasePlaceholder(1);
    {
        s_Writing = &description;
        ScopedReferenceHook hook(&StoredReferenceOfPlaceholder);
        body = MakeObjectBody(controller);
        s_Writing = nullptr;
    }
    DeleteObject(&controller);
    return true;
}

bool AddAnimatorOverrideControllerObject(SerializedFileWriter& writer, int64_t localID,
                                         const AnimatorOverrideControllerDescription& description, std::string* error)
{
    return AddMadeObject(writer, localID, kAnimatorOverrideControllerClassID, description, &MakeAnimatorOverrideControllerBody, error);
}
