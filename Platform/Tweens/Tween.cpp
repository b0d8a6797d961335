/*
 * Moves a value from its start to its end over time and writes it to a transform, a sprite or a
 * setter function. Advance is the tick: it uses up the delay, has Startup read the start value
 * once, moves m_Elapsed and m_CompletedLoops, and lets ApplyAt ease, blend and write the result.
 * Complete ends a forward run. Play, Pause, PlayBackwards and Kill only set flags for the next
 * Advance, while Rewind and Restart write to the target at once if the tween has started.
 */
#include "Platform/Tweens/Tween.h"
#include <cmath>
#include <utility>
#include "Platform/Tweens/Ease.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
VuruzEngine_Vector3 AsVector(const TweenValue& value)
{
    return VuruzEngine_Vector3{value.v[0], value.v[1], value.v[2]};
}

TweenValue FromVector(VuruzEngine_Vector3 vector)
{
    return TweenValue{{vector.x, vector.y, vector.z, 0.0f}};
}

// Euler angles the engine hands back lie in 0..360; the short way round is what a fast rotation takes.
float ShortestEnd(float start, float end)
{
    float delta = std::fmod(end - start, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    else if (delta < -180.0f)
        delta += 360.0f;
    return start + delta;
}
} // namespace

namespace
{
// How many slots of a TweenValue are blended. Single-axis and alpha tweens use slot 0 whatever the
// axis, and Read and Write must agree with that.
int ComponentsOf(TweenProperty property)
{
    switch (property)
    {
        case TweenProperty::PositionX:
        case TweenProperty::PositionY:
        case TweenProperty::LocalPositionX:
        case TweenProperty::LocalPositionY:
        case TweenProperty::SpriteAlpha:
            return 1;
        case TweenProperty::SpriteColor:
        case TweenProperty::Custom:
            return 4;
        default:
            return 3;
    }
}
} // namespace

// The target is held through a handle that the destructor frees; 0 stands for no handle. A tween
// without a target is killed by its first Advance.
Tween::Tween(TweenProperty property, ScriptingObject* target, const TweenValue& end, float duration)
    : m_Property(property), m_End(end), m_Duration(duration), m_Components(ComponentsOf(property))
{
    if (target != nullptr)
        m_TargetHandle = scripting_gchandle_new(target, false);
}

Tween::Tween(Getter getter, Setter setter, const TweenValue& end, float duration)
    : m_Property(TweenProperty::Custom), m_Getter(std::move(getter)), m_Setter(std::move(setter)), m_End(end),
      m_Duration(duration), m_Components(ComponentsOf(TweenProperty::Custom))
{
}

Tween::~Tween()
{
    if (m_TargetHandle != 0)
        scripting_gchandle_free(m_TargetHandle);
}

// A negative delay counts as 0. Once the tween has started, the new delay waits for the next
// Rewind or Restart.
Tween* Tween::SetDelay(float seconds)
{
    m_Delay = seconds > 0.0f ? seconds : 0.0f;
    if (!m_Started)
        m_DelayLeft = m_Delay;
    return this;
}

Tween* Tween::SetEase(int32_t ease)
{
    m_Ease = ease;
    return this;
}

Tween* Tween::SetLoops(int32_t loops, int32_t loopType)
{
    // 0 becomes a single run. A negative count never meets the end test in Advance, so the tween
    // loops until it is stopped.
    m_Loops = loops == 0 ? 1 : loops;
    m_LoopType = loopType;
    return this;
}

Tween* Tween::SetId(const std::string& id)
{
    m_Id = id;
    return this;
}

Tween* Tween::SetOwner(int32_t gameObjectID)
{
    m_Owner = gameObjectID;
    return this;
}

Tween* Tween::SetAutoKill(bool autoKill)
{
    m_AutoKill = autoKill;
    return this;
}

Tween* Tween::OnStart(TweenCallback callback)
{
    m_OnStart = std::move(callback);
    return this;
}

Tween* Tween::OnUpdate(TweenCallback callback)
{
    m_OnUpdate = std::move(callback);
    return this;
}

Tween* Tween::OnComplete(TweenCallback callback)
{
    m_OnComplete = std::move(callback);
    return this;
}

// A tween that completed stays at its end; Rewind or PlayBackwards must clear m_Complete before it
// can move again.
void Tween::Play()
{
    if (m_Killed || (m_Complete && !m_Backwards))
        return;
    m_Playing = true;
}

void Tween::Pause()
{
    m_Playing = false;
}

void Tween::PlayForward()
{
    // Cleared before Play, which tests it to decide whether a completed tween may run.
    m_Backwards = false;
    Play();
}

void Tween::PlayBackwards()
{
    // Before Startup no start value has been read, so there is nothing to run back to.
    if (m_Killed || !m_Started)
        return;
    m_Backwards = true;
    m_Complete = false;
    m_Playing = true;
}

void Tween::Restart(bool includeDelay)
{
    if (m_Killed)
        return;
    Rewind();
    // Must follow Rewind, which refills m_DelayLeft. m_Started stays set, so a restarted tween
    // keeps its first start value and does not run OnStart again.
    if (!includeDelay)
        m_DelayLeft = 0.0f;
    m_Playing = true;
}

void Tween::Rewind()
{
    if (m_Killed)
        return;
    m_Playing = false;
    m_Backwards = false;
    m_Complete = false;
    m_CompletedLoops = 0;
    m_Elapsed = 0.0f;
    m_DelayLeft = m_Delay;
    // The start was read when the tween first ran; before that the target is still where it began.
    if (m_Started)
        ApplyAt(0.0f, 0);
}

// Sets flags only and does not run OnComplete. The handle stays until the destructor.
void Tween::Kill()
{
    m_Killed = true;
    m_Playing = false;
}

ScriptingObject* Tween::Target() const
{
    return m_TargetHandle != 0 ? scripting_gchandle_get_target(m_TargetHandle) : nullptr;
}

// A managed object can outlive its native one, so both are checked. Custom tweens have no target
// and are never gone.
bool Tween::TargetGone() const
{
    if (m_Property == TweenProperty::Custom)
        return false;
    auto* target = reinterpret_cast<VuruzEngine_Object*>(Target());
    return target == nullptr || !EngineObject_IsNativeObjectAlive(target);
}

void Tween::Advance(float deltaTime)
{
    if (m_Killed)
        return;
    // Checked before m_Playing, so a paused tween whose target is destroyed is killed too.
    if (TargetGone())
    {
        Kill();
        return;
    }
    if (!m_Playing)
        return;
    if (!m_Backwards && m_DelayLeft > 0.0f)
    {
        m_DelayLeft -= deltaTime;
        if (m_DelayLeft > 0.0f)
            return;
        // Time beyond the delay goes into the motion: with 0.1 left and a tick of 0.25, the tween
        // moves on by 0.15.
        deltaTime = -m_DelayLeft;
        m_DelayLeft = 0.0f;
    }
    if (!m_Started)
        Startup();
    // The OnStart callback may have paused or killed the tween.
    if (m_Killed || !m_Playing)
        return;
    // Handled apart because the loop below would never end for an endless tween of no duration.
    // The index of the last loop still counts: with two yoyo loops it is 1, so the tween rests on
    // its start value.
    if (m_Duration <= 0.0f && !m_Backwards)
    {
        m_Elapsed = 0.0f;
        m_CompletedLoops = m_Loops > 0 ? m_Loops - 1 : 0;
        ApplyAt(0.0f, m_CompletedLoops);
        Complete();
        return;
    }
    if (!m_Backwards)
    {
        m_Elapsed += deltaTime;
        // One long tick may cross several loops. With duration 1, three loops and 2.3 elapsed, two
        // passes leave 0.3 in loop 2.
        while (m_Elapsed >= m_Duration)
        {
            if (m_Loops >= 0 && m_CompletedLoops + 1 >= m_Loops)
            {
                // Clamped, so the last write lands on the end and PlayBackwards sets off from
                // there.
                m_Elapsed = m_Duration;
                ApplyAt(m_Elapsed, m_CompletedLoops);
                Complete();
                return;
            }
            ++m_CompletedLoops;
            m_Elapsed -= m_Duration;
        }
    }
    else
    {
        m_Elapsed -= deltaTime;
        // Loops are counted back: in loop 1 of duration 1, an elapsed time of -0.2 becomes 0.8 in
        // loop 0. Running out of loop 0 only stops the tween; Complete is not called, so neither
        // OnComplete nor auto kill follows.
        while (m_Elapsed <= 0.0f)
        {
            if (m_CompletedLoops == 0 || m_Duration <= 0.0f)
            {
                m_Elapsed = 0.0f;
                m_CompletedLoops = 0;
                m_Playing = false;
                break;
            }
            --m_CompletedLoops;
            m_Elapsed += m_Duration;
        }
    }
    // Written before the callback, so OnUpdate sees the new value on the target.
    ApplyAt(m_Elapsed, m_CompletedLoops);
    Run(m_OnUpdate);
}

// The start is read when the tween first runs, not when it is made, so changes during the delay
// count. It is read before OnStart, so what that callback does to the target does not alter it.
// Rotation ends are rewritten relative to this start.
void Tween::Startup()
{
    m_Started = true;
    m_Start = Read();
    if (m_Property == TweenProperty::Rotation || m_Property == TweenProperty::LocalRotation)
        for (int i = 0; i < 3; ++i)
            m_End.v[i] = ShortestEnd(m_Start.v[i], m_End.v[i]);
    Run(m_OnStart);
}

void Tween::Complete()
{
    // The flags are set before the callbacks, so they already see a finished tween. m_AutoKill is
    // tested last, so a callback can still keep the tween with SetAutoKill(false).
    m_Complete = true;
    m_Playing = false;
    Run(m_OnUpdate);
    Run(m_OnComplete);
    if (m_AutoKill)
        Kill();
}

void Tween::ApplyAt(float elapsed, int32_t loop)
{
    float t = m_Duration > 0.0f ? elapsed / m_Duration : 1.0f;
    // Mirrored before easing, so the way back retraces the same curve: 0.25 into an odd loop is
    // eased as 0.75.
    if (m_LoopType == kLoopYoyo && (loop & 1) != 0)
        t = 1.0f - t;
    const float e = Ease_Evaluate(m_Ease, t);
    // Weighted, not start + (end - start) * e: both ends then come out bit for bit.
    TweenValue value = m_End;
    // With start 2, end 10 and e = 0.75 the result is 0.5 + 7.5 = 8. Slots past m_Components keep
    // the end's values.
    for (int i = 0; i < m_Components; ++i)
        value.v[i] = (1.0f - e) * m_Start.v[i] + e * m_End.v[i];
    Write(value);
}

// The target is cast to both types without a check, so it must have the type that m_Property calls
// for.
TweenValue Tween::Read() const
{
    auto* transform = reinterpret_cast<VuruzEngine_Transform*>(Target());
    auto* sprite = reinterpret_cast<VuruzEngine_SpriteRenderer*>(Target());
    switch (m_Property)
    {
        case TweenProperty::Position:
            return FromVector(Transform_get_position(transform));
        case TweenProperty::PositionX:
            return TweenValue{{Transform_get_position(transform).x, 0, 0, 0}};
        case TweenProperty::PositionY:
            return TweenValue{{Transform_get_position(transform).y, 0, 0, 0}};
        case TweenProperty::LocalPosition:
            return FromVector(Transform_get_localPosition(transform));
        case TweenProperty::LocalPositionX:
            return TweenValue{{Transform_get_localPosition(transform).x, 0, 0, 0}};
        case TweenProperty::LocalPositionY:
            return TweenValue{{Transform_get_localPosition(transform).y, 0, 0, 0}};
        case TweenProperty::Rotation:
            return FromVector(Transform_get_eulerAngles(transform));
        case TweenProperty::LocalRotation:
            return FromVector(Transform_get_localEulerAngles(transform));
        case TweenProperty::LocalScale:
            return FromVector(Transform_get_localScale(transform));
        case TweenProperty::SpriteAlpha:
            return TweenValue{{SpriteRenderer_get_color(sprite).a, 0, 0, 0}};
        case TweenProperty::SpriteColor:
        {
            const VuruzEngine_Color c = SpriteRenderer_get_color(sprite);
            return TweenValue{{c.r, c.g, c.b, c.a}};
        }
        case TweenProperty::Custom:
            return m_Getter ? m_Getter() : TweenValue{};
    }
    return TweenValue{};
}

void Tween::Write(const TweenValue& value)
{
    auto* transform = reinterpret_cast<VuruzEngine_Transform*>(Target());
    auto* sprite = reinterpret_cast<VuruzEngine_SpriteRenderer*>(Target());
    switch (m_Property)
    {
        case TweenProperty::Position:
            Transform_set_position(transform, AsVector(value));
            break;
        case TweenProperty::PositionX:
        case TweenProperty::PositionY:
        {
            // The position is read afresh and one axis replaced, so tweens of X and Y can run on
            // the same transform without undoing each other.
            VuruzEngine_Vector3 p = Transform_get_position(transform);
            (m_Property == TweenProperty::PositionX ? p.x : p.y) = value.v[0];
            Transform_set_position(transform, p);
            break;
        }
        case TweenProperty::LocalPosition:
            Transform_set_localPosition(transform, AsVector(value));
            break;
        case TweenProperty::LocalPositionX:
        case TweenProperty::LocalPositionY:
        {
            VuruzEngine_Vector3 p = Transform_get_localPosition(transform);
            (m_Property == TweenProperty::LocalPositionX ? p.x : p.y) = value.v[0];
            Transform_set_localPosition(transform, p);
            break;
        }
        case TweenProperty::Rotation:
            Transform_set_eulerAngles(transform, AsVector(value));
            break;
        case TweenProperty::LocalRotation:
            Transform_set_localRotation(transform, Quaternion_Euler(AsVector(value)));
            break;
        case TweenProperty::LocalScale:
            Transform_set_localScale(transform, AsVector(value));
            break;
        case TweenProperty::SpriteAlpha:
        {
            // Red, green and blue are taken from the sprite as it is now, so a colour set during
            // the fade is kept.
            VuruzEngine_Color c = SpriteRenderer_get_color(sprite);
            c.a = value.v[0];
            SpriteRenderer_set_color(sprite, c);
            break;
        }
        case TweenProperty::SpriteColor:
            SpriteRenderer_set_color(sprite, VuruzEngine_Color{value.v[0], value.v[1], value.v[2], value.v[3]});
            break;
        case TweenProperty::Custom:
            if (m_Setter)
                m_Setter(value);
            break;
    }
}

// A callback that throws is logged; the tween and the others of the tick go on.
void Tween::Run(const TweenCallback& callback)
{
    if (!callback)
        return;
    // Only ManagedException is caught; any other C++ exception passes on to the caller of Advance.
    try
    {
        callback();
    }
    catch (const ManagedException& exception)
    {
        Debug_LogException(exception.GetException());
    }
}
