#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct ScriptingObject;

// A tween is a native object, not a managed one: scripts hold it only to chain settings in the
// statement that made it, and the tween manager owns it. Its managed target is kept by a strong
// handle, and a target whose engine object is gone kills the tween at the next tick.
typedef std::function<void()> TweenCallback;

enum class TweenProperty : int32_t
{
    Position,
    PositionX,
    PositionY,
    LocalPosition,
    LocalPositionX,
    LocalPositionY,
    Rotation,
    LocalRotation,
    LocalScale,
    SpriteAlpha,
    SpriteColor,
    Custom,
};

enum TweenLoopType : int32_t
{
    kLoopRestart = 0,
    kLoopYoyo = 1,
};

struct TweenValue
{
    float v[4];
};

class Tween
{
public:
    typedef std::function<TweenValue()> Getter;
    typedef std::function<void(const TweenValue&)> Setter;

    // target: the managed Transform or SpriteRenderer the property belongs to (null for Custom).
    Tween(TweenProperty property, ScriptingObject* target, const TweenValue& end, float duration);
    Tween(Getter getter, Setter setter, const TweenValue& end, float duration);
    ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween* SetDelay(float seconds);
    Tween* SetEase(int32_t ease);
    // loops -1 repeats for ever.
    Tween* SetLoops(int32_t loops, int32_t loopType);
    Tween* SetId(const std::string& id);
    // The game object of the scene component that made it (instance ID), for the per-object ID calls.
    Tween* SetOwner(int32_t gameObjectID);
    // Off for scene tweens, which are replayed; a code tween is done with once it completes.
    Tween* SetAutoKill(bool autoKill);
    Tween* OnStart(TweenCallback callback);
    Tween* OnUpdate(TweenCallback callback);
    Tween* OnComplete(TweenCallback callback);

    void Play();
    void Pause();
    void PlayForward();
    void PlayBackwards();
    void Restart(bool includeDelay);
    // Back to the start state, paused, loops and completion forgotten.
    void Rewind();
    // Without completing: the values stay where they are and no callback runs.
    void Kill();

    bool IsAlive() const { return !m_Killed; }
    bool IsPlaying() const { return m_Playing && !m_Killed; }
    bool IsComplete() const { return m_Complete; }
    bool IsBackwards() const { return m_Backwards; }
    float Elapsed() const { return m_Elapsed; }
    int32_t CompletedLoops() const { return m_CompletedLoops; }
    const std::string& Id() const { return m_Id; }
    int32_t Owner() const { return m_Owner; }
    ScriptingObject* Target() const;
    // Given by the manager as it takes the tween.
    uint64_t Serial() const { return m_Serial; }
    void SetSerial(uint64_t serial) { m_Serial = serial; }

    // One tick of the manager, in seconds of scaled time.
    void Advance(float deltaTime);

private:
    void Startup();
    void Complete();
    void ApplyAt(float elapsed, int32_t loop);
    bool TargetGone() const;
    TweenValue Read() const;
    void Write(const TweenValue& value);
    static void Run(const TweenCallback& callback);

    TweenProperty m_Property;
    uint32_t m_TargetHandle = 0;
    Getter m_Getter;
    Setter m_Setter;
    TweenValue m_Start{};
    TweenValue m_End;
    float m_Duration;
    int m_Components; // of the value that the property uses
    float m_Delay = 0.0f;
    float m_DelayLeft = 0.0f;
    float m_Elapsed = 0.0f;
    int32_t m_Ease = 0;
    int32_t m_Loops = 1;
    int32_t m_LoopType = kLoopRestart;
    int32_t m_CompletedLoops = 0;
    int32_t m_Owner = 0;
    uint64_t m_Serial = 0;
    std::string m_Id;
    TweenCallback m_OnStart;
    TweenCallback m_OnUpdate;
    TweenCallback m_OnComplete;
    bool m_AutoKill = true;
    bool m_Playing = true;
    bool m_Backwards = false;
    bool m_Started = false;
    bool m_Complete = false;
    bool m_Killed = false;
};
