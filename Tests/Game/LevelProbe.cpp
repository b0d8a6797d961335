/*
 * Stands in for a level's main script and writes down, as one text line per call, what the pieces
 * ask of it. The class definition at the end binds method names to small native functions that
 * append to one shared list, and LevelProbe_TakeCalls hands that list to the test and empties it.
 * The place lookups are the exception: they record nothing and answer from arrays that the test
 * fills. Because the list is shared by all probes, lines from several of them appear in call
 * order, and lines not taken stay for whoever takes next.
 */
#include "Tests/Game/LevelProbe.h"
#include "Platform/SoundToolkit/SoundRecording.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
std::vector<std::string>& Calls()
{
    // Built on first use and kept until the program ends, so it does not depend on any probe being
    // alive.
    static std::vector<std::string> calls;
    return calls;
}

std::string NameOf(ScriptingObject* object)
{
    // A null argument becomes the word "null" in the line, so a test can check for it without a
    // crash.
    if (object == nullptr)
        return "null";
    return scripting_string_to_utf8(EngineObject_get_name(reinterpret_cast<VuruzEngine_Object*>(object)));
}

// The name is a template argument, so each name yields its own plain function that can be
// registered as a method without carrying any data. The argument must be an array with static
// storage; a string literal is not allowed there, hence the constants further down.
template <const char* name>
void Heard(GameTests_LevelProbe*)
{
    Calls().push_back(name);
}

template <const char* name>
void HeardInt(GameTests_LevelProbe*, int32_t value)
{
    // PiecePlaced with 3 gives "PiecePlaced 3".
    Calls().push_back(std::string(name) + " " + std::to_string(value));
}

template <const char* name>
void HeardObject(GameTests_LevelProbe*, ScriptingObject* object)
{
    Calls().push_back(std::string(name) + " " + NameOf(object));
}

void Swap(GameTests_LevelProbe* self, ScriptingObject* a, ScriptingObject* b)
{
    // Nothing in the probe sets this back, not even SwapFinished, which only records its line. A
    // test that needs a second swap clears the field itself.
    self->swapping = true;
    Calls().push_back("Swap " + NameOf(a) + " " + NameOf(b));
}

ScriptingObject* Place(ScriptingArray* places, int32_t index)
{
    // A missing array or an index outside it gives null: with five places, 0 to 4 are answered and
    // -1 and 5 are not. The length is cast to a signed type so that the comparison with the index
    // stays signed.
    if (places == nullptr || index < 0 || index >= static_cast<int32_t>(scripting_array_length(places)))
        return nullptr;
    // The elements are object references, so the element size is that of a pointer and the address
    // has to be read through once more.
    return *static_cast<ScriptingObject**>(scripting_array_element_address(places, sizeof(void*), index));
}

ScriptingObject* SlotPlace(GameTests_LevelProbe* self, int32_t index)
{
    return Place(self->slotPlaces, index);
}

ScriptingObject* FinalPlace(GameTests_LevelProbe* self, int32_t index)
{
    return Place(self->finalPlaces, index);
}

// The sounds played before the step are taken, so the test sees the order.
void StepTaken(GameTests_LevelProbe*)
{
    // Two sounds before the step give "Step after 2 sounds". Those sounds are used up by the
    // count, so a later look at the recording does not find them.
    Calls().push_back("Step after " + std::to_string(SoundRecording_Take().size()) + " sounds");
}

void FaceChosen(GameTests_LevelProbe*, int32_t value, int32_t kind)
{
    Calls().push_back("FaceChosen " + std::to_string(value) + " " + std::to_string(kind));
}

constexpr char kStirDone[] = "StirDone";
constexpr char kRubDone[] = "RubDone";
constexpr char kBoardCleared[] = "BoardCleared";
constexpr char kCheckColors[] = "CheckColors";
constexpr char kCheckTiles[] = "CheckTiles";
constexpr char kCheckOutlines[] = "CheckOutlines";
// Only the line is recorded; the probe plays no sound for this call.
constexpr char kPlayFlipSoundOnce[] = "PlayFlipSoundOnce";
constexpr char kPiecePlaced[] = "PiecePlaced";
constexpr char kItemLanded[] = "ItemLanded";
constexpr char kToggleLight[] = "ToggleLight";
constexpr char kStepDone[] = "StepDone";
constexpr char kSwapFinished[] = "SwapFinished";
constexpr char kGrabbed[] = "Grabbed";
constexpr char kItemTapped[] = "ItemTapped";
constexpr char kFlipped[] = "Flipped";
} // namespace

std::vector<std::string> LevelProbe_TakeCalls()
{
    // Swapping with an empty list returns the lines and clears the shared list in one go, so the
    // next take starts from nothing.
    std::vector<std::string> calls;
    calls.swap(Calls());
    return calls;
}

VO2ROD_CLASS_BEGIN(GameTests_LevelProbe, VUZ_BEHAVIOUR_TEST_IMAGE, "GameTests", "LevelProbe",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(revealDistance, "System.Single", kFieldAttrPublic);
    // The struct holds each array as a plain ScriptingArray pointer; the element type is given by
    // the type name here and has to agree with what the test stores.
    VO2ROD_FIELD(colors, "VuruzEngine.Color[]", kFieldAttrPublic);
    VO2ROD_FIELD(sprites, "VuruzEngine.Sprite[]", kFieldAttrPublic);
    VO2ROD_FIELD(swapping, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(locked, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(sortingCounter, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(blockingObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(darkNotification, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_FIELD(lightNotification, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_FIELD(slotPlaces, "VuruzEngine.Transform[]", kFieldAttrPublic);
    VO2ROD_FIELD(finalPlaces, "VuruzEngine.Transform[]", kFieldAttrPublic);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD("StirDone", Heard<kStirDone>, "System.Void", "", op);
    VO2ROD_METHOD("RubDone", Heard<kRubDone>, "System.Void", "", op);
    VO2ROD_METHOD("BoardCleared", Heard<kBoardCleared>, "System.Void", "", op);
    VO2ROD_METHOD("CheckColors", Heard<kCheckColors>, "System.Void", "", op);
    VO2ROD_METHOD("CheckTiles", Heard<kCheckTiles>, "System.Void", "", op);
    VO2ROD_METHOD("CheckOutlines", Heard<kCheckOutlines>, "System.Void", "", op);
    VO2ROD_METHOD("PlayFlipSoundOnce", Heard<kPlayFlipSoundOnce>, "System.Void", "", op);
    // Two methods share this name and differ in their parameters: the one without any records
    // "PiecePlaced", the one with a number adds it to the line.
    VO2ROD_METHOD("PiecePlaced", Heard<kPiecePlaced>, "System.Void", "", op);
    VO2ROD_METHOD("PiecePlaced", HeardInt<kPiecePlaced>, "System.Void", "System.Int32", op);
    VO2ROD_METHOD("ItemLanded", Heard<kItemLanded>, "System.Void", "", op);
    VO2ROD_METHOD("ToggleLight", Heard<kToggleLight>, "System.Void", "", op);
    VO2ROD_METHOD("StepDone", Heard<kStepDone>, "System.Void", "", op);
    VO2ROD_METHOD("Flipped", Heard<kFlipped>, "System.Void", "", op);
    VO2ROD_METHOD("SwapFinished", Heard<kSwapFinished>, "System.Void", "", op);
    VO2ROD_METHOD("Step", StepTaken, "System.Void", "", op);
    // The parameter is declared as the general behaviour type, so pieces of different classes can
    // pass themselves.
    VO2ROD_METHOD("Grabbed", HeardObject<kGrabbed>, "System.Void", "VuruzEngine.MonoBehaviour", op);
    VO2ROD_METHOD("ItemTapped", HeardObject<kItemTapped>, "System.Void", "VuruzEngine.MonoBehaviour", op);
    VO2ROD_METHOD("FaceChosen", FaceChosen, "System.Void", "System.Int32,System.Int32", op);
    VO2ROD_METHOD("Swap", Swap, "System.Void", "VuruzEngine.MonoBehaviour,VuruzEngine.MonoBehaviour", op);
    VO2ROD_METHOD("SlotPlace", SlotPlace, "VuruzEngine.Transform", "System.Int32", op);
    VO2ROD_METHOD("FinalPlace", FinalPlace, "VuruzEngine.Transform", "System.Int32", op);
VO2ROD_CLASS_END()
