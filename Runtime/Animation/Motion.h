#pragma once
#include "Runtime/Animation/ChangeListenerList.h"
#include "Runtime/Animation/UserList.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/DynamicArray.h"

class AnimationClip;
class EngineMessage;

// The abstract base of animation assets (clips). Playables listen to it for edits and deletion;
// animators and controllers are linked into its user list and hear of edits by engine message.
class Motion : public NamedObject
{
public:
    Motion(MemLabelId label, ObjectCreationMode mode);
    ~Motion() override;

    // Drops the users (unlinking both sides), then the listeners: each hears reason 1 and is detached.
    void MainThreadCleanup() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();

    virtual float GetDuration() = 0;
    virtual float GetAverageAngularSpeed() = 0;
    virtual Vector3f GetAverageSpeed() = 0;
    virtual float GetEffectiveSpeed() = 0;
    virtual bool IsHumanoid() = 0;
    virtual bool IsLooping() = 0;
    // A new list (label DynamicArray) of the clips this motion plays.
    virtual dynamic_array<AnimationClip*> CollectAnimationClips() = 0;
    virtual bool IsLegacy() = 0;
    // Links the user's list with this motion's list both ways.
    virtual void AddUser(UserList& user);

    // The message goes to every user, the most recently added first; users may leave meanwhile.
    void NotifyUsers(const EngineMessage& message);

    ChangeListenerList& GetChangeListeners() { return m_ChangeListeners; }
    UserList& GetUsers() { return m_Users; }

private:
    ChangeListenerList m_ChangeListeners;
    UserList m_Users;
};
