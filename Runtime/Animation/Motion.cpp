#include "Runtime/Animation/Motion.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"

namespace
{
const bool s_MotionHooksSet = SetNativeClassHooks(
    TypeRecords::Motion,
    NativeClassHooks{&AbstractClassFactory, static_cast<int32_t>(sizeof(Motion)), nullptr, nullptr, nullptr});
} // namespace

Motion::Motion(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    (void)s_MotionHooksSet;
}

Motion::~Motion() = default;

void Motion::MainThreadCleanup()
{
    // The user list of the animators and controllers that use this motion belongs here too; the
    // object model has no user lists yet.
    m_ChangeListeners.Destroy();
    NamedObject::MainThreadCleanup();
}

const Vuruz::Type* Motion::GetType() const
{
    return &TypeRecords::Motion;
}

const Vuruz::Type* Motion::GetStaticType()
{
    return &TypeRecords::Motion;
}
