/*
 * Runs a delivery puzzle in three rounds, where items are dragged onto places and a right drop
 * swaps the item for its result. Start wires the drop listeners, and SetupRound switches on the
 * pairings of the current round. SetKey must have stored the carried item's key before the drop,
 * because OnDropped compares it with the key that belongs to the place. One index ties a pairing
 * together: its place name, key, item, target and result sit at the same position.
 */
#include "Game/LvlDelivery.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
// Rows in pairing order (item, target and result i share a place and a key).
#define DELIVERY_LITERALS(X)                                                                                           \
    X(kPlace1, "place name C", "HouseC")                                                                              \
    X(kPlace2, "place name A", "HouseA")                                                                              \
    X(kPlace3, "place name B", "HouseB")                                                                              \
    X(kPlace4, "place name E", "HouseE")                                                                              \
    X(kPlace5, "place name D", "HouseD")                                                                              \
    X(kKey1, "key C", "ParcelC")                                                                                      \
    X(kKey2, "key A", "ParcelA")                                                                                      \
    X(kKey3, "key B", "ParcelB")                                                                                      \
    X(kKey4, "key E", "ParcelE")                                                                                      \
    X(kKey5, "key D", "ParcelD")                                                                                      \
    X(kDeliverySound, "delivery sound", "Delivered")
// The enum and the row table expand from the same list, so an id is also the index of its row.
enum DeliveryLiteral { DELIVERY_LITERALS(LEVEL_LITERAL_ID) };
const LevelLiteralRow kRows[] = {DELIVERY_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("LvlDelivery", kRows);
// Length of the place block and of the key block above; the items, targets and results arrays need
// as many entries.
const size_t kPairings = 5;
const int32_t kLastRound = 3;

// Item and target go on together; OnDropped switches both off again once the pairing is delivered.
void Offer(Game_LvlDelivery* self, int32_t pairing)
{
    SetActive(ArrayItem<VuruzEngine_GameObject*>(self->items, pairing), true);
    SetEnabled(ArrayItem<VuruzEngine_Behaviour*>(self->targets, pairing), true);
}

// A null key, as before the first SetKey, matches no row.
bool KeyIs(ScriptingString* key, size_t row)
{
    return key != nullptr && scripting_string_to_utf8(key) == g_Literals.Text(row);
}

void LvlDelivery_ctor(Game_LvlDelivery* self)
{
    // SetupRound has no case for 0, so a round left at zero would offer nothing.
    self->round = 1;
}
} // namespace

void LvlDelivery_Start(Game_LvlDelivery* self)
{
    LevelSceneController_Start(&self->base);
    // All five items get the listener now, those of later rounds included, so SetupRound only has
    // to switch things on.
    for (uintptr_t i = 0; i < kPairings; ++i)
        ListenToDropOn(ArrayItem<VuruzEngine_GameObject*>(self->items, static_cast<int32_t>(i)),
                       reinterpret_cast<ScriptingObject*>(self), "OnDropped");
    LvlDelivery_SetupRound(self);
}

void LvlDelivery_SetKey(Game_LvlDelivery* self, ScriptingString* key)
{
    // Holds until the next SetKey; a drop does not clear it.
    self->currentKey = key;
}

void LvlDelivery_SetupRound(Game_LvlDelivery* self)
{
    // Pairings 4 and 1, then 0 and 3, then 2: each of the five is offered in exactly one round.
    switch (self->round)
    {
    case 1:
        Offer(self, 4);
        Offer(self, 1);
        break;
    case 2:
        Offer(self, 0);
        Offer(self, 3);
        break;
    case 3:
        Offer(self, 2);
        break;
    default:
        break;
    }
}

void LvlDelivery_OnDropped(Game_LvlDelivery* self, VuruzEngine_Transform* place)
{
    const int32_t i = NamedIndex(place, g_Literals, kPlace1, kPairings);
    // The key must sit at the same offset as the place: for HouseD i is 4, so only kKey5, ParcelD,
    // counts. A negative i means the place is none of the five.
    if (i >= 0 && KeyIs(self->currentKey, kKey1 + static_cast<size_t>(i)))
    {
        SetActive(ArrayItem<VuruzEngine_GameObject*>(self->results, i), true);
        SetActive(ArrayItem<VuruzEngine_GameObject*>(self->items, i), false);
        SetEnabled(ArrayItem<VuruzEngine_Behaviour*>(self->targets, i), false);
        ++self->deliveredThisRound;
        PlayLevelSound(g_Literals, kDeliverySound);
    }
    // Every drop, counted or not, ends with the round test.
    if (self->deliveredThisRound == 1 && self->round == kLastRound)
        LevelSceneController_ClearLevelAfter(&self->base, kDeliveryClearSeconds);
    if (self->deliveredThisRound == 2)
    {
        // The round must advance before SetupRound, which reads it to pick the next items. The
        // count restarts at 0 because it is per round.
        ++self->round;
        self->deliveredThisRound = 0;
        LvlDelivery_SetupRound(self);
    }
}

VO2ROD_CLASS_BEGIN(Game_LvlDelivery, VUZ_GAME_IMAGE, "", "LvlDelivery", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    VO2ROD_FIELD(results, "VuruzEngine.GameObject[]", kFieldAttrPublic);
    VO2ROD_FIELD(items, "VuruzEngine.GameObject[]", kFieldAttrPublic);
    VO2ROD_FIELD(targets, "VuruzEngine.Behaviour[]", kFieldAttrPublic);
    VO2ROD_FIELD(deliveredThisRound, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(round, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(currentKey, "System.String", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", LvlDelivery_ctor, "System.Void", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("Start", LvlDelivery_Start, "System.Void", "", kMethodAttrFamily);
    VO2ROD_METHOD("SetKey", LvlDelivery_SetKey, "System.Void", "System.String", api);
    VO2ROD_METHOD("SetupRound", LvlDelivery_SetupRound, "System.Void", "", api);
    // Start passes this name to ListenToDropOn, so the two strings must stay the same.
    VO2ROD_METHOD("OnDropped", LvlDelivery_OnDropped, "System.Void", "VuruzEngine.Transform", api);
VO2ROD_CLASS_END()
