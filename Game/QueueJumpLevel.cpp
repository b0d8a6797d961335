/*
 * Runs the queue puzzle: a routine spawns one character per slot, taps reorder or shorten the
 * line, and an emptied line brings the next queue or the finale. The line list is the current
 * order, and a character's queueIndex has to equal its place there, so each move updates both. A
 * tap switches touch off for the whole line, and the moving character's report switches it on
 * again. A reset runs the same routine class in its restoring mode, working from savedLine, and
 * touch then returns only when every saved character has reported its arrival.
 */
#include "Game/QueueJumpLevel.h"
#include "Game/GameImage.h"
#include "Game/LevelLiterals.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
#define QUEUE_JUMP_LITERALS(X) X(kLeaveSound, "leave sound", "QueueLeave")
enum QueueJumpLiteral
{
    QUEUE_JUMP_LITERALS(LEVEL_LITERAL_ID)
};
const LevelLiteralRow kQueueJumpRows[] = {QUEUE_JUMP_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("QueueJumpLevel", kQueueJumpRows);

const VuruzEngine_Vector3 kEntry{15.0f, -4.5f, 0.0f};
const float kEntrySeconds = 1.5f;
const float kSpacing = 0.25f;
// The last character waits kSpacing and then this, 0.25 + 1.25 = 1.5 seconds, which equals
// kEntrySeconds. Touch therefore comes on as the last entry move ends; change the three together.
const float kSettle = 1.25f;
const int32_t kLastQueue = 2;

typedef ManagedList<Game_QueueWalker*> Line;


// Copies the list but not the characters: both lists point to the same walkers. Taps insert into
// and remove from the line, and without a separate list they would change the saved order too.
Line* CopyOf(Line* line)
{
    Line* copy = List_New<Game_QueueWalker*>(List_get_Count(Need(line)));
    for (int32_t i = 0; i < List_get_Count(line); ++i)
        List_Add(copy, List_get_Item(line, i));
    return copy;
}

VuruzEngine_Transform* Slot(Game_QueueJumpLevel* self, int32_t index)
{
    return Need(ArrayItem<VuruzEngine_Transform*>(self->slots, index));
}

// World x of a slot. The walkers tween their local x to this value, so the two spaces must agree
// for them.
float SlotX(Game_QueueJumpLevel* self, int32_t index)
{
    return Transform_get_position(Slot(self, index)).x;
}

ScriptingArray* KindsOf(Game_QueueJumpLevel* self, int32_t queue)
{
    ScriptingArray* const kinds[] = {self->kindsOne, self->kindsTwo, self->kindsThree};
    // Queue 1 gives kindsTwo. A number outside 0 to 2 gives null, and SpawnStep then leaves the
    // prefab's state as it is.
    return queue >= 0 && queue <= kLastQueue ? kinds[queue] : nullptr;
}

void StartRoutine(Game_QueueJumpLevel* self, bool restoring)
{
    // Step is not set here: both modes count up from the zero of a fresh object.
    auto* routine = reinterpret_cast<Game_QueueJumpRoutine*>(GameRoutine_New(VO2ROD_CLASS(Game_QueueJumpRoutine), 0.0f));
    routine->owner = self;
    routine->restoring = restoring;
    MonoBehaviour_StartCoroutine(&self->base.base, &routine->base.header);
}

// Works on the current line only, so a character that has left keeps its tap off until a restore
// puts it back in the line. The blocker is switched the same way as the taps: on when they are on.
void SetTouch(Game_QueueJumpLevel* self, bool enabled)
{
    Line* line = Need(self->line);
    for (int32_t i = 0; i < List_get_Count(line); ++i)
    {
        Game_QueueWalker* character = Need(List_get_Item(line, i));
        if (enabled)
            QueueWalker_EnableTap(character);
        else
            QueueWalker_DisableTap(character);
    }
    SetEnabled(self->blocker, enabled);
}

// Sends the character after its kind's exit and closes the gap behind it. Touch stays off until
// OnLeft seats the character.
void Leave(Game_QueueJumpLevel* self, Game_QueueWalker* character, int32_t kind, int32_t index)
{
    PlayLevelSound(g_Literals, kLeaveSound);
    auto* exit = Need(ArrayItem<Tweens_TweenAnimation*>(self->exits, kind));
    QueueWalker_FollowTo(character, TransformOf(exit));
    TweenAnimation_DORestart(exit);
    // OnLeft has no argument, so the character is remembered here for it.
    self->leaving = List_get_Item(self->line, index);
    // Indices are still the old ones because the removal comes last. Leaving from index 1 of a
    // line of four slides 2 to 1 and 3 to 2, then removes entry 1.
    for (int32_t j = index + 1; j < List_get_Count(self->line); ++j)
        QueueWalker_SlideTo(Need(List_get_Item(self->line, j)), j - 1, SlotX(self, j - 1));
    List_RemoveAt(self->line, index);
}

// Moves the character forward and shifts those it passes back by one. The caller ensures index is
// greater than by, so the target is at least 1.
void Jump(Game_QueueJumpLevel* self, Game_QueueWalker* character, int32_t index, int32_t by)
{
    const int32_t target = index - by;
    QueueWalker_HopTo(character, target, SlotX(self, target));
    // From index 4 with a jump of 2 the target is 2, so 2 slides to 3 and 3 to 4. The list is
    // edited afterwards, since this loop reads the old order.
    for (int32_t j = target; j < index; ++j)
        QueueWalker_SlideTo(Need(List_get_Item(self->line, j)), j + 1, SlotX(self, j + 1));
    // Removing first does not disturb the target, which lies in front of the removed entry.
    List_RemoveAt(self->line, index);
    List_Insert(self->line, target, character);
}

// Each call spawns one character and waits kSpacing; the call after the last slot only waits for
// kSettle, and the next one opens the line to touch and ends. The line must be empty at the start,
// because characters are appended to it.
bool SpawnStep(Game_QueueJumpRoutine* self)
{
    Game_QueueJumpLevel* owner = self->owner;
    const int32_t slots = scripting_array_length32(Need(owner->slots));
    if (self->step < slots)
    {
        const int32_t b = self->step++;
        auto* copy = reinterpret_cast<VuruzEngine_GameObject*>(EngineObject_Instantiate(
            reinterpret_cast<VuruzEngine_Object*>(Need(owner->characterPrefab)), kEntry, Quaternion_get_identity()));
        auto* character = static_cast<Game_QueueWalker*>(static_cast<void*>(
            GameObject_GetComponent(copy, scripting_class_get_type_object(VO2ROD_CLASS(Game_QueueWalker)))));
        Need(character);
        Tweens_Move(TransformOf(character), Transform_get_position(Slot(owner, b)), kEntrySeconds);
        List_Add(owner->line, character);
        // The index is the place the character has just taken in the line, which holds as the line
        // started empty.
        character->queueIndex = b;
        if (ScriptingArray* kinds = KindsOf(owner, owner->queueNumber))
            QueueWalker_SetState(character, ArrayItem<int32_t>(kinds, b));
        self->base.current = GameRoutine_WaitFor(kSpacing);
        return true;
    }
    if (self->step == slots)
    {
        ++self->step;
        self->base.current = GameRoutine_WaitFor(kSettle);
        return true;
    }
    QueueJumpLevel_EnableAll(owner);
    for (int32_t i = 0; i < List_get_Count(owner->line); ++i)
        List_Add(Need(owner->spawned), List_get_Item(owner->line, i));
    // Taken before a tap can change the order, so this is the arrangement a reset returns to.
    owner->savedLine = CopyOf(owner->line);
    return false;
}

// Walks the saved order. Seated characters come back one per call, kSpacing apart, while those
// still standing are sent to their slots without a wait. With A and C seated out of A, B, C, the
// first call enters A, the second moves B and enters C, and the third ends.
bool RestoreStep(Game_QueueJumpRoutine* self)
{
    Game_QueueJumpLevel* owner = self->owner;
    Line* saved = Need(owner->savedLine);
    while (self->step < List_get_Count(saved))
    {
        const int32_t c = self->step++;
        Game_QueueWalker* character = Need(List_get_Item(saved, c));
        if (character->seated)
        {
            QueueWalker_Enter(character, c, Transform_get_position(Slot(owner, c)));
            self->base.current = GameRoutine_WaitFor(kSpacing);
            return true;
        }
        QueueWalker_MoveTo(character, c, SlotX(owner, c));
    }
    // A fresh copy again, so that later taps leave savedLine intact.
    owner->line = CopyOf(saved);
    return false;
}

ScriptingArray* QueueJumpLevel_get_Waypoints(Game_QueueJumpLevel* self)
{
    return self->waypoints;
}

void QueueJumpLevel_ctor(Game_QueueJumpLevel* self)
{
    // The lists exist from construction, so a count or a loop over them before the first queue
    // finds them empty rather than null.
    self->line = List_New<Game_QueueWalker*>();
    self->savedLine = List_New<Game_QueueWalker*>();
    self->spawned = List_New<Game_QueueWalker*>();
}
} // namespace

// Kind k leaves from index k, and kinds 1 and 2 jump k places from further back. Kind 2 at index 3
// lands on 1, where another tap only makes it hop in place. Kind 0 leaves from the front and hops
// anywhere else.
void QueueJumpLevel_OnCharacterTapped(Game_QueueJumpLevel* self, Game_QueueWalker* character)
{
    Need(character);
    const int32_t kind = character->state;
    const int32_t index = character->queueIndex;
    // Touch goes off before the move starts, so a second tap cannot act on a half-changed line.
    // All three branches end in a ReleaseAll report, which turns it on again.
    QueueJumpLevel_DisableAll(self);
    self->moved = true;
    if ((kind == 0 || kind == 1 || kind == 2) && index == kind)
        Leave(self, character, kind, index);
    else if ((kind == 1 || kind == 2) && index > kind)
        Jump(self, character, index, kind);
    else
        QueueWalker_Hop(character);
}

void QueueJumpLevel_OnArrived(Game_QueueJumpLevel* self)
{
    ++self->arrivals;
    // Each saved character reports once per restore, even one that did not need to move, so the
    // count reaches the list's size exactly when the last is in place.
    if (self->arrivals == List_get_Count(Need(self->savedLine)))
    {
        self->arrivals = 0;
        QueueJumpLevel_EnableAll(self);
    }
}

void QueueJumpLevel_OnLeft(Game_QueueJumpLevel* self)
{
    // Sit also reports ReleaseAll, which opens touch for the remaining line; the leaver is no
    // longer in it, so its own tap stays off.
    QueueWalker_Sit(Need(self->leaving));
    self->leaving = nullptr;
    if (List_get_Count(self->line) != 0)
        return;
    self->moved = false;
    // Finished is the number before the increment: after queue 0 the routine spawns with
    // queueNumber 1, and after queue 2 the finale runs.
    const int32_t finished = self->queueNumber++;
    if (finished != kLastQueue)
        QueueJumpLevel_SpawnQueue(self);
    else
        QueueFinale_Finale(Need(self->finale));
}

void QueueJumpLevel_ResetQueue(Game_QueueJumpLevel* self)
{
    if (!self->moved)
        return;
    QueueJumpLevel_DisableAll(self);
    StartRoutine(self, true);
    // Cleared at once, so another reset during the restore does nothing until a new tap.
    self->moved = false;
}

void QueueJumpLevel_SpawnQueue(Game_QueueJumpLevel* self)
{
    StartRoutine(self, false);
}

void QueueJumpLevel_DestroyAll(Game_QueueJumpLevel* self)
{
    // The spawned list also holds characters that have left the line, including those of earlier
    // queues, so seated ones are destroyed too.
    for (int32_t i = 0; i < List_get_Count(Need(self->spawned)); ++i)
        EngineObject_Destroy(reinterpret_cast<VuruzEngine_Object*>(GameObjectOf(List_get_Item(self->spawned, i))));
}

void QueueJumpLevel_EnableAll(Game_QueueJumpLevel* self)
{
    SetTouch(self, true);
}

void QueueJumpLevel_DisableAll(Game_QueueJumpLevel* self)
{
    SetTouch(self, false);
}

bool QueueJumpRoutine_MoveNext(Game_QueueJumpRoutine* self)
{
    // A negative state marks a finished routine, and further calls keep returning false without
    // repeating the last step.
    if (self->base.state < 0)
        return false;
    const bool more = self->restoring ? RestoreStep(self) : SpawnStep(self);
    if (!more)
    {
        self->base.state = -1;
        self->base.current = nullptr;
    }
    return more;
}

VO2ROD_CLASS_BEGIN(Game_QueueJumpRoutine, VUZ_GAME_IMAGE, "", "QueueJumpRoutine", VO2ROD_DEF(System_Object),
                   kTypeAttrSealed)
    DescribeGameRoutine(builder);
    VO2ROD_FIELD(owner, "QueueJumpLevel", kFieldAttrPublic);
    VO2ROD_FIELD(step, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(restoring, "System.Boolean", kFieldAttrPublic);
    VO2ROD_METHOD("MoveNext", QueueJumpRoutine_MoveNext, "System.Boolean", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(Game_QueueJumpLevel, VUZ_GAME_IMAGE, "", "QueueJumpLevel", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    (void)ListRecords<Game_QueueWalker*>::ListClass();
    // One type name serves all three list fields below; in the macro the first argument is the
    // field and the second this string.
    const char* line = "System.Collections.Generic.List`1<QueueWalker>";
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(exits, "Tweens.TweenAnimation[]", pub);
    VO2ROD_FIELD(finale, "QueueFinale", pub);
    VO2ROD_FIELD(kindsOne, "System.Int32[]", pub);
    VO2ROD_FIELD(kindsTwo, "System.Int32[]", pub);
    VO2ROD_FIELD(kindsThree, "System.Int32[]", pub);
    VO2ROD_FIELD(characterPrefab, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(blocker, "VuruzEngine.Behaviour", pub);
    VO2ROD_FIELD(slots, "VuruzEngine.Transform[]", pub);
    VO2ROD_FIELD(waypoints, "VuruzEngine.Vector3[]", pub);
    VO2ROD_FIELD(line, line, kFieldAttrPrivate);
    VO2ROD_FIELD(savedLine, line, kFieldAttrPrivate);
    VO2ROD_FIELD(spawned, line, kFieldAttrPrivate);
    VO2ROD_FIELD(leaving, "QueueWalker", kFieldAttrPrivate);
    VO2ROD_FIELD(queueNumber, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(arrivals, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(moved, "System.Boolean", kFieldAttrPrivate);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", QueueJumpLevel_ctor, "System.Void", "", op | kMethodAttrSpecialName);
    VO2ROD_METHOD("OnCharacterTapped", QueueJumpLevel_OnCharacterTapped, "System.Void", "QueueWalker", op);
    VO2ROD_METHOD("OnArrived", QueueJumpLevel_OnArrived, "System.Void", "", op);
    VO2ROD_METHOD("OnLeft", QueueJumpLevel_OnLeft, "System.Void", "", op);
    VO2ROD_METHOD("ResetQueue", QueueJumpLevel_ResetQueue, "System.Void", "", op);
    VO2ROD_METHOD("SpawnQueue", QueueJumpLevel_SpawnQueue, "System.Void", "", op);
    VO2ROD_METHOD("DestroyAll", QueueJumpLevel_DestroyAll, "System.Void", "", op);
    VO2ROD_METHOD("EnableAll", QueueJumpLevel_EnableAll, "System.Void", "", op);
    VO2ROD_METHOD("DisableAll", QueueJumpLevel_DisableAll, "System.Void", "", op);
    // The characters' reports, under the names they call.
    VO2ROD_METHOD("WalkerTapped", QueueJumpLevel_OnCharacterTapped, "System.Void", "QueueWalker", op);
    VO2ROD_METHOD("Arrived", QueueJumpLevel_OnArrived, "System.Void", "", op);
    // A second name for EnableAll: a walker that ends its move hands touch back to the whole line.
    VO2ROD_METHOD("ReleaseAll", QueueJumpLevel_EnableAll, "System.Void", "", op);
    // FollowPath in QueueWalker calls this by name and reads the result as an array of Vector3.
    VO2ROD_METHOD("get_Waypoints", QueueJumpLevel_get_Waypoints, "VuruzEngine.Vector3[]", "",
                  op | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
