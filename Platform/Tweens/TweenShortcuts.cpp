/*
 * Gives scripts short calls that create tweens and steer existing ones. The creating calls pack
 * their end value into a TweenValue and meet in Start, which hands the tween to the manager and
 * returns it for chaining. The steering calls meet in Each, which walks the live tweens, filtered
 * by target or by ID, and returns how many matched. Managed delegates are wrapped by
 * Tweens_Callback so that a tween can hold them.
 */
#include "Platform/Tweens/TweenShortcuts.h"
#include <memory>
#include <utility>
#include "Platform/Tweens/TweenManager.h"
#include "Platform/Tweens/TweenRunner.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

namespace
{
// The manager owns the tween from Add on, so callers may chain settings on the returned pointer
// but must not delete it, nor keep it beyond the tween's life.
Tween* Start(Tween* tween)
{
    TweenRunner_Ensure();
    return TweenManager::Get().Add(tween);
}

// The target is void* so that transforms and sprite renderers share this path. The compiler
// therefore cannot check that the target suits the property; the typed functions below ensure it.
Tween* Start(TweenProperty property, void* target, float x, float y, float z, float w, float duration)
{
    return Start(new Tween(property, static_cast<ScriptingObject*>(target), TweenValue{{x, y, z, w}}, duration));
}

Tween* StartVector(TweenProperty property, VuruzEngine_Transform* target, VuruzEngine_Vector3 end, float duration)
{
    return Start(property, target, end.x, end.y, end.z, 0.0f, duration);
}

// Counts the tweens for which visit returns true. The manager fixes its range before it starts, so
// a tween added during the walk is not visited, and killed ones are passed over.
template <typename Visit>
int32_t Each(Visit visit)
{
    int32_t reached = 0;
    TweenManager::Get().ForEach(
        [&](Tween& tween)
        {
            if (visit(tween))
                ++reached;
        });
    return reached;
}

// The count is of matches, not of changes: pausing an ID carried by two tweens, one already
// paused, returns 2. An empty ID matches the tweens that were never given one.
int32_t EachWithId(const std::string& id, void (*op)(Tween&))
{
    return Each(
        [&](Tween& tween)
        {
            if (tween.Id() != id)
                return false;
            op(tween);
            return true;
        });
}

// A null target matches nothing. Without that test it would equal the null target of the getter
// and setter tweens and reach them all.
int32_t EachOfTarget(ScriptingObject* target, void (*op)(Tween&))
{
    return Each(
        [&](Tween& tween)
        {
            if (target == nullptr || tween.Target() != target)
                return false;
            op(tween);
            return true;
        });
}

// Owns one garbage collector handle to a managed delegate, taken in the constructor and freed in
// the destructor. Copying is deleted because two copies would free the same handle.
class ActionHandle
{
public:
    explicit ActionHandle(System_Action* action)
        : m_Handle(scripting_gchandle_new(reinterpret_cast<ScriptingObject*>(action), false))
    {
    }
    ~ActionHandle() { scripting_gchandle_free(m_Handle); }
    ActionHandle(const ActionHandle&) = delete;
    ActionHandle& operator=(const ActionHandle&) = delete;
    void Invoke() const
    {
        // The invocation reports a managed exception through this out parameter; it is thrown on
        // as a C++ exception so that it is not lost.
        ScriptingObject* exception = nullptr;
        ManagedDelegate::Invoke(reinterpret_cast<System_MulticastDelegate*>(scripting_gchandle_get_target(m_Handle)),
                                nullptr, &exception);
        if (exception != nullptr)
            throw ManagedException(exception);
    }

private:
    uint32_t m_Handle;
};
} // namespace

Tween* Tweens_Move(VuruzEngine_Transform* target, VuruzEngine_Vector3 end, float duration)
{
    return StartVector(TweenProperty::Position, target, end, duration);
}

// A single-axis end goes in the first slot whichever axis it is: Tweens_MoveY to 5 passes {5, 0,
// 0, 0}, not {0, 5, 0, 0}. The property decides where it lands.
Tween* Tweens_MoveX(VuruzEngine_Transform* target, float end, float duration)
{
    return Start(TweenProperty::PositionX, target, end, 0, 0, 0, duration);
}

Tween* Tweens_MoveY(VuruzEngine_Transform* target, float end, float duration)
{
    return Start(TweenProperty::PositionY, target, end, 0, 0, 0, duration);
}

Tween* Tweens_LocalMove(VuruzEngine_Transform* target, VuruzEngine_Vector3 end, float duration)
{
    return StartVector(TweenProperty::LocalPosition, target, end, duration);
}

Tween* Tweens_LocalMoveX(VuruzEngine_Transform* target, float end, float duration)
{
    return Start(TweenProperty::LocalPositionX, target, end, 0, 0, 0, duration);
}

Tween* Tweens_LocalMoveY(VuruzEngine_Transform* target, float end, float duration)
{
    return Start(TweenProperty::LocalPositionY, target, end, 0, 0, 0, duration);
}

Tween* Tweens_Rotate(VuruzEngine_Transform* target, VuruzEngine_Vector3 end, float duration)
{
    return StartVector(TweenProperty::Rotation, target, end, duration);
}

Tween* Tweens_LocalRotate(VuruzEngine_Transform* target, VuruzEngine_Vector3 end, float duration)
{
    return StartVector(TweenProperty::LocalRotation, target, end, duration);
}

Tween* Tweens_Scale(VuruzEngine_Transform* target, VuruzEngine_Vector3 end, float duration)
{
    return StartVector(TweenProperty::LocalScale, target, end, duration);
}

Tween* Tweens_Fade(VuruzEngine_SpriteRenderer* target, float alpha, float duration)
{
    return Start(TweenProperty::SpriteAlpha, target, alpha, 0, 0, 0, duration);
}

Tween* Tweens_Color(VuruzEngine_SpriteRenderer* target, VuruzEngine_Color end, float duration)
{
    return Start(TweenProperty::SpriteColor, target, end.r, end.g, end.b, end.a, duration);
}

// Adapts colour functions to the tween's four floats, in the order r, g, b, a in both directions.
// The functions are moved into the tween, so whatever they capture by reference must outlive it.
Tween* Tweens_To(std::function<VuruzEngine_Color()> getter, std::function<void(VuruzEngine_Color)> setter,
                 VuruzEngine_Color end, float duration)
{
    return Start(new Tween(
        [getter = std::move(getter)]
        {
            const VuruzEngine_Color c = getter();
            return TweenValue{{c.r, c.g, c.b, c.a}};
        },
        [setter = std::move(setter)](const TweenValue& value)
        { setter(VuruzEngine_Color{value.v[0], value.v[1], value.v[2], value.v[3]}); },
        TweenValue{{end.r, end.g, end.b, end.a}}, duration));
}

// The one-float form uses the first slot alone: the getter's result goes in there and the setter
// is handed only that.
Tween* Tweens_To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration)
{
    return Start(new Tween([getter = std::move(getter)] { return TweenValue{{getter(), 0, 0, 0}}; },
                           [setter = std::move(setter)](const TweenValue& value) { setter(value.v[0]); },
                           TweenValue{{end, 0, 0, 0}}, duration));
}

// std::function needs a callable that can be copied and ActionHandle cannot be, so the copies
// share one through a shared_ptr. The delegate's handle is freed when the last copy goes. A null
// action gives an empty callback.
TweenCallback Tweens_Callback(System_Action* action)
{
    if (action == nullptr)
        return TweenCallback();
    std::shared_ptr<ActionHandle> handle = std::make_shared<ActionHandle>(action);
    return [handle] { handle->Invoke(); };
}

// Can run inside the walk because Kill only marks the tween; the manager's list is not altered
// until a later sweep.
int32_t Tweens_Kill(ScriptingObject* target)
{
    return EachOfTarget(target, [](Tween& tween) { tween.Kill(); });
}

int32_t Tweens_Pause(ScriptingObject* target)
{
    return EachOfTarget(target, [](Tween& tween) { tween.Pause(); });
}

int32_t Tweens_PlayById(const std::string& id)
{
    return EachWithId(id, [](Tween& tween) { tween.Play(); });
}

int32_t Tweens_PlayForwardById(const std::string& id)
{
    return EachWithId(id, [](Tween& tween) { tween.PlayForward(); });
}

int32_t Tweens_PlayBackwardsById(const std::string& id)
{
    return EachWithId(id, [](Tween& tween) { tween.PlayBackwards(); });
}

int32_t Tweens_PauseById(const std::string& id)
{
    return EachWithId(id, [](Tween& tween) { tween.Pause(); });
}

// Restarts with the delay included, so a tween with a delay of 2 waits 2 seconds again before it
// moves.
int32_t Tweens_RestartById(const std::string& id)
{
    return EachWithId(id, [](Tween& tween) { tween.Restart(true); });
}

int32_t Tweens_RewindById(const std::string& id)
{
    return EachWithId(id, [](Tween& tween) { tween.Rewind(); });
}
