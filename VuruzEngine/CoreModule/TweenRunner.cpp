/*
 * Runs colour and float tweens as coroutines on a host behaviour. StartTween stops the previous
 * routine, copies the tween into a new routine object and passes that to the host, whose coroutine
 * scheduling then calls MoveNext to advance the time and apply a value. The code is generic over
 * the tween type and reaches it only through ITweenValue, which supplies the target check,
 * duration, clock choice, apply step and managed classes. Init has to supply a host before
 * StartTween can do more than warn. The end of the file registers the managed classes and
 * instantiates the templates for the four tween types.
 */
#include "VuruzEngine/CoreModule/TweenRunner.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Time.h"
#include "VuruzEngine/CoreModule/TweenColor.h"
#include "VuruzEngine/CoreModule/TweenFloat.h"

// The tween value interface: what the runner asks of each tween type, and where its instances' records are.
template <typename T>
struct ITweenValue;

// Declared ahead of the ITweenValue specialisations, which name these classes through
// VO2ROD_CLASS; their definitions come from the VUZ_TWEEN_INSTANCE rows near the end.
VO2ROD_DECLARE_CLASS(TweenRunner_UI_ColorTween);
VO2ROD_DECLARE_CLASS(TweenRoutine_UI_ColorTween);
VO2ROD_DECLARE_CLASS(TweenRunner_UI_FloatTween);
VO2ROD_DECLARE_CLASS(TweenRoutine_UI_FloatTween);
VO2ROD_DECLARE_CLASS(TweenRunner_Typeset_ColorTween);
VO2ROD_DECLARE_CLASS(TweenRoutine_Typeset_ColorTween);
VO2ROD_DECLARE_CLASS(TweenRunner_Typeset_FloatTween);
VO2ROD_DECLARE_CLASS(TweenRoutine_Typeset_FloatTween);

// Both colour tween types derive from ColorTweenFields, so these functions take the base and need
// no tween type parameter. The flag is the one behaviour in which the two families differ.
template <bool disposeEnds>
struct ColorTweenOps
{
    static bool ValidTarget(const ColorTweenFields& tween) { return ColorTween_ValidTarget(tween); }
    static float Duration(const ColorTweenFields& tween) { return tween.m_Duration; }
    static bool UsesUnscaledTime(const ColorTweenFields& tween) { return tween.m_IgnoreTimeScale; }
    static void TweenValue(const ColorTweenFields& tween, float fraction) { ColorTween_TweenValue(tween, fraction); }
    // Read at compile time by TweenRoutine_Dispose to choose whether disposing a routine finishes
    // it.
    static constexpr bool kDisposeEndsRoutine = disposeEnds;
};

template <>
struct ITweenValue<VuruzEngine_UI_CoroutineTween_ColorTween> : ColorTweenOps<true>
{
    static ScriptingClass* RunnerClass() { return VO2ROD_CLASS(TweenRunner_UI_ColorTween); }
    static ScriptingClass* RoutineClass() { return VO2ROD_CLASS(TweenRoutine_UI_ColorTween); }
};

// With false, a disposed routine keeps its state, so a further MoveNext would carry on with the
// tween; the managed UI's version would return false instead.
template <>
struct ITweenValue<Typeset_ColorTween> : ColorTweenOps<false>
{
    static ScriptingClass* RunnerClass() { return VO2ROD_CLASS(TweenRunner_Typeset_ColorTween); }
    static ScriptingClass* RoutineClass() { return VO2ROD_CLASS(TweenRoutine_Typeset_ColorTween); }
};

// The float tween types hold their fields in a value member instead of deriving from them, so T is
// needed here to unwrap that member before calling the shared functions.
template <typename T, bool disposeEnds>
struct FloatTweenOps
{
    static bool ValidTarget(const T& tween) { return FloatTween_ValidTarget(tween.value); }
    static float Duration(const T& tween) { return tween.value.m_Duration; }
    static bool UsesUnscaledTime(const T& tween) { return tween.value.m_IgnoreTimeScale; }
    static void TweenValue(const T& tween, float fraction) { FloatTween_TweenValue(tween.value, fraction); }
    static constexpr bool kDisposeEndsRoutine = disposeEnds;
};

template <>
struct ITweenValue<VuruzEngine_UI_CoroutineTween_FloatTween> : FloatTweenOps<VuruzEngine_UI_CoroutineTween_FloatTween, true>
{
    static ScriptingClass* RunnerClass() { return VO2ROD_CLASS(TweenRunner_UI_FloatTween); }
    static ScriptingClass* RoutineClass() { return VO2ROD_CLASS(TweenRoutine_UI_FloatTween); }
};

template <>
struct ITweenValue<Typeset_FloatTween> : FloatTweenOps<Typeset_FloatTween, false>
{
    static ScriptingClass* RunnerClass() { return VO2ROD_CLASS(TweenRunner_Typeset_FloatTween); }
    static ScriptingClass* RoutineClass() { return VO2ROD_CLASS(TweenRoutine_Typeset_FloatTween); }
};

// Allocates the managed object and runs the constructor on it. The result has no host yet, so
// TweenRunner_Init must follow before a tween can run.
template <typename T>
TweenRunnerOf<T>* TweenRunner_New()
{
    TweenRunnerOf<T>* self = vo2rod_collections::NewObject<TweenRunnerOf<T>>(ITweenValue<T>::RunnerClass());
    TweenRunner_ctor(self);
    return self;
}

template <typename T>
void TweenRunner_ctor(TweenRunnerOf<T>* self)
{
    self->m_CoroutineContainer = nullptr;
    self->m_Tween = nullptr;
}

template <typename T>
void TweenRunner_Init(TweenRunnerOf<T>* self, VuruzEngine_MonoBehaviour* host)
{
    // Only the reference is replaced; a routine begun earlier stays in m_Tween. StopTween looks
    // for it on whichever host is stored at that time, so set the host before starting tweens.
    self->m_CoroutineContainer = host;
}

template <typename T>
void TweenRunner_StartTween(TweenRunnerOf<T>* self, T tween)
{
    // This is the engine's equality, not a pointer test, so a destroyed host counts as missing
    // too. The return comes before StopTween, which leaves m_Tween as it was.
    if (EngineObject_op_Equality(reinterpret_cast<VuruzEngine_Object*>(self->m_CoroutineContainer), nullptr))
    {
        Debug_LogWarning(reinterpret_cast<ScriptingObject*>(
            scripting_string_new("The tween runner has no host behaviour to run its coroutine on.")));
        return;
    }
    // Stopping comes before the active check, so the inactive path also drops the old routine.
    // Otherwise that routine could later overwrite the end value applied below.
    TweenRunner_StopTween(self);
    auto* gameObject = reinterpret_cast<VuruzEngine_GameObject*>(
        Component_get_gameObject(reinterpret_cast<VuruzEngine_Component*>(self->m_CoroutineContainer)));
    // Coroutines do not start on an inactive object, and the widget must still end at the target.
    if (!GameObject_get_activeInHierarchy(gameObject))
    {
        // Fraction 1 gives the end value in a single call, with no routine made and m_Tween left
        // null. A tween without a target does nothing here, as TweenValue checks for one itself.
        ITweenValue<T>::TweenValue(tween, 1.0f);
        return;
    }
    // The routine is stored before it is started. If its first step runs inside the start call and
    // the target event calls back into this runner, StopTween can already find it.
    self->m_Tween = TweenRunner_MakeRoutine(tween);
    MonoBehaviour_StartCoroutine(self->m_CoroutineContainer, &self->m_Tween->header);
}

template <typename T>
void TweenRunner_StopTween(TweenRunnerOf<T>* self)
{
    // Non-null means that a routine was started and not stopped since, not that it is still
    // running: MoveNext does not clear this field when a tween ends by itself. Stopping after a
    // natural end therefore still goes through the host.
    if (self->m_Tween == nullptr)
        return;
    // A plain pointer test, unlike the one in StartTween: only a null reference raises here, while
    // a destroyed host's reference passes on to the stop call.
    if (self->m_CoroutineContainer == nullptr)
        RaiseCorlibException("System", "NullReferenceException", "Object reference not set to an instance of an object");
    MonoBehaviour_StopCoroutineByEnumerator(self->m_CoroutineContainer, &self->m_Tween->header);
    self->m_Tween = nullptr;
}

// The tween is copied into the routine, so later changes to the caller's value do not reach a
// running tween. Nothing is checked or applied until the first MoveNext; state 0 marks that
// pending start.
template <typename T>
TweenRoutineOf<T>* TweenRunner_MakeRoutine(T tween)
{
    TweenRoutineOf<T>* routine = vo2rod_collections::NewObject<TweenRoutineOf<T>>(ITweenValue<T>::RoutineClass());
    routine->m_State = 0;
    routine->m_Current = nullptr;
    routine->m_Tween = tween;
    routine->m_Elapsed = 0.0f;
    return routine;
}

// Each call does one frame's step and returns true while another is wanted. With duration 0.5 and
// frames of 0.25, the first call applies fraction 0.5, the second applies 1 and still returns
// true, and the third finds 0.5 not below 0.5, applies 1 again and returns false.
template <typename T>
bool TweenRoutine_MoveNext(TweenRoutineOf<T>* self)
{
    typedef ITweenValue<T> Ops;
    switch (self->m_State)
    {
        case 0:
            // The state is set to finished before any work and becomes 1 only once the step has
            // been applied. Each return of false thus leaves the routine ended, as does an
            // exception raised by the target event, and later calls fall to the default case.
            self->m_State = -1;
            if (!Ops::ValidTarget(self->m_Tween))
                return false;
            self->m_Elapsed = 0.0f;
            break;
        case 1:
            self->m_State = -1;
            break;
        default:
            return false;
    }
    // A duration of zero or less goes to the end value on the first step, so the division below
    // never sees zero. Because the comparison is negated, a NaN duration or elapsed time also ends
    // the tween instead of running on.
    const float duration = Ops::Duration(self->m_Tween);
    // The step after the one that reached the duration applies the end value once more and ends.
    if (!(self->m_Elapsed < duration))
    {
        Ops::TweenValue(self->m_Tween, 1.0f);
        return false;
    }
    // Time is added before the value is applied, so the first step already shows one frame of
    // progress, not the start value. On the scaled clock a time scale of 0 adds nothing and the
    // tween holds its value; a tween that ignores the time scale keeps moving.
    self->m_Elapsed += Ops::UsesUnscaledTime(self->m_Tween) ? Time_get_unscaledDeltaTime() : Time_get_deltaTime();
    // The last frame usually overshoots: 0.6 elapsed of 0.5 gives 1.2, which is clamped to 1 so
    // that the target receives exactly the end fraction.
    Ops::TweenValue(self->m_Tween, Mathf_Clamp01(self->m_Elapsed / duration));
    self->m_Current = nullptr;
    self->m_State = 1;
    return true;
}

template <typename T>
ScriptingObject* TweenRoutine_get_Current(TweenRoutineOf<T>* self)
{
    return self->m_Current;
}

// A routine cannot be rewound; playing a tween again takes a new one, as StartTween makes on each
// start.
template <typename T>
void TweenRoutine_Reset(TweenRoutineOf<T>*)
{
    RaiseCorlibException("System", "NotSupportedException", "Specified method is not supported.");
}

template <typename T>
void TweenRoutine_Dispose(TweenRoutineOf<T>* self)
{
    // State -1 sends the next MoveNext to its default case, which returns false without applying
    // the end value. The choice is made at compile time, and the cast to void only marks the
    // parameter as used in the other branch.
    if constexpr (ITweenValue<T>::kDisposeEndsRoutine)
        self->m_State = -1;
    else
        (void)self;
}

namespace
{
template <typename S>
void DescribeTweenRunner(ClassBuilder& builder)
{
    // The registration passes in just the record type, so the record's own Tween typedef recovers
    // T for the method templates. In the signatures, !0 stands for the class's first generic
    // argument, the tween type.
    typedef typename S::Tween T;
    VO2ROD_FIELD_OF(S, m_CoroutineContainer, "VuruzEngine.MonoBehaviour", kFieldAttrPrivate);
    // Managed code sees the routine as a plain IEnumerator, although the native field has the
    // exact routine type. StartTween and StopTween rely on that exact type to reach the header.
    VO2ROD_FIELD_OF(S, m_Tween, "System.Collections.IEnumerator", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", TweenRunner_ctor<T>, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Init", TweenRunner_Init<T>, "System.Void", "VuruzEngine.MonoBehaviour", kMethodAttrPublic);
    VO2ROD_METHOD("StartTween", TweenRunner_StartTween<T>, "System.Void", "!0", kMethodAttrPublic);
    VO2ROD_METHOD("StopTween", TweenRunner_StopTween<T>, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("MakeRoutine", TweenRunner_MakeRoutine<T>, "System.Collections.IEnumerator", "!0",
                  kMethodAttrPrivate | kMethodAttrStatic);
}

template <typename S>
void DescribeTweenRoutine(ClassBuilder& builder)
{
    typedef typename S::Tween T;
    // The routine has to count as an IEnumerator for the host to step it as a coroutine. The
    // members below are virtual so that calls through the two interfaces can reach them.
    builder.Interface("System.Collections.IEnumerator");
    builder.Interface("System.IDisposable");
    VO2ROD_FIELD_OF(S, m_State, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, m_Current, "System.Object", kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, m_Tween, "!0", kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, m_Elapsed, "System.Single", kFieldAttrPrivate);
    const uint32_t member = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD("MoveNext", TweenRoutine_MoveNext<T>, "System.Boolean", "", member);
    VO2ROD_METHOD("get_Current", TweenRoutine_get_Current<T>, "System.Object", "", member | kMethodAttrSpecialName);
    VO2ROD_METHOD("Reset", TweenRoutine_Reset<T>, "System.Void", "", member);
    VO2ROD_METHOD("Dispose", TweenRoutine_Dispose<T>, "System.Void", "", member);
}

// Single-name aliases for the record types, passed as the Runner and Routine arguments in the rows
// below.
typedef TweenRunnerOf<VuruzEngine_UI_CoroutineTween_ColorTween> UIColorRunner;
typedef TweenRoutineOf<VuruzEngine_UI_CoroutineTween_ColorTween> UIColorRoutine;
typedef TweenRunnerOf<VuruzEngine_UI_CoroutineTween_FloatTween> UIFloatRunner;
typedef TweenRoutineOf<VuruzEngine_UI_CoroutineTween_FloatTween> UIFloatRoutine;
typedef TweenRunnerOf<Typeset_ColorTween> TypesetColorRunner;
typedef TweenRoutineOf<Typeset_ColorTween> TypesetColorRoutine;
typedef TweenRunnerOf<Typeset_FloatTween> TypesetFloatRunner;
typedef TweenRoutineOf<Typeset_FloatTween> TypesetFloatRoutine;
} // namespace

// One row per tween type: the runner, then its routine, in the tween's own assembly.
#define VUZ_TWEEN_INSTANCE(Owner, Runner, Routine, image, ns, argument)                                          \
    VO2ROD_GENERIC_INSTANCE(TweenRunner_##Owner, Runner, image, ns, "TweenRunner`1", VO2ROD_DEF(System_Object),  \
                            kTypeAttrNotPublic, argument, DescribeTweenRunner)                                    \
    VO2ROD_GENERIC_INSTANCE(TweenRoutine_##Owner, Routine, image, ns, "TweenRoutine`1", VO2ROD_DEF(System_Object), \
                            kTypeAttrNotPublic | kTypeAttrSealed, argument, DescribeTweenRoutine)
// The first argument is pasted into class names: UI_ColorTween yields TweenRunner_UI_ColorTween
// and TweenRoutine_UI_ColorTween, which must match the declarations at the top and the classes
// ITweenValue returns. A further tween type needs those declarations, an ITweenValue
// specialisation, a row here and a VUZ_TWEEN_FUNCTIONS line.
VUZ_TWEEN_INSTANCE(UI_ColorTween, UIColorRunner, UIColorRoutine, "VuruzEngine.UI.dll", "VuruzEngine.UI.CoroutineTween",
                   "VuruzEngine.UI.CoroutineTween.ColorTween")
VUZ_TWEEN_INSTANCE(UI_FloatTween, UIFloatRunner, UIFloatRoutine, "VuruzEngine.UI.dll", "VuruzEngine.UI.CoroutineTween",
                   "VuruzEngine.UI.CoroutineTween.FloatTween")
VUZ_TWEEN_INSTANCE(Typeset_ColorTween, TypesetColorRunner, TypesetColorRoutine, "Typeset.dll", "Typeset",
                   "Typeset.ColorTween")
VUZ_TWEEN_INSTANCE(Typeset_FloatTween, TypesetFloatRunner, TypesetFloatRoutine, "Typeset.dll", "Typeset",
                   "Typeset.FloatTween")
#undef VUZ_TWEEN_INSTANCE

#define VUZ_TWEEN_FUNCTIONS(T)                                                   \
    template TweenRunnerOf<T>* TweenRunner_New<T>();                             \
    template void TweenRunner_ctor<T>(TweenRunnerOf<T>*);                        \
    template void TweenRunner_Init<T>(TweenRunnerOf<T>*, VuruzEngine_MonoBehaviour*); \
    template void TweenRunner_StartTween<T>(TweenRunnerOf<T>*, T);                     \
    template void TweenRunner_StopTween<T>(TweenRunnerOf<T>*);                        \
    template TweenRoutineOf<T>* TweenRunner_MakeRoutine<T>(T);                   \
    template bool TweenRoutine_MoveNext<T>(TweenRoutineOf<T>*);                  \
    template ScriptingObject* TweenRoutine_get_Current<T>(TweenRoutineOf<T>*);   \
    template void TweenRoutine_Reset<T>(TweenRoutineOf<T>*);                     \
    template void TweenRoutine_Dispose<T>(TweenRoutineOf<T>*);
VUZ_TWEEN_FUNCTIONS(VuruzEngine_UI_CoroutineTween_ColorTween)
VUZ_TWEEN_FUNCTIONS(VuruzEngine_UI_CoroutineTween_FloatTween)
VUZ_TWEEN_FUNCTIONS(Typeset_ColorTween)
VUZ_TWEEN_FUNCTIONS(Typeset_FloatTween)
#undef VUZ_TWEEN_FUNCTIONS
