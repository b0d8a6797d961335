/*
 * Runs a puzzle board whose pieces are swapped freely and judged only when the light is switched
 * off. LightSwitchOrderLevel_ToggleLight flips the dark state, tells the listeners, sets the light
 * and, on going dark, compares each piece's slot value with the expected one. A match shows the
 * win object and fires the animator's win trigger; LightSwitchOrderLevel_Win is a separate step
 * that plays the win sound and clears the level. The pieces share the board's swapping and dark
 * flags and ask it for the slot transforms.
 */
#include "Game/LightSwitchOrderLevel.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
const LevelLiteralRow kRows[] = {LIGHT_SWITCH_ORDER_LITERALS(LEVEL_LITERAL_ROW)};
const LevelLiteralTable& kTexts = g_LightSwitchOrderLiterals;
// The number of slot values per row, so both slot arrays need at least five entries.
const int32_t kValues = 5;
const float kClearDelay = 2.0f;

// The range is tested before the row, so a value such as -1 or 5 gives null even if the row is
// unset; a value from 0 to 4 with an unset row raises the null reference.
VuruzEngine_Transform* SlotOf(ScriptingArray* row, int32_t value)
{
    if (value < 0 || value >= kValues)
        return nullptr;
    return ArrayItem<VuruzEngine_Transform*>(Need(row), value);
}

// Compares by list position: piece i must hold expected[i], wherever it is drawn. With expected 2,
// 0, 1, pieces holding 2, 1, 0 fail at the second. The first mismatch ends the search, and an
// empty list counts as in order.
bool InOrder(Game_LightSwitchOrderLevel* self)
{
    for (int32_t i = 0; i < List_get_Count(Need(self->pieces)); ++i)
        if (Need(List_get_Item(self->pieces, i))->slotIndex != ArrayItem<int32_t>(Need(self->expected), i))
            return false;
    return true;
}

void CheckOrder(Game_LightSwitchOrderLevel* self)
{
    if (!InOrder(self))
        return;
    SetActive(self->winObject, true);
    // The board stays in its dark state on a win, but the overlay is lifted so that the result can
    // be seen.
    SetActive(self->darkOverlay, false);
    SetLevelTrigger(self->animator, kTexts, kLightWinTrigger);
}
} // namespace

LevelLiteralTable g_LightSwitchOrderLiterals("LightSwitchOrderLevel", kRows);

void LightSwitchOrderLevel_ctor(Game_LightSwitchOrderLevel* self)
{
    self->darkNotification = VuruzEvent_New();
    self->lightNotification = VuruzEvent_New();
    self->sortingCounter = kLightSortingStart;
}

void LightSwitchOrderLevel_ToggleLight(Game_LightSwitchOrderLevel* self)
{
    const bool wasDark = self->locked;
    // The flag flips before either notification, so a listener that reads it already sees the new
    // state.
    self->locked = !wasDark;
    PlayLevelSound(kTexts, wasDark ? kLightOnSound : kLightOffSound);
    SetActive(self->darkOverlay, self->locked);
    if (self->locked)
    {
        VuruzEvent_Invoke(Need(self->darkNotification));
        Light_set_intensity(Need(self->light), 0.0f);
        self->sortingCounter = kLightSortingStart;
        // This must follow the overlay being switched on above, or a winning board would end up
        // covered again. Going light never judges the order.
        CheckOrder(self);
    }
    else
    {
        VuruzEvent_Invoke(Need(self->lightNotification));
        Light_set_intensity(Need(self->light), kLightOnIntensity);
    }
}

void LightSwitchOrderLevel_SwapPieces(Game_LightSwitchOrderLevel* self, Game_SwapSlotPiece* a, Game_SwapSlotPiece* b)
{
    // The old value is saved before a is changed. With a at 3 and b at 1, a becomes 1 and b
    // becomes 3; without the copy both would end at 1. A null piece raises before either value
    // changes.
    const int32_t old = Need(a)->slotIndex;
    SwapSlotPiece_SetSlot(a, Need(b)->slotIndex, false);
    SwapSlotPiece_SetSlot(b, old, true);
    // Stays set until LightSwitchOrderLevel_ClearPicked or the setter resets it; the swap itself
    // does not judge the order.
    self->swapping = true;
}

VuruzEngine_Transform* LightSwitchOrderLevel_SlotInRowA(Game_LightSwitchOrderLevel* self, int32_t value)
{
    // Row A's own entry 0 is never read: value 0 goes to row B, values 1 to 4 to row A.
    return SlotOf(value == 0 ? self->rowBSlots : self->rowASlots, value);
}

VuruzEngine_Transform* LightSwitchOrderLevel_SlotInRowB(Game_LightSwitchOrderLevel* self, int32_t value)
{
    return SlotOf(self->rowBSlots, value);
}

void LightSwitchOrderLevel_Win(Game_LightSwitchOrderLevel* self)
{
    // The animator is stopped first, so it no longer drives the objects shown next.
    SetEnabled(self->animator, false);
    SetActive(self->winObject, true);
    SetActive(self->secondWinObject, true);
    PlayLevelSound(kTexts, kLightWinSound);
    LevelSceneController_ClearLevelAfter(&self->base, kClearDelay);
}

void LightSwitchOrderLevel_ClearPicked(Game_LightSwitchOrderLevel* self)
{
    self->swapping = false;
}

namespace
{
bool LightSwitchOrderLevel_get_Picked(Game_LightSwitchOrderLevel* self)
{
    return self->swapping;
}

void LightSwitchOrderLevel_set_Picked(Game_LightSwitchOrderLevel* self, bool value)
{
    self->swapping = value;
}

bool LightSwitchOrderLevel_get_Dark(Game_LightSwitchOrderLevel* self)
{
    return self->locked;
}

// Writes the flag alone, with no sound, notification, light change or order check; those come only
// with LightSwitchOrderLevel_ToggleLight.
void LightSwitchOrderLevel_set_Dark(Game_LightSwitchOrderLevel* self, bool value)
{
    self->locked = value;
}
} // namespace

VO2ROD_CLASS_BEGIN(Game_LightSwitchOrderLevel, VUZ_GAME_IMAGE, "", "LightSwitchOrderLevel",
                   VO2ROD_DEF(Game_LevelSceneController), kTypeAttrPublic)
    (void)ListRecords<Game_SwapSlotPiece*>::ListClass();
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(darkNotification, "VuruzEngine.Events.VuruzEvent", pub);
    VO2ROD_FIELD(lightNotification, "VuruzEngine.Events.VuruzEvent", pub);
    VO2ROD_FIELD(pieces, "System.Collections.Generic.List`1<SwapSlotPiece>", pub);
    VO2ROD_FIELD(expected, "System.Int32[]", pub);
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", pub);
    VO2ROD_FIELD(rowASlots, "VuruzEngine.Transform[]", pub);
    VO2ROD_FIELD(rowBSlots, "VuruzEngine.Transform[]", pub);
    VO2ROD_FIELD(secondWinObject, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(light, "VuruzEngine.Light", pub);
    VO2ROD_FIELD(winObject, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(darkOverlay, "VuruzEngine.GameObject", pub);
    // The pieces find this flag and locked by these names, so renaming either member breaks them.
    VO2ROD_FIELD(swapping, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(sortingCounter, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(locked, "System.Boolean", kFieldAttrPrivate);
    const uint32_t op = kMethodAttrPublic;
    const uint32_t accessor = op | kMethodAttrSpecialName;
    const char* const pair = "SwapSlotPiece,SwapSlotPiece";
    VO2ROD_METHOD(".ctor", LightSwitchOrderLevel_ctor, "System.Void", "", accessor);
    VO2ROD_METHOD("ToggleLight", LightSwitchOrderLevel_ToggleLight, "System.Void", "", op);
    VO2ROD_METHOD("SwapPieces", LightSwitchOrderLevel_SwapPieces, "System.Void", pair, op);
    VO2ROD_METHOD("SlotInRowA", LightSwitchOrderLevel_SlotInRowA, "VuruzEngine.Transform", "System.Int32", op);
    VO2ROD_METHOD("SlotInRowB", LightSwitchOrderLevel_SlotInRowB, "VuruzEngine.Transform", "System.Int32", op);
    VO2ROD_METHOD("Win", LightSwitchOrderLevel_Win, "System.Void", "", op);
    VO2ROD_METHOD("ClearPicked", LightSwitchOrderLevel_ClearPicked, "System.Void", "", op);
    VO2ROD_METHOD("get_Picked", LightSwitchOrderLevel_get_Picked, "System.Boolean", "", accessor);
    VO2ROD_METHOD("set_Picked", LightSwitchOrderLevel_set_Picked, "System.Void", "System.Boolean", accessor);
    VO2ROD_METHOD("get_Dark", LightSwitchOrderLevel_get_Dark, "System.Boolean", "", accessor);
    VO2ROD_METHOD("set_Dark", LightSwitchOrderLevel_set_Dark, "System.Void", "System.Boolean", accessor);
    // The names the pieces call the board by.
    VO2ROD_METHOD("Swap", LightSwitchOrderLevel_SwapPieces, "System.Void", pair, op);
    // These names lead to the same functions as SlotInRowA and SlotInRowB, so a change there
    // reaches both callers.
    VO2ROD_METHOD("SlotPlace", LightSwitchOrderLevel_SlotInRowA, "VuruzEngine.Transform", "System.Int32", op);
    VO2ROD_METHOD("FinalPlace", LightSwitchOrderLevel_SlotInRowB, "VuruzEngine.Transform", "System.Int32", op);
    VO2ROD_METHOD("SwapFinished", LightSwitchOrderLevel_ClearPicked, "System.Void", "", op);
VO2ROD_CLASS_END()
