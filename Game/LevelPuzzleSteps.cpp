/*
 * Puzzle steps that keep no state of their own: the caller owns the sorting counter, the depth,
 * the view guard and the list of remaining indices, and the steps change them through the pointers
 * passed in. Names, sounds, triggers and tween ids are rows of a literal table, and the short
 * wrappers at the end hand a row's text to the toolkit concerned.
 */
#include "Game/LevelPuzzleSteps.h"
#include <cmath>
#include <cstring>
#include "Game/DelayedAction.h"
#include "Game/DragToTarget.h"
#include "Game/GameBootstrap.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Random.h"
#include "VuruzEngine/CoreModule/Renderer.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
const int32_t kLastSortingOrder = 32767;
// The step survives float rounding only while the depth stays small: just past 256 neighbouring
// floats lie about 0.00003 apart, and subtracting this would change nothing.
const float kDepthStep = 0.00001f;
} // namespace

void BringToFront(int32_t* counter, float* depth, VuruzEngine_SpriteRenderer* renderer,
                  VuruzEngine_Transform* transform)
{
    // The wrap comes before the increment, so 32766 gives 32767 and the next press gives 1, not 0.
    // The test is for equality, so the counter has to start at 32767 or below. The depth does not
    // wrap with it.
    if (*counter == kLastSortingOrder)
        *counter = 0;
    ++*counter;
    Renderer_set_sortingOrder(reinterpret_cast<VuruzEngine_Renderer*>(Need(renderer)), *counter);
    *depth -= kDepthStep;
    VuruzEngine_Vector3 position = Transform_get_position(Need(transform));
    // Only z is replaced; the piece keeps its x and y in world space.
    position.z = *depth;
    Transform_set_position(transform, position);
}

int32_t NamedIndex(void* object, const LevelLiteralTable& table, size_t firstRow, size_t count)
{
    const std::string name =
        scripting_string_to_utf8(EngineObject_get_name(static_cast<VuruzEngine_Object*>(Need(object))));
    // The result counts from firstRow, not from the table's start: with firstRow 10, a match in
    // row 12 gives 2. The first match wins when texts repeat.
    for (size_t i = 0; i < count; ++i)
        if (name == table.Text(firstRow + i))
            return static_cast<int32_t>(i);
    return -1;
}

bool NameIs(void* object, const LevelLiteralTable& table, size_t row)
{
    return NamedIndex(object, table, row, 1) == 0;
}

float PlanarDistance(VuruzEngine_Transform* a, VuruzEngine_Transform* b)
{
    const VuruzEngine_Vector3 p = Transform_get_position(Need(a));
    const VuruzEngine_Vector3 q = Transform_get_position(Need(b));
    // Points (0, 0, 5) and (3, 4, -5) are 5 apart here, but about 11.2 apart in Distance.
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
}

float Distance(VuruzEngine_Transform* a, VuruzEngine_Transform* b)
{
    const VuruzEngine_Vector3 p = Transform_get_position(Need(a));
    const VuruzEngine_Vector3 q = Transform_get_position(Need(b));
    const float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool StepView(int32_t* view, bool* guard, int32_t delta, Tweens_TweenAnimation* transition)
{
    // The guard is only set here; it stays set until other code clears it. The view is not
    // clamped, so a caller with a first or last view checks that before calling.
    if (*guard)
        return false;
    *guard = true;
    *view += delta;
    TweenAnimation_DORestart(Need(transition));
    return true;
}

ManagedList<int32_t>* IndexList(int32_t count)
{
    ManagedList<int32_t>* list = List_New<int32_t>(count);
    for (int32_t i = 0; i < count; ++i)
        List_Add(list, i);
    return list;
}

int32_t DrawWithoutRepeat(ManagedList<int32_t>* remaining)
{
    // Needs a list with at least one index left. Positions and values drift apart as items go:
    // drawing 1 from 0, 1, 2 leaves 0, 2, where position 1 now holds 2.
    const int32_t at = Random_Range(0, List_get_Count(Need(remaining)));
    const int32_t drawn = List_get_Item(remaining, at);
    List_RemoveAt(remaining, at);
    return drawn;
}

void RunDelayed(ScriptingObject* script, const char* method, float seconds)
{
    GameBootstrap_StartDelayedAction(GameBootstrap_Require(), DelayedAction_New(Need(script), method), seconds);
}

void ListenToDropOn(VuruzEngine_GameObject* dragged, ScriptingObject* script, const char* method)
{
    // The object must carry the drag component itself; the result is checked before its event is
    // used.
    auto* drag = static_cast<Game_DragToTarget*>(static_cast<void*>(
        GameObject_GetComponent(Need(dragged), scripting_class_get_type_object(VO2ROD_CLASS(Game_DragToTarget)))));
    ListenToDrop(Need(drag)->dropped, script, method);
}

ScriptingString* LiteralString(const LevelLiteralTable& table, size_t row)
{
    return scripting_string_new(table.Text(row));
}

void PlayLevelSound(const LevelLiteralTable& table, size_t row)
{
    AudioController_Play(table.Text(row));
}

void PlayLevelSound(const LevelLiteralTable& table, size_t row, float volume, float delay, float offset)
{
    AudioController_Play(table.Text(row), volume, delay, offset);
}

void SetLevelTrigger(void* animator, const LevelLiteralTable& table, size_t row)
{
    SetTrigger(static_cast<VuruzEngine_Animator*>(animator), table.Text(row));
}

void PlayTweensById(const LevelLiteralTable& table, size_t row)
{
    Tweens_PlayById(table.Text(row));
}

void PlayTweensForwardById(const LevelLiteralTable& table, size_t row)
{
    Tweens_PlayForwardById(table.Text(row));
}

void PlayTweensBackwardsById(const LevelLiteralTable& table, size_t row)
{
    Tweens_PlayBackwardsById(table.Text(row));
}

void PauseTweensById(const LevelLiteralTable& table, size_t row)
{
    Tweens_PauseById(table.Text(row));
}

void RewindTweensById(const LevelLiteralTable& table, size_t row)
{
    Tweens_RewindById(table.Text(row));
}
