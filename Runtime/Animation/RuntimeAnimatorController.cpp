#include "Runtime/Animation/RuntimeAnimatorController.h"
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
    : NamedObject(label, mode)
{
    (void)s_ControllerHooksSet;
}

RuntimeAnimatorController::~RuntimeAnimatorController() = default;

void RuntimeAnimatorController::MainThreadCleanup()
{
    // "OnDidModifyAnimatorController" to the dependents and clearing the clip and dependent links
    // come first once the object model has user lists.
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
