/*
 * Ties the abstract motion base to its class record and passes messages on to the linked users,
 * whose links are dropped before the base class cleans up.
 */
#include "Runtime/Animation/Motion.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"

namespace
{
const bool s_MotionHooksSet = SetNativeClassHooks(
    TypeRecords::Motion,
    NativeClassHooks{&AbstractClassFactory, static_cast<int32_t>(sizeof(Motion)), nullptr, nullptr, nullptr});
} // namespace

Motion::Motion(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode), m_Users(this)
{
    (void)s_MotionHooksSet;
}

Motion::~Motion() = default;

void Motion::MainThreadCleanup()
{
    // Users are unlinked before the listeners hear of the destruction, so a listener calling
    // NotifyUsers from there reaches nobody.
    m_Users.Clear();
    m_ChangeListeners.Destroy();
    NamedObject::MainThreadCleanup();
}

void Motion::AddUser(UserList& user)
{
    m_Users.AddUser(user);
}

void Motion::NotifyUsers(const EngineMessage& message)
{
    m_Users.SendMessage(message);
}

const Vuruz::Type* Motion::GetType() const
{
    return &TypeRecords::Motion;
}

const Vuruz::Type* Motion::GetStaticType()
{
    return &TypeRecords::Motion;
}
