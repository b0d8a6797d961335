/*
 * Moves weights between three zones and turns each move into a beam angle. SelectWeight names the
 * weight and the drop brings only the zone, so the selection has to come first. A valid drop
 * changes the lists, the counts, the weight's recorded zone and the target angle together, then
 * lays every weight out again. The per-frame update turns the beam toward that angle and tests for
 * the win, which it passes to the base controller once.
 */
#include "Game/BalanceScaleLevel.h"
#include "Game/DragToTarget.h"
#include "Game/GameImage.h"
#include "Game/LevelLiterals.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SceneListTypes.h"
#include "Game/WeightPlace.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
// The order matters: the four weight names follow the indexes of the weights array and the three
// zone names follow the Zone values, because the code reaches them as kHeavyWeight + i and
// kPanAZone + zone.
#define BALANCE_SCALE_LITERALS(X)                                                                                      \
    X(kHeavyWeight, "heavy weight", "WeightHeavy")                                                                     \
    X(kLightWeightOne, "first light weight", "WeightLight1")                                                           \
    X(kLightWeightTwo, "second light weight", "WeightLight2")                                                          \
    X(kLightWeightThree, "third light weight", "WeightLight3")                                                         \
    X(kPanAZone, "pan A zone", "PanA")                                                                                 \
    X(kPanBZone, "pan B zone", "PanB")                                                                                 \
    X(kTableZone, "table zone", "Table")                                                                               \
    X(kTiltSound, "tilt sound", "BalanceTilt")
enum BalanceScaleLiteral
{
    BALANCE_SCALE_LITERALS(LEVEL_LITERAL_ID)
};
const LevelLiteralRow kBalanceScaleRows[] = {BALANCE_SCALE_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("BalanceScaleLevel", kBalanceScaleRows);

const int32_t kWeights = 4;
// The first three values index the lists, the counts, the tilt table and the zone names, so a
// reordering has to be made in all of them. kNoZone is only an answer for an unknown name and must
// never be used as an index.
enum Zone
{
    kPanA,
    kPanB,
    kTable,
    kNoZone,
};

typedef ManagedList<VuruzEngine_GameObject*> Weights;

ScriptingObject* Self(Game_BalanceScaleLevel* self)
{
    return &self->base.base.base.base.base.header;
}

// Index 0 is the heavy weight; the win test and the choice of tilt factor both rely on that.
VuruzEngine_GameObject* Weight(Game_BalanceScaleLevel* self, int32_t index)
{
    return Need(ArrayItem<VuruzEngine_GameObject*>(self->weights, index));
}

template <typename T>
T* ComponentOf(VuruzEngine_GameObject* gameObject, ScriptingClass* klass)
{
    return static_cast<T*>(static_cast<void*>(
        GameObject_GetComponent(Need(gameObject), scripting_class_get_type_object(klass))));
}

Game_WeightPlace* PlaceOf(VuruzEngine_GameObject* weight)
{
    return Need(ComponentOf<Game_WeightPlace>(weight, VO2ROD_CLASS(Game_WeightPlace)));
}

// Compares the name with the three zone literals in turn; the match is exact, so a renamed zone
// object in the scene stops accepting drops.
Zone ZoneNamed(const std::string& name)
{
    for (int32_t zone = kPanA; zone <= kTable; ++zone)
        if (name == g_Literals.Text(kPanAZone + zone))
            return static_cast<Zone>(zone);
    return kNoZone;
}

Weights* ListOf(Game_BalanceScaleLevel* self, Zone zone)
{
    // Listed in Zone order. There is no entry for kNoZone, so callers must have ruled it out.
    Weights* const lists[] = {self->onPanA, self->onPanB, self->onTable};
    return Need(lists[zone]);
}

int32_t* CountOf(Game_BalanceScaleLevel* self, Zone zone)
{
    int32_t* const counts[] = {&self->countA, &self->countB, &self->countTable};
    return counts[zone];
}

// The change of the difference A - B in weights: toward pan A tilts up, away from it down.
int32_t TiltOf(Zone from, Zone to)
{
    // Rows are the zone left, columns the zone entered. Moving from pan A to pan B gives -2, since
    // A loses one weight and B gains one; moving from the table to pan A gives 1, since only one
    // side changes.
    static const int32_t kTilt[3][3] = {{0, -2, -1}, {2, 0, 1}, {1, -1, 0}};
    return kTilt[from][to];
}

// Places all weights again, not just the moved one, because a pan's layout depends on how many
// weights it holds. With three on pan B, they take children 0, 1 and 2 of panBLayouts[2] in list
// order. On the table each weight goes to its own tableSpot instead, whatever the count.
void LayOut(Game_BalanceScaleLevel* self)
{
    for (int32_t zone = kPanA; zone <= kTable; ++zone)
    {
        Weights* list = ListOf(self, static_cast<Zone>(zone));
        const int32_t count = List_get_Count(list);
        for (int32_t i = 0; i < count; ++i)
        {
            VuruzEngine_GameObject* weight = Need(List_get_Item(list, i));
            VuruzEngine_Transform* home = PlaceOf(weight)->tableSpot;
            if (zone != kTable)
            {
                ScriptingArray* layouts = zone == kPanA ? self->panALayouts : self->panBLayouts;
                home = Transform_GetChild(Need(ArrayItem<VuruzEngine_Transform*>(layouts, count - 1)), i);
            }
            auto* drag = Need(ComponentOf<Game_DragToTarget>(weight, VO2ROD_CLASS(Game_DragToTarget)));
            // The new home is set before the snap, and for weights that stayed in their zone too,
            // as their slot may have changed.
            DragToTarget_SetHome(drag, home);
            DragToTarget_SnapToTarget(drag);
        }
    }
}

bool HeavyStandsOn(Game_BalanceScaleLevel* self, Zone zone)
{
    return List_Contains(ListOf(self, zone), Weight(self, 0));
}

// Defaults for the public fields; values saved with the scene replace them.
void BalanceScaleLevel_ctor(Game_BalanceScaleLevel* self)
{
    self->step = 0.12f;
    self->lightWeight = 1.0f;
    self->heavyWeight = 3.0f;
}
} // namespace

void BalanceScaleLevel_Start(Game_BalanceScaleLevel* self)
{
    // The base controller's start runs first, before this level adds its own listeners.
    LevelSceneController_Start(&self->base);
    for (int32_t i = 0; i < kWeights; ++i)
        ListenToDropOn(Weight(self, i), Self(self), "OnWeightDropped");
    // The counts follow the lists the scene starts with.
    for (int32_t zone = kPanA; zone <= kTable; ++zone)
        *CountOf(self, static_cast<Zone>(zone)) = List_get_Count(ListOf(self, static_cast<Zone>(zone)));
}

// A name that matches none of the four weights leaves the earlier selection in place.
void BalanceScaleLevel_SelectWeight(Game_BalanceScaleLevel* self, ScriptingString* name)
{
    const std::string text = scripting_string_to_utf8(Need(name));
    for (int32_t i = 0; i < kWeights; ++i)
        if (text == g_Literals.Text(kHeavyWeight + i))
            self->selected = Weight(self, i);
}

void BalanceScaleLevel_OnWeightDropped(Game_BalanceScaleLevel* self, VuruzEngine_Transform* zoneObject)
{
    // Leaves early without a new layout; a drop with no zone also keeps the selection.
    if (zoneObject == nullptr || self->selected == nullptr)
        return;
    Game_WeightPlace* place = PlaceOf(self->selected);
    const Zone from = ZoneNamed(place->zone != nullptr ? scripting_string_to_utf8(place->zone) : std::string());
    const Zone to =
        ZoneNamed(scripting_string_to_utf8(EngineObject_get_name(reinterpret_cast<VuruzEngine_Object*>(zoneObject))));
    // An unknown zone, or a drop back on the zone the weight came from, changes no list or angle.
    // The code still goes on to the layout below, which puts the weight back in its slot.
    if (from != kNoZone && to != kNoZone && from != to)
    {
        // The counts mirror the list sizes, and the win test reads them, so both have to change
        // together. The weight is appended to its new list and so takes the last slot there.
        --*CountOf(self, from);
        ++*CountOf(self, to);
        List_Remove(ListOf(self, from), self->selected);
        List_Add(ListOf(self, to), self->selected);
        place->zone = LiteralString(g_Literals, kPanAZone + to);
        PlayLevelSound(g_Literals, kTiltSound);
        // With the default numbers, the heavy weight going from the table to pan A adds 1 * 0.12 *
        // 3 = 0.36. Each light weight going from the table to pan B adds -0.12, so all three bring
        // the target back to where it began.
        const float factor = self->selected == Weight(self, 0) ? self->heavyWeight : self->lightWeight;
        self->targetZ += TiltOf(from, to) * self->step * factor;
    }
    // Cleared after every handled drop, so the next one does nothing until a weight is selected
    // again.
    self->selected = nullptr;
    LayOut(self);
}

void BalanceScaleLevel_UpdateBeam(Game_BalanceScaleLevel* self)
{
    // A new tween every frame: a fresh one moves nothing on its first tick, so the older ones carry
    // the beam and each lives its second out.
    Tweens_Rotate(Need(self->beam), VuruzEngine_Vector3{self->targetX, self->targetY, self->targetZ}, 1.0f);
    // The win is tested only with the table empty. The beam's tween above still runs after the
    // level is won.
    if (List_get_Count(Need(self->onTable)) != 0 || self->done)
        return;
    // With all four weights on the pans, a count of 1 that includes the heavy weight means the
    // three light ones are on the other pan. Either pan will do.
    if ((self->countB == 1 && HeavyStandsOn(self, kPanB)) || (self->countA == 1 && HeavyStandsOn(self, kPanA)))
    {
        // Set before the clear is scheduled, so the following frames do not schedule it again.
        self->done = true;
        SetActive(self->winObject, true);
        LevelSceneController_ClearLevelAfter(&self->base, 2.0f);
    }
}

VO2ROD_CLASS_BEGIN(Game_BalanceScaleLevel, VUZ_GAME_IMAGE, "", "BalanceScaleLevel",
                   VO2ROD_DEF(Game_LevelSceneController), kTypeAttrPublic)
    (void)ListRecords<VuruzEngine_GameObject*>::ListClass();
    const char* weights = "System.Collections.Generic.List`1<VuruzEngine.GameObject>";
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(beam, "VuruzEngine.Transform", pub);
    VO2ROD_FIELD(targetX, "System.Single", pub);
    VO2ROD_FIELD(targetY, "System.Single", pub);
    VO2ROD_FIELD(targetZ, "System.Single", pub);
    VO2ROD_FIELD(winObject, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(weights, "VuruzEngine.GameObject[]", pub);
    VO2ROD_FIELD(panALayouts, "VuruzEngine.Transform[]", pub);
    VO2ROD_FIELD(panBLayouts, "VuruzEngine.Transform[]", pub);
    VO2ROD_FIELD(onPanA, weights, pub);
    VO2ROD_FIELD(onPanB, weights, pub);
    VO2ROD_FIELD(onTable, weights, pub);
    VO2ROD_FIELD(step, "System.Single", pub);
    VO2ROD_FIELD(lightWeight, "System.Single", pub);
    VO2ROD_FIELD(heavyWeight, "System.Single", pub);
    VO2ROD_FIELD(selected, "VuruzEngine.GameObject", kFieldAttrPrivate);
    VO2ROD_FIELD(countB, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(countA, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(countTable, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(done, "System.Boolean", kFieldAttrPrivate);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", BalanceScaleLevel_ctor, "System.Void", "", op | kMethodAttrSpecialName);
    VO2ROD_METHOD("Start", BalanceScaleLevel_Start, "System.Void", "", kMethodAttrPrivate);
    // Registered as Update, the name by which the engine finds the method it calls each frame.
    VO2ROD_METHOD("Update", BalanceScaleLevel_UpdateBeam, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("SelectWeight", BalanceScaleLevel_SelectWeight, "System.Void", "System.String", op);
    // The name has to stay equal to the one Start passes when it listens for drops.
    VO2ROD_METHOD("OnWeightDropped", BalanceScaleLevel_OnWeightDropped, "System.Void", "VuruzEngine.Transform", op);
VO2ROD_CLASS_END()
