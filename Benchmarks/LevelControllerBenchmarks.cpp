// Each level controller in its scripted run against the same frame without game scripts. The frame is
// a level scene's own work: 60 drifting 2D bodies, the tween runner, the behaviour passes and the frame
// clock. A scripted run enables one controller, with the few scene objects its frame and its event
// need, and gives it one scene-wired event per frame, called by name as the scene's wiring does. One
// row per controller class that registers a literal table; each row fails when anything raised (a
// controller short of an object stops before its work) and, where its event changes a field, when the
// field did not move.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "Benchmarks/Support/GameBenchmarkScene.h"
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Game/DragToTarget.h"
#include "Game/GameImage.h"
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "Game/SceneListTypes.h"
#include "Game/PressToFront.h"
#include "Platform/SoundToolkit/SoundToolkitImage.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "Platform/Tweens/TweenRunner.h"
#include "Platform/Tweens/TweensImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/LateBehaviourManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Input/TouchTable.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

namespace
{
// The program builds one scene, adds a disabled row for each level controller, and registers every
// row twice: argument 0 for the bare frame and argument 1 for the controller's run. RegisterRows
// starts it all through EnsureScene, where AddControllers pairs each class with its entry from
// Runs and Prepare resolves names to methods, offsets and argument pointers, so the timed loop
// does no lookups. BM_ControllerFrame then switches one row's parts on, sends an event before each
// Frame, and switches them off again. Rows are shared through s_Rows and must not change once
// registered, since benchmarks hold indices into it. Raised errors gather in s_Raised and
// s_FirstRaised, which are cleared before each run.
constexpr int kBodyCount = 60;

// An event's argument, as the scene's wiring passes it.
struct Argument
{
    // The kind decides how Prepare turns the argument into what the invoke call takes; only the
    // member that belongs to the kind is read.
    enum Kind
    {
        kNone,
        kInt,
        kFloat,
        kText,
        kObject
    } kind = kNone;
    int32_t number = 0;
    float real = 0.0f;
    // Only the pointer is kept until Prepare makes a managed string of it, so the text has to
    // outlive the table of runs. String literals and the literal tables' texts are what the runs
    // pass.
    const char* text = nullptr;
    void* object = nullptr;
};
Argument Int(int32_t value)
{
    return {Argument::kInt, value, 0.0f, nullptr};
}
Argument Float(float value)
{
    return {Argument::kFloat, 0, value, nullptr};
}
Argument Text(const char* value)
{
    return {Argument::kText, 0, 0.0f, value};
}
Argument Reference(void* value)
{
    return {Argument::kObject, 0, 0.0f, nullptr, value};
}

// One controller's run: the events it takes in turn, one a frame, the field that shows the work and
// the scene objects it needs.
struct Run
{
    // The list is cycled from its start in every measured run. It may be empty, and then the frame
    // alone is the work.
    std::vector<std::pair<const char*, Argument>> events;
    const char* moving = nullptr; // a field the run must change on a third of its frames at least
    // Called once, from Prepare, with the controller. An empty function means that nothing is
    // needed, and a false result turns the row into a failed one.
    std::function<bool(ScriptingObject*)> place;
    // Asked last, after the timed loop, and only when nothing was raised and the moving field
    // passed its test.
    std::function<bool(ScriptingObject*)> worked; // a further check after the run
};

// A controller with everything its run needs already resolved. The entries of methods and
// argumentValues go by event index, and argumentValues points into numbers and reals of the same
// row. A row may therefore be moved, which keeps the vectors' storage, but a copy would still
// point into the row it came from.
struct Row
{
    std::string owner;
    ScriptingObject* controller = nullptr;
    MonoBehaviour* native = nullptr;
    // The controller comes first, then each script made through NewScript or ScriptBeside while
    // its scene objects were placed. EnableParts switches the whole list together.
    std::vector<MonoBehaviour*> parts; // the controller and the scripts placed for it
    Run run;
    std::vector<const ScriptingMethod*> methods;
    std::vector<void*> argumentValues; // per event: null, or the address or reference passed
    // Storage for integer and float arguments, one slot per event whatever its kind, so that a
    // value has an address to pass for as long as the row lives.
    std::vector<int32_t> numbers;
    std::vector<float> reals;
    // Counted from the start of the managed object. It stays 0 for a run with no moving field, and
    // the comparison made with it is then ignored at the end.
    size_t movingOffset = 0;
    // Null for a row that can run; otherwise the reason that both of its benchmarks report instead
    // of measuring.
    const char* failure = nullptr;
};

std::vector<Row> s_Rows;
// Holds the step that stopped the scene, for the benchmarks to report. The text here stands until
// EnsureScene knows better.
const char* s_Failure = "scene start-up";
// Counts logged errors, through CountRaised, and exceptions thrown out of an event, through
// Invoke. One counter serves both, so the text in s_FirstRaised belongs to whichever came first.
int s_Raised = 0;
std::string s_FirstRaised;

// Installed while the scene starts and during the frames without scripts, where messages are not
// held against a row.
bool DropOutput(LogType, const char*, va_list)
{
    return false;
}

// Errors and exceptions during a run fail it: a controller that raises stops before its work.
bool CountRaised(LogType type, const char* format, va_list args)
{
    // Warnings and plain logs are let by: the scene has no sound bank, so a controller that asks
    // for a sound may warn in every frame without having failed.
    if (type == kLogTypeError || type == kLogTypeException || type == kLogTypeAssert)
    {
        // The old count is tested, so only the first message is formatted. Later ones cost an
        // increment, which keeps a controller that raises in every frame from spending the run on
        // text.
        if (s_Raised++ == 0)
        {
            // A longer message is cut to 255 characters and still ends in a null.
            char line[256];
            vsnprintf(line, sizeof(line), format, args);
            s_FirstRaised = line;
        }
    }
    return false;
}

// Scene values by field name, as the scene file sets them: the runs need no layout of each class.
template <typename T> bool Set(ScriptingObject* controller, const char* field, T value)
{
    // The field is found by name in the object's own class. A missing one gives false, which ends
    // the && chain of the caller and fails the row.
    const ScriptingField* found = scripting_class_get_field_from_name(scripting_object_get_class(controller), field);
    if (found == nullptr)
        return false;
    // The size comes from the C++ type of the argument and is not checked against the field, so
    // the caller must pass the exact type: 1.0e9f writes four bytes, true writes one, and an
    // object or array writes a pointer.
    std::memcpy(reinterpret_cast<char*>(controller) + scripting_field_get_offset(found), &value, sizeof(value));
    return true;
}

// A field that the class lacks reads as a zero value, not as an error. Invoke counts on this when
// it looks for an exception's message.
template <typename T> T Get(ScriptingObject* controller, const char* field)
{
    T value{};
    const ScriptingField* found = scripting_class_get_field_from_name(scripting_object_get_class(controller), field);
    if (found != nullptr)
        std::memcpy(&value, reinterpret_cast<char*>(controller) + scripting_field_get_offset(found), sizeof(value));
    return value;
}

// Every object the runs place starts here, with a Transform and z at 0, so callers that need a
// position give only x and y.
GameObject& NewNative(const char* name, float x = 0.0f, float y = 0.0f)
{
    GameObject& object = CreateGameObject(name, "Transform", nullptr);
    object.QueryComponent<Transform>()->SetPosition(Vector3f(x, y, 0.0f));
    return object;
}

// Gives the managed Transform and not the object, for fields that hold a Transform; NewObject is
// the counterpart for fields that hold a GameObject.
void* NewTransform(const char* name, float x = 0.0f, float y = 0.0f)
{
    return BenchmarkManagedTransform(NewNative(name, x, y));
}

void* NewObject(const char* name)
{
    return GetOrCreateScriptingWrapper(&NewNative(name));
}

// A component of the engine type on a new object, as its managed object.
void* NewComponent(const char* name, const Vuruz::Type& type)
{
    GameObject& object = NewNative(name);
    return GetOrCreateScriptingWrapper(AddComponent(object, &type, nullptr, nullptr));
}

// The scripts a run places take part in its frames only.
std::vector<MonoBehaviour*>* s_Placing = nullptr;

// The script gets an object of its own. While Prepare has s_Placing set, its native side is also
// noted in the row's parts; at other times the script is made but no row switches it. Null comes
// back when the script could not be added.
void* NewScript(const char* name, ScriptingClassPtr klass)
{
    ScriptingObject* script = AddBenchmarkScript(NewNative(name), klass);
    if (script != nullptr && s_Placing != nullptr)
        s_Placing->push_back(static_cast<MonoBehaviour*>(GetCachedPtrFromScriptingWrapper(script)));
    return script;
}

// A scene tween, not playing: a long move.
void* NewTween(const char* name, const char* id)
{
    auto* animation = static_cast<Tweens_TweenAnimation*>(NewScript(name, VO2ROD_CLASS(Tweens_TweenAnimation)));
    animation->endValue = VuruzEngine_Vector3{50.0f, 0.0f, 0.0f};
    animation->duration = 100.0f;
    // The id is made into a managed string here, so the runtime must be up.
    animation->id = scripting_string_new(id);
    animation->autoPlay = false;
    return animation;
}

// Calls make once per element, always with the same name, and a count of 0 gives an empty array.
// Since make is a plain function pointer, a lambda passed for it must capture nothing.
ScriptingArray* Objects(ScriptingClassPtr klass, int count, void* (*make)(const char*), const char* name)
{
    std::vector<void*> items;
    for (int i = 0; i < count; ++i)
        items.push_back(make(name));
    return BenchmarkObjectArray(klass, items);
}

ScriptingClassPtr Klass(const char* fullName)
{
    return scripting_class_from_full_name(fullName);
}

// T has to have the size of an element of the named class, because it sets both the array's
// element size and the step between elements. An empty vector gives an array of length 0, which is
// still an object and not null.
template <typename T> ScriptingArray* Values(const char* klass, const std::vector<T>& values)
{
    ScriptingArray* array = scripting_array_new(Klass(klass), sizeof(T), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        *static_cast<T*>(scripting_array_element_address(array, sizeof(T), i)) = values[i];
    return array;
}

// The owner must have a registered table, as the result of the search is used at once. A role that
// is not in the table is told by a row number at or past the count, and gives an empty text.
const char* Literal(const char* owner, const char* role)
{
    const LevelLiteralTable* table = FindLevelLiterals(owner);
    const size_t row = table->Find(role);
    return row < table->Count() ? table->Text(row) : "";
}

// The material goes through the object factory and has its fields reset before a managed wrapper
// is made for it.
void* NewMaterial()
{
    Object* material = Produce(&TypeRecords::Material, &TypeRecords::Material, 0, kMemBaseObject, kCreateObjectDefault);
    material->ResetFields();
    return GetOrCreateScriptingWrapper(material);
}

// A script on the object of another, as the scene has a piece's helpers beside it.
ScriptingObject* ScriptBeside(ScriptingObject* script, const char* klass)
{
    // The helper goes on the object that already carries the script, reached through the script's
    // native side. Like NewScript, this notes the helper in the row's parts while a run is being
    // placed.
    auto* native = static_cast<MonoBehaviour*>(GetCachedPtrFromScriptingWrapper(script));
    ScriptingObject* beside = AddBenchmarkScript(native->GetGameObject(), Klass(klass));
    if (beside != nullptr && s_Placing != nullptr)
        s_Placing->push_back(static_cast<MonoBehaviour*>(GetCachedPtrFromScriptingWrapper(beside)));
    return beside;
}

// The class name also serves as the name of each object.
ScriptingArray* Scripts(const char* klass, int count)
{
    std::vector<void*> items;
    for (int i = 0; i < count; ++i)
        items.push_back(NewScript(klass, Klass(klass)));
    return BenchmarkObjectArray(Klass(klass), items);
}

// Serves wherever a run needs some behaviour to switch on and off, since it brings no game script
// into the frame.
void* Animator()
{
    return NewComponent("Animator", TypeRecords::Animator);
}
// Behaviours of no game script: animators.
ManagedList<ScriptingObject*>* BehaviourList(int count)
{
    auto* list = List_New<ScriptingObject*>();
    for (int i = 0; i < count; ++i)
        List_Add(list, static_cast<ScriptingObject*>(Animator()));
    return list;
}

void* SpriteRenderer()
{
    return NewComponent("Sprite", TypeRecords::SpriteRenderer);
}

// The runs, by controller class. Events repeat without finishing the level: checks that find the
// puzzle unsolved, counters that climb, choices that alternate.
std::map<std::string, Run> Runs()
{
    // The table is built with the runtime already up, because some entries make managed objects or
    // read literal tables straight away. The place functions run later, when this function has
    // returned, so they capture the helpers and names below by value; a capture by reference would
    // point at locals that are gone.
    const char* kGameObject = "VuruzEngine.GameObject";
    const char* kInt = "System.Int32";
    auto objects = [](const char* klass, int count) { return Objects(Klass(klass), count, &NewObject, "Part"); };
    auto behaviours = [](int count)
    {
        // The name that Objects passes is ignored, as Animator names its own object.
        return Objects(
            Klass("VuruzEngine.Behaviour"), count, [](const char*) { return Animator(); }, "");
    };
    auto transforms = [](int count)
    {
        return Objects(
            Klass("VuruzEngine.Transform"), count, [](const char* n) { return NewTransform(n); }, "Point");
    };
    // Keys are class names and must match the owner of a literal table. A controller without an
    // entry becomes a failed row, while an entry that matches no controller is never looked at.
    std::map<std::string, Run> runs;
    // Two different weights take turns, so the selection has something new to hold in each frame.
    // Naming the same one every time would leave the field still and fail the row.
    runs["BalanceScaleLevel"] = {{{"SelectWeight", Text(Literal("BalanceScaleLevel", "heavy weight"))},
                                  {"SelectWeight", Text(Literal("BalanceScaleLevel", "first light weight"))}},
                                 "selected",
                                 [=](ScriptingObject* c)
                                 {
                                     // A weight still on the table: the beam follows and the win test runs every frame.
                                     auto* table = List_New<VuruzEngine_GameObject*>();
                                     List_Add(table, static_cast<VuruzEngine_GameObject*>(NewObject("Weight")));
                                     // The pans start as empty lists and not as null, and the
                                     // object in onTable is separate from the four in weights.
                                     return Set(c, "beam", NewTransform("Beam")) &&
                                            Set(c, "weights", objects(kGameObject, 4)) &&
                                            Set(c, "onPanA", List_New<VuruzEngine_GameObject*>()) &&
                                            Set(c, "onPanB", List_New<VuruzEngine_GameObject*>()) &&
                                            Set(c, "onTable", table) && Set(c, "targetZ", 0.36f);
                                 },
                                 nullptr};
    // The second event undoes the first, so the count can go on changing however long the
    // benchmark runs.
    runs["CatchCountLevel"] = {
        {{"Caught", {}}, {"ResetCatches", {}}},
        "catchCount",
        [](ScriptingObject* c)
        {
            ScriptingArray* catchers = Scripts("TapCatcher", 5);
            ScriptingArray* creatures = Scripts("WanderingTarget", 5);
            for (int i = 0; i < 5; ++i)
            {
                // The arrays hold references, so the element address is read once more to reach
                // the script itself.
                auto* catcher =
                    *static_cast<ScriptingObject**>(scripting_array_element_address(catchers, sizeof(void*), i));
                auto* creature =
                    *static_cast<ScriptingObject**>(scripting_array_element_address(creatures, sizeof(void*), i));
                // Each catcher gets its own object, animator and collider, and each creature a
                // SmoothFollow beside it with a target. The first field that cannot be set stops
                // the whole row.
                if (!Set(catcher, "caughtObject", NewObject("Caught")) || !Set(catcher, "animator", Animator()) ||
                    !Set(catcher, "collider", NewComponent("Collider", TypeRecords::BoxCollider2D)) ||
                    !Set(ScriptBeside(creature, "SmoothFollow"), "target", NewTransform("Target")))
                    return false;
            }
            return Set(c, "catchers", catchers) && Set(c, "creatures", creatures);
        },
        nullptr};
    // With no moving field and no further check, this row passes as long as nothing is raised. The
    // same holds for the other runs that give null for both.
    runs["CollectAndCheckLevel"] = {{{"ShowFeedback", {}}, {"HideFeedback", {}}},
                                    nullptr,
                                    [](ScriptingObject* c)
                                    {
                                        // The bootstrap script is stored in no field; it only has
                                        // to exist in the scene, so the test is that it was made.
                                        return Set(c, "feedback", NewObject("Feedback")) &&
                                               Set(c, "cursor", NewObject("Cursor")) &&
                                               NewScript("Bootstrap", Klass("GameBootstrap")) != nullptr;
                                    },
                                    nullptr};
    // The event object has no listeners added, so launching it has something to invoke but nothing
    // to call.
    runs["ConfettiBurstLevel"] = {{{"Launch", {}}},
                                  nullptr,
                                  [](ScriptingObject* c)
                                  { return Set(c, "onLaunch", VuruzEvent_New()) && Set(c, "mover", Animator()); },
                                  nullptr};
    runs["CrankDriveLevel"] = {{{"PlayCue", {}}},
                               nullptr,
                               [](ScriptingObject* c)
                               {
                                   return Set(c, "crank", NewScript("Crank", Klass("ClockHandDrag"))) &&
                                          Set(c, "animator", Animator()) &&
                                          Set(c, "tweenDriver", NewTween("Drive", "crank"));
                               },
                               nullptr};
    runs["DialMatchLevel"] = {{{"Check", {}}},
                              nullptr,
                              [=](ScriptingObject* c)
                              {
                                  // The one dial is off its value: each check walks to it and stops.
                                  auto* dials = List_New<ScriptingObject*>();
                                  List_Add(dials,
                                           static_cast<ScriptingObject*>(NewScript("Dial", Klass("SpriteCycleTile"))));
                                  // One expected value for the one dial, so the two lists are of
                                  // equal length.
                                  return Set(c, "dials", dials) && Set(c, "expected", Values<int32_t>(kInt, {1}));
                              },
                              nullptr};
    runs["DropAndSoundLevel"] = {
        {{"React", {}}}, nullptr, [](ScriptingObject* c) { return Set(c, "animator", Animator()); }, nullptr};
    runs["KnobAlphaLevel"] = {{{"Check", {}}},
                              nullptr,
                              [](ScriptingObject* c)
                              {
                                  return Set(c, "effectMaterial", NewMaterial()) && Set(c, "faded", SpriteRenderer()) &&
                                         Set(c, "knobA", NewTransform("KnobA")) &&
                                         Set(c, "knobB", NewTransform("KnobB")) &&
                                         Set(c, "reactionAnimator", Animator());
                              },
                              nullptr};
    runs["LightSwitchOrderLevel"] = {{{"ToggleLight", {}}},
                                     "locked",
                                     [=](ScriptingObject* c)
                                     {
                                         // The pieces and the expected order are empty but not
                                         // null, so code that walks them ends at once.
                                         return Set(c, "darkNotification", VuruzEvent_New()) &&
                                                Set(c, "lightNotification", VuruzEvent_New()) &&
                                                Set(c, "light", NewComponent("Light", TypeRecords::Light)) &&
                                                Set(c, "darkOverlay", NewObject("Dark")) &&
                                                Set(c, "pieces", List_New<ScriptingObject*>()) &&
                                                Set(c, "expected", Values<int32_t>(kInt, {})) &&
                                                Set(c, "winObject", NewObject("Win")) && Set(c, "animator", Animator());
                                     },
                                     nullptr};
    // Up and down are paired so that the view returns to where it began after four frames. If only
    // those two events change the field, it moves in two frames out of four, above the third that
    // is asked for.
    runs["LvlAlignment"] = {{{"ViewUp", {}}, {"ApplyView", {}}, {"ViewDown", {}}, {"ApplyView", {}}},
                            "view",
                            [](ScriptingObject* c)
                            {
                                return Set(c, "viewBase", NewObject("Base")) && Set(c, "view0", NewObject("View")) &&
                                       Set(c, "view1", NewObject("View")) && Set(c, "view2", NewObject("View")) &&
                                       Set(c, "transition", NewTween("Transition", "view"));
                            },
                            nullptr};
    // Spawning with a long interval: the frame's timer runs, the catches hold and settle below the top.
    runs["LvlCatchStack"] = {{{"Hold", {}}, {"Settle", {}}},
                             "hold",
                             [](ScriptingObject* c)
                             {
                                 // The interval of 1.0e9f is far beyond the time any run reaches.
                                 return Set(c, "climber", NewTransform("Climber", 0.0f, -100.0f)) &&
                                        Set(c, "spawning", true) && Set(c, "spawnInterval", 1.0e9f);
                             },
                             nullptr};
    runs["LvlColourMix"] = {
        {{"ShowTarget", {}}},
        nullptr,
        [=](ScriptingObject* c)
        {
            return Set(c, "swatch", SpriteRenderer()) && Set(c, "targets", Values<int32_t>(kInt, {1, 2})) &&
                   Set(c, "colours",
                       Values<VuruzEngine_Color>("VuruzEngine.Color", std::vector<VuruzEngine_Color>(10)));
        },
        nullptr};
    // The event arguments are part of the table, so the two "Nowhere" transforms are made while
    // the table is built and not when the scene objects are placed. The keys differ, so a field
    // written only by SetKey changes in every second frame, which is enough for the test.
    runs["LvlDelivery"] = {{{"SetKey", Text("First")},
                            {"OnDropped", Reference(NewTransform("Nowhere"))},
                            {"SetKey", Text("Second")},
                            {"OnDropped", Reference(NewTransform("Nowhere"))}},
                           "currentKey",
                           [=](ScriptingObject* c)
                           {
                               return Set(c, "results", objects(kGameObject, 5)) &&
                                      Set(c, "items", objects(kGameObject, 5)) && Set(c, "targets", behaviours(5));
                           },
                           nullptr};
    // The dial goes into an array here, where DialMatchLevel takes a list. Set does not compare
    // types, so the container has to be the one the field is declared with.
    runs["LvlDialCode"] = {{{"CheckDials", {}}},
                           nullptr,
                           [=](ScriptingObject* c)
                           {
                               return Set(c, "dials",
                                          Objects(
                                              Klass("SpriteCycleTile"), 1,
                                              [](const char*) { return NewScript("Dial", Klass("SpriteCycleTile")); },
                                              "")) &&
                                      Set(c, "expected", Values<int32_t>(kInt, {1}));
                           },
                           nullptr};
    // The timer cannot be named as the moving field: reset by the event and raised by the frame,
    // it would read about the same after each frame and count as still. Its value is checked once
    // at the end instead. The timeout of 1.0e9f keeps the idle branch out of the run.
    runs["LvlEchoSequence"] = {
        {{"ResetIdle", {}}},
        nullptr,
        [](ScriptingObject* c) { return Set(c, "awaitingInput", true) && Set(c, "idleTimeout", 1.0e9f); },
        // Reset by the event, raised by the frame: one frame's time on the timer.
        [](ScriptingObject* c) { return Get<float>(c, "idleTimer") > 0.0f && Get<float>(c, "idleTimer") < 0.1f; }};
    runs["LvlFiveTaps"] = {{{"Tap", {}}},
                           "count",
                           [](ScriptingObject* c)
                           { return Set(c, "feedback", NewObject("Feedback")) && Set(c, "animator", Animator()); },
                           nullptr};
    runs["LvlGridPath"] = {{{"Deselect", {}}},
                           nullptr,
                           [=](ScriptingObject* c)
                           { return Set(c, "stage", 1) && Set(c, "targetCells1", transforms(1)); },
                           nullptr};
    // There are no events, so the loop never calls Invoke and the row measures what the controller
    // does in the frame passes alone.
    runs["LvlLineUp"] = {{},
                         nullptr,
                         [=](ScriptingObject* c)
                         { return Set(c, "points", transforms(3)) && Set(c, "maxDistance", 1.0f); },
                         nullptr};
    // The two choices alternate, so each event asks for a value other than the one before it.
    runs["LvlMajorityRounds"] = {{{"ChooseOne", {}}, {"ChooseZero", {}}},
                                 "choice",
                                 [](ScriptingObject* c)
                                 {
                                     return Set(c, "choiceAnimator", Animator()) &&
                                            Set(c, "progressAnimator", Animator()) &&
                                            Set(c, "choicePanel", NewObject("Panel"));
                                 },
                                 nullptr};
    // The first stays at the origin and the second is placed at x = 5, so they begin five units
    // apart.
    runs["LvlMeet"] = {{{"Check", {}}},
                       nullptr,
                       [](ScriptingObject* c) {
                           return Set(c, "first", NewTransform("First")) &&
                                  Set(c, "second", NewTransform("Second", 5.0f, 0.0f));
                       },
                       nullptr};
    // The sprite arrays have length 0 but are set, so reading their length works.
    runs["LvlMeterBalance"] = {{{"UpdateCounters", {}}},
                               nullptr,
                               [=](ScriptingObject* c)
                               {
                                   return Set(c, "counterA", SpriteRenderer()) &&
                                          Set(c, "counterB", SpriteRenderer()) &&
                                          Set(c, "counterC", SpriteRenderer()) &&
                                          Set(c, "spritesA", objects("VuruzEngine.Sprite", 0)) &&
                                          Set(c, "spritesB", objects("VuruzEngine.Sprite", 0)) &&
                                          Set(c, "spritesC", objects("VuruzEngine.Sprite", 0));
                               },
                               nullptr};
    // An empty list of cards leaves only the cost of the calls themselves.
    runs["LvlPairMemory"] = {{{"LockAll", {}}, {"UnlockAll", {}}},
                             nullptr,
                             [](ScriptingObject* c) { return Set(c, "cards", List_New<ScriptingObject*>()); },
                             nullptr};
    // Five buttons go with five angles; the counts must stay equal if either is changed.
    // RandomOrderLevel below has the same shape, with five each of behaviours, animators and
    // rotations.
    runs["LvlPointedItem"] = {
        {{"OnItemTapped", Int(-1)}},
        "current",
        [=](ScriptingObject* c)
        {
            return Set(c, "remaining", List_New<int32_t>()) && Set(c, "itemButtons", behaviours(5)) &&
                   Set(c, "pointerA", NewTransform("Pointer")) && Set(c, "pointerB", NewTransform("Pointer")) &&
                   Set(c, "itemAngles",
                       Values<VuruzEngine_Vector3>("VuruzEngine.Vector3", std::vector<VuruzEngine_Vector3>(5)));
        },
        nullptr};
    // Two values are needed because repeating one would leave the field as it is. Nothing has to
    // be placed, and Prepare takes the null function as success.
    runs["LvlRubReveal"] = {{{"OnProgress", Float(0.3f)}, {"OnProgress", Float(0.5f)}}, "percent", nullptr, nullptr};
    runs["LvlSlotFit4"] = {{{"OnPieceReleased", {}}},
                           nullptr,
                           [](ScriptingObject* c)
                           {
                               // The pressed piece's name is not among the four: a release counts and places nothing.
                               GameObject& piece = NewNative("Loose");
                               AddBenchmarkScript(piece, VO2ROD_CLASS(Game_DragToTarget));
                               AddBenchmarkScript(piece, VO2ROD_CLASS(Game_PressToFront));
                               // All four entries are the same transform, and the same array
                               // contents serve for pieces and for slots, so one object stands in
                               // for eight.
                               std::vector<void*> pieces(4, BenchmarkManagedTransform(piece));
                               return Set(c, "pieces", BenchmarkObjectArray(Klass("VuruzEngine.Transform"), pieces)) &&
                                      Set(c, "slots", BenchmarkObjectArray(Klass("VuruzEngine.Transform"), pieces)) &&
                                      Set(c, "currentPiece", BenchmarkManagedTransform(piece));
                           },
                           nullptr};
    runs["LvlSlotFit6"] = {{{"ShowObject", {}}},
                           nullptr,
                           [](ScriptingObject* c) { return Set(c, "shownObject", NewObject("Shown")); },
                           nullptr};
    runs["LvlSortSides"] = {{{"DisableAll", {}}, {"EnableAll", {}}},
                            nullptr,
                            [=](ScriptingObject* c) { return Set(c, "itemDrags", behaviours(3)); },
                            nullptr};
    runs["LvlStagedRenderers"] = {
        {{"CheckStage", {}}},
        nullptr,
        [](ScriptingObject* c)
        {
            // One renderer of the stage still hidden: each check finds the stage open.
            void* renderer = SpriteRenderer();
            // The renderer is switched off through its native side, as the managed wrapper is all
            // that SpriteRenderer returns.
            static_cast<Behaviour*>(GetCachedPtrFromScriptingWrapper(static_cast<ScriptingObject*>(renderer)))
                ->SetEnabled(false);
            return Set(c, "stage", 1) &&
                   Set(c, "rendererSet1", BenchmarkObjectArray(Klass("VuruzEngine.Renderer"), {renderer}));
        },
        nullptr};
    runs["LvlStepAlong"] = {{{"SwapObjects", {}}},
                            nullptr,
                            [](ScriptingObject* c)
                            { return Set(c, "objectA", NewObject("A")) && Set(c, "objectB", NewObject("B")); },
                            nullptr};
    runs["LvlTapReveal"] = {{{"PlayOwn", {}}},
                            nullptr,
                            [](ScriptingObject* c)
                            {
                                // The field holds the GameObject and the object must also carry an
                                // Animator. NewComponent would give back the component, so the two
                                // steps are done by hand here.
                                GameObject& tapped = NewNative("D");
                                AddComponent(tapped, &TypeRecords::Animator, nullptr, nullptr);
                                return Set(c, "finishTween", NewTween("Finish", "finish")) &&
                                       Set(c, "objectD", GetOrCreateScriptingWrapper(&tapped));
                            },
                            nullptr};
    // The second event follows the first so that the flag can be set again; a tap repeated on its
    // own would find it already set.
    runs["LvlThreeSteps"] = {{{"Tap", {}}, {"StepEnded", {}}},
                             "busy",
                             [](ScriptingObject* c) { return Set(c, "animator", Animator()); },
                             nullptr};
    runs["LvlTileFace"] = {{{"PlayFlipSound", {}}, {"Check", {}}},
                           "flipSoundPlayed",
                           [](ScriptingObject* c)
                           {
                               // Every tile but the last faces front: each check walks them all.
                               std::vector<void*> tiles;
                               for (int i = 0; i < 12; ++i)
                               {
                                   tiles.push_back(NewTransform("Tile"));
                                   // Index 11 is the last of the twelve, turned half way round the
                                   // y axis. Moving the odd tile forward would let a check that
                                   // stops at the first mismatch end sooner and measure less work.
                                   if (i == 11)
                                       Transform_set_eulerAngles(static_cast<VuruzEngine_Transform*>(tiles.back()),
                                                                 VuruzEngine_Vector3{0.0f, 180.0f, 0.0f});
                               }
                               return Set(c, "tiles", BenchmarkObjectArray(Klass("VuruzEngine.Transform"), tiles)) &&
                                      Set(c, "keyPlaced", true);
                           },
                           nullptr};
    // Options 1 and 2 take turns, with two buttons and two tweens to go with them.
    runs["LvlTwelveChoice"] = {{{"Choose", Int(1)}, {"Choose", Int(2)}},
                               "chosen",
                               [=](ScriptingObject* c)
                               {
                                   return Set(c, "optionButtons", behaviours(2)) &&
                                          Set(c, "optionTweens",
                                              Objects(
                                                  Klass("Tweens.TweenAnimation"), 2,
                                                  [](const char*) { return NewTween("Option", "option"); }, ""));
                               },
                               nullptr};
    runs["LvlTwoChoiceSequence"] = {{{"CountTap", {}}},
                                    "tapCount",
                                    [](ScriptingObject* c) {
                                        return Set(c, "swapShown", NewObject("Shown")) &&
                                               Set(c, "swapHidden", NewObject("Hidden"));
                                    },
                                    nullptr};
    // Prepare makes each text into a string once, so the same event always passes the same
    // reference. Two events are needed for the field to receive a different one each frame.
    runs["NameMatchLevel"] = {
        {{"SetExpectedName", Text("First")}, {"SetExpectedName", Text("Second")}}, "expectedName", nullptr, nullptr};
    // Inputs 0, 1, 0, 1 against a pattern of ones: the progress climbs to 1 and falls back.
    runs["PatternInputLevel"] = {
        {{"InputFirst", {}}, {"InputSecond", {}}},
        "progress",
        [=](ScriptingObject* c)
        {
            // The window length, the pattern and the number of progress animators are all 4 and
            // belong together.
            return Set(c, "pattern", Values<int32_t>(kInt, {1, 1, 1, 1})) && Set(c, "inputAnimator", Animator()) &&
                   Set(c, "windowLength", 4) && Set(c, "window", List_New<int32_t>()) &&
                   Set(c, "entered", List_New<int32_t>()) &&
                   Set(c, "progressAnimators",
                       Objects(
                           Klass("VuruzEngine.Animator"), 4, [](const char*) { return Animator(); }, ""));
        },
        nullptr};
    runs["QueueJumpLevel"] = {{{"EnableAll", {}}, {"DisableAll", {}}},
                              nullptr,
                              [](ScriptingObject* c)
                              {
                                  auto* line = List_New<ScriptingObject*>();
                                  for (int i = 0; i < 4; ++i)
                                  {
                                      // Walkers are scripts, so they join the row's parts and rest
                                      // with the controller; their tap behaviours are animators
                                      // and are not in that list.
                                      auto* walker =
                                          static_cast<ScriptingObject*>(NewScript("Walker", Klass("QueueWalker")));
                                      List_Add(line, walker);
                                      if (!Set(walker, "tapBehaviour", Animator()))
                                          return false;
                                  }
                                  return Set(c, "line", line) && Set(c, "blocker", Animator());
                              },
                              nullptr};
    // The racks are short of pieces: each check reads both and stops.
    auto racks = [](ScriptingObject* c)
    {
        // Shared by the two runs that check racks. Each call makes two new racks, so the rows do
        // not share any.
        return Set(c, "rackOne", NewScript("Rack", Klass("NamedSlotRack"))) &&
               Set(c, "rackTwo", NewScript("Rack", Klass("NamedSlotRack")));
    };
    runs["RackCheckLevel"] = {{{"CheckRacks", {}}}, nullptr, racks, nullptr};
    runs["RandomOrderLevel"] = {
        {{"Pick", Int(-1)}},
        "current",
        [=](ScriptingObject* c)
        {
            return Set(c, "targetBehaviours", BehaviourList(5)) && Set(c, "remaining", List_New<int32_t>()) &&
                   Set(c, "targetAnimators",
                       Objects(
                           Klass("VuruzEngine.Animator"), 5, [](const char*) { return Animator(); }, "")) &&
                   Set(c, "targetRotations",
                       Values<VuruzEngine_Vector3>("VuruzEngine.Vector3", std::vector<VuruzEngine_Vector3>(5))) &&
                   Set(c, "pointerOne", NewTransform("Pointer")) && Set(c, "pointerTwo", NewTransform("Pointer"));
        },
        nullptr};
    // The event alone moves the field, so no scene objects are placed.
    runs["RandomRevealLevel"] = {{{"Report", {}}}, "reports", nullptr, nullptr};
    runs["ShellGameLevel"] = {{{"EnableChoices", {}}, {"DisableChoices", {}}},
                              nullptr,
                              [](ScriptingObject* c) { return Set(c, "choices", List_New<ScriptingObject*>()); },
                              nullptr};
    runs["SixChoiceColourLevel"] = {{{"EnableAll", {}}, {"DisableAll", {}}},
                                    nullptr,
                                    [](ScriptingObject* c) { return Set(c, "behaviours", BehaviourList(6)); },
                                    nullptr};
    runs["StepChainLevel"] = {
        {{"CorrectStep", {}}, {"WrongStep", {}}},
        "step",
        [=](ScriptingObject* c)
        {
            // Each of the six steps gets its own place, set while the array is being filled, and
            // six behaviours stand beside them, one for each step.
            return Set(c, "stepItems",
                       Objects(
                           Klass("ChainStepItem"), 6,
                           [](const char*)
                           {
                               void* item = NewScript("Step", Klass("ChainStepItem"));
                               Set(static_cast<ScriptingObject*>(item), "place", NewTransform("Place"));
                               return item;
                           },
                           "")) &&
                   Set(c, "stepBehaviours", behaviours(6)) && Set(c, "finishItems", List_New<ScriptingObject*>());
        },
        nullptr};
    runs["StrokeOrderController"] = {{{"BeginStroke", {}}, {"EndStroke", {}}}, "strokeActive", nullptr, nullptr};
    // One event is enough where the field is a running total: adding again changes it again, with
    // no second event to undo it. TapCountLevel relies on the same thing.
    runs["SumToTargetLevel"] = {{{"AddIngredient", Int(1)}},
                                "total",
                                [=](ScriptingObject* c) {
                                    return Set(c, "added", List_New<ScriptingObject*>()) &&
                                           Set(c, "ingredientPrefabs", objects(kGameObject, 4));
                                },
                                nullptr};
    runs["TapCountLevel"] = {{{"ItemLanded", {}}}, "taps", nullptr, nullptr};
    runs["TwinTriggerForceLevel"] = {{{"ArmFirst", {}}, {"Disarm", {}}},
                                     "first",
                                     [=](ScriptingObject* c) { return Set(c, "behaviours", behaviours(2)); },
                                     nullptr};
    runs["TwoCounterLevel"] = {{{"CheckRacks", {}}}, nullptr, racks, nullptr};
    runs["TwoKnobFocusLevel"] = {{{"Check", {}}},
                                 nullptr,
                                 [](ScriptingObject* c)
                                 {
                                     return Set(c, "reactionAnimator", Animator()) &&
                                            Set(c, "slider", NewScript("Slider", Klass("HeightGauge"))) &&
                                            Set(c, "effectMaterial", NewMaterial()) &&
                                            Set(c, "sliderMaterial", NewMaterial()) &&
                                            Set(c, "knobA", NewTransform("KnobA")) &&
                                            Set(c, "knobB", NewTransform("KnobB"));
                                 },
                                 nullptr};
    return runs;
}

// Calls one prepared event by its index. A failure is reported through s_Raised and s_FirstRaised
// as well as by the result, so the timed loop can ignore the result and keep going.
bool Invoke(Row& row, size_t event)
{
    ScriptingExceptionPtr exception = nullptr;
    // The runtime takes a pointer per parameter: the address of a number, or the reference itself
    // for a string or object. A null value means that the event has no parameter, and no array is
    // passed.
    void* arguments[] = {row.argumentValues[event]};
    scripting_method_invoke(row.methods[event], row.controller,
                            row.argumentValues[event] != nullptr ? arguments : nullptr, &exception);
    // The count goes up only for a real exception, because && skips the second part otherwise. The
    // text is built for the first one alone.
    if (exception != nullptr && s_Raised++ == 0)
    {
        ScriptingObject* thrown = reinterpret_cast<ScriptingObject*>(exception);
        s_FirstRaised = std::string(scripting_class_get_name(scripting_object_get_class(thrown))) + " in " +
                        row.run.events[event].first;
        // Added when the exception has a message, so the report reads as class name, "in", event
        // name, a colon and the message.
        if (auto* message = Get<ScriptingString*>(thrown, "_message"))
            s_FirstRaised += ": " + std::string(scripting_string_to_utf8(message));
    }
    return exception == nullptr;
}

// Takes four raw bytes whatever the field's type, as the value is only compared with the one from
// the frame before and never interpreted. For a reference this means its first four bytes.
int32_t Moving(const Row& row)
{
    int32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const char*>(row.controller) + row.movingOffset, sizeof(value));
    return value;
}

// Resolves a row once, before any timing, and returns null or a text that says what is wanting. It
// stops at the first trouble, which may leave the row half filled; the failure text then keeps
// BM_ControllerFrame from using it.
const char* Prepare(Row& row)
{
    ScriptingClassPtr klass = scripting_object_get_class(row.controller);
    // Both vectors get their full size before any address is taken from them. Growing them with
    // push_back in the loop could move the storage and leave earlier argument pointers dangling.
    row.numbers.resize(row.run.events.size());
    row.reals.resize(row.run.events.size());
    for (size_t i = 0; i < row.run.events.size(); ++i)
    {
        const Argument& argument = row.run.events[i].second;
        // The parameter count is part of the search, so an event given with an argument finds the
        // one-parameter form of a method and one without finds the form that takes none.
        const ScriptingMethod* method = scripting_class_get_method_from_name_ex(
            klass, row.run.events[i].first, argument.kind == Argument::kNone ? 0 : 1, kMethodFilterInstanceOnly,
            nullptr);
        if (method == nullptr)
            return "an event the class lacks";
        row.methods.push_back(method);
        row.numbers[i] = argument.number;
        row.reals[i] = argument.real;
        // Stays null for an event without an argument, which is how Invoke knows to pass nothing.
        void* value = nullptr;
        if (argument.kind == Argument::kInt)
            value = &row.numbers[i];
        else if (argument.kind == Argument::kFloat)
            value = &row.reals[i];
        else if (argument.kind == Argument::kText)
            value = scripting_string_new(argument.text);
        else if (argument.kind == Argument::kObject)
            value = argument.object;
        row.argumentValues.push_back(value);
    }
    // The name is looked up here so that a wrong one fails the row at once, and the loop reads
    // through the offset only.
    if (row.run.moving != nullptr)
    {
        const ScriptingField* field = scripting_class_get_field_from_name(klass, row.run.moving);
        if (field == nullptr)
            return "no such moving field";
        row.movingOffset = scripting_field_get_offset(field);
    }
    // Scripts made during the next call are collected into this row. The pointer is cleared right
    // after, since the row is still a local of AddControllers and will be moved.
    s_Placing = &row.parts;
    const bool placed = !row.run.place || row.run.place(row.controller);
    s_Placing = nullptr;
    return placed ? nullptr : "its scene objects";
}

// Physics comes first, then the clock, then the update and late update passes, so scripts see
// moved bodies and the new time. The physics step is a constant 1/60 of a second, which keeps the
// simulated time per frame the same however fast the machine runs.
void Frame()
{
    PhysicsManager2D& physics = *GetPhysicsManager2D();
    physics.Simulate(physics.GetDefaultPhysicsScene(), 1.0f / 60.0f);
    StepBenchmarkFrameClock();
    GetBehaviourManager().Update();
    GetLateBehaviourManager().Update();
}

void EnableParts(Row& row, bool enabled)
{
    // Must be called in pairs around a run: a row left on would add its work to every later
    // benchmark, the frames without scripts included.
    for (MonoBehaviour* part : row.parts)
        part->SetEnabled(enabled);
}

// Every class that registers a literal table and is a level controller gets a row, in table order.
bool AddControllers()
{
    ScriptingClassPtr base = VO2ROD_CLASS(Game_LevelSceneController);
    const ScriptingImage* image = scripting_class_get_image(base);
    // Built once for all rows; each row copies its own entry out of it.
    std::map<std::string, Run> runs = Runs();
    for (const LevelLiteralTable* table : LevelLiteralTables())
    {
        // The classes are looked up without a namespace in the image that holds the base class.
        ScriptingClassPtr klass = scripting_class_from_name(image, "", table->Owner());
        // Other classes register literal tables too, so an owner that is not a class here, or not
        // a level controller, is passed over without a row.
        if (klass == nullptr || !scripting_class_is_subclass_of(klass, base))
            continue;
        Row row;
        row.owner = table->Owner();
        GameObject& object = CreateGameObject(table->Owner(), "Transform", nullptr);
        // A script that cannot be added ends the whole scene and not just its row, unlike a
        // missing run below.
        row.controller = AddBenchmarkScript(object, klass);
        if (row.controller == nullptr)
            return false;
        row.native = static_cast<MonoBehaviour*>(GetCachedPtrFromScriptingWrapper(row.controller));
        // The controller goes in before Prepare runs, so it is first in the list and is switched
        // off even when its row fails.
        row.parts.push_back(row.native);
        auto found = runs.find(row.owner);
        // The row is kept with its failure, so a controller that nobody has scripted shows up in
        // the results as an error and is not left out silently.
        if (found == runs.end())
            row.failure = "no scripted run";
        else
        {
            row.run = found->second;
            row.failure = Prepare(row);
        }
        // Moved, not copied: the move carries over the storage that the argument pointers refer
        // to.
        s_Rows.push_back(std::move(row));
    }
    return true;
}

// The runtime starts once per program, with the extra images every file declares.
const ManagedBenchmarkImages kImages{VUZ_PHYSICS2D_MODULE_IMAGE, VUZ_TWEENS_IMAGE, VUZ_SOUND_TOOLKIT_IMAGE, VUZ_GAME_IMAGE};

bool EnsureScene()
{
    // The body runs at the first call only. Later calls return the stored answer, so a failed
    // start is not tried again and s_Failure keeps its reason.
    static const bool ready = []
    {
        SetPrintHook(&DropOutput);
        // A non-null result names the step that failed, and that text is what the benchmarks show.
        if (const char* step = StartManagedBenchmarkRuntime(
                {VUZ_PHYSICS2D_MODULE_IMAGE, VUZ_TWEENS_IMAGE, VUZ_SOUND_TOOLKIT_IMAGE, VUZ_GAME_IMAGE}))
        {
            s_Failure = step;
            return false;
        }
        SetPrintHook(&DropOutput);
        // As a shipped player logs: the scene has no sound bank, so each sound asked for is a warning.
        SetStackTraceLogTypeOverride(kLogTypeWarning, kStackTraceLogNone);
        SetStackTraceLogTypeOverride(kLogTypeLog, kStackTraceLogNone);
        StartBenchmarkGameFrame();
        MakeBenchmarkMainCamera();
        // The bodies, the camera and the tween runner belong to no row and stay active throughout,
        // so they are part of the frame for both arguments.
        AddBenchmarkDriftingBodies(kBodyCount);
        AddBenchmarkScript(CreateGameObject("Tween Runner", "Transform", nullptr), VO2ROD_CLASS(Tweens_TweenRunner));
        if (!AddControllers())
        {
            SetPrintHook(nullptr);
            s_Failure = "level controllers";
            return false;
        }
        // The first frame runs every start step (which finds no level row here and stops early).
        Frame();
        // Rows are switched off only after a frame in which all of them were on, so their start
        // steps are behind them before anything is timed.
        for (Row& row : s_Rows)
            EnableParts(row, false);
        // One frame passes with every row off, which is the state that each later benchmark starts
        // from and returns to.
        Frame();
        SetPrintHook(nullptr);
        return true;
    }();
    return ready;
}

// Argument 1: the controller runs and takes its events; 0: the same frame without game scripts.
void BM_ControllerFrame(benchmark::State& state, size_t index)
{
    // The benchmark library may call this several times with growing iteration counts. The scene
    // and the controller's fields carry over from call to call, while the event index and the
    // counters below start afresh.
    if (!EnsureScene())
        return state.SkipWithError(s_Failure);
    Row& row = s_Rows[index];
    if (row.failure != nullptr)
        return state.SkipWithError(row.failure);
    // All rows are off here, so this measures the same frame whichever controller it is listed
    // under. The difference from argument 1 is the controller's cost.
    if (state.range(0) == 0)
    {
        SetPrintHook(&DropOutput);
        for (auto _ : state)
            Frame();
        SetPrintHook(nullptr);
        return;
    }
    EnableParts(row, true);
    s_Raised = 0;
    s_FirstRaised.clear();
    // The parts are already on at this point, and the counters are cleared before the hook goes
    // in, so only this run is counted.
    SetPrintHook(&CountRaised);
    const size_t events = row.run.events.size();
    size_t next = 0;
    int64_t moves = 0;
    // The first value is taken before any event, so a change in the very first frame counts.
    int32_t last = Moving(row);
    for (auto _ : state)
    {
        if (events != 0)
        {
            Invoke(row, next);
            // Wraps by comparison: with two events the index goes 0, 1, 0, 1.
            next = next + 1 == events ? 0 : next + 1;
        }
        Frame();
        // Read after the whole frame, so a change may come from the event or from the update
        // passes, but one that is undone within the same frame is not seen.
        const int32_t now = Moving(row);
        moves += now != last ? 1 : 0;
        last = now;
    }
    SetPrintHook(nullptr);
    // Switched off before any result is judged, so a row that fails leaves nothing running for the
    // rows after it.
    EnableParts(row, false);
    // An exception is reported ahead of a still field, as it is the likelier cause of it. The
    // quota uses whole-number division: 100 iterations ask for 33 moves, while 1 or 2 ask for
    // none, so the library's short trial calls are not failed for being short.
    if (s_Raised != 0)
        state.SkipWithError(("raised: " + s_FirstRaised).c_str());
    else if (row.run.moving != nullptr && moves < state.iterations() / 3)
        state.SkipWithError("its event did no work");
    else if (row.run.worked && !row.run.worked(row.controller))
        state.SkipWithError("its run went wrong");
}

// The rows need the literal tables, registered at start-up, and the runtime, started on the first run.
int RegisterRows()
{
    // The list of rows is known only once the scene is built, so they are registered by call and
    // not by macro. If the scene fails, a single benchmark is registered to carry the reason, and
    // the program does not end with an empty list that looks like success.
    if (!EnsureScene())
    {
        benchmark::RegisterBenchmark("BM_ControllerFrame",
                                     [](benchmark::State& state) { state.SkipWithError(s_Failure); });
        return 0;
    }
    for (size_t i = 0; i < s_Rows.size(); ++i)
        benchmark::RegisterBenchmark(("BM_ControllerFrame/" + s_Rows[i].owner).c_str(), &BM_ControllerFrame, i)
            ->Arg(0)
            ->Arg(1)
            ->Unit(benchmark::kMicrosecond);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    // Registration must come before the run call, which only knows the benchmarks registered by
    // then. The whole scene is therefore built even when the command line selects few rows or
    // none.
    RegisterRows();
    benchmark::Initialize(&argc, argv);
    // Initialize takes out the options it knows, so anything left is a mistake on the command line
    // and ends the program with 1 before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
