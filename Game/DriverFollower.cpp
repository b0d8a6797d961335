/*
 * At start a part draws a direction, a factor and a driver, records its local position as a base
 * and subscribes to that driver's event. Each event then works out the position afresh from the
 * base and the driver's present reading, so repeated events add no drift. Only the fields of the
 * drawn kind of driver are filled: relay for a sliding part, rotator and rotated for a dial. Start
 * and Follow both branch on source, so the two must agree on what its values mean.
 */
#include "Game/DriverFollower.h"
#include <cmath>
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Random.h"
#include "VuruzEngine/CoreModule/Transform.h"

const char* const kDriverSlideNames[2] = {"SliderLeft", "SliderRight"};
// This array and the next are parallel, both indexed by source - 2: the dial at an index raises
// the event, and the part at the same index is the one whose rotation is read.
const char* const kDriverDialNames[2] = {"DialLeft", "DialRight"};
const char* const kDriverTurnedNames[2] = {"DialLeftWheel", "DialRightWheel"};

namespace
{
// The draws pick from these orders, so each value is as likely as the others.
constexpr int32_t kDirections[] = {5, 3, 0, 1, 4, 2};
constexpr int32_t kSources[] = {3, 0, 2, 1};
constexpr float kMinFactor = 0.5f;
constexpr float kMaxFactor = 2.0f;

VuruzEngine_Transform* FindTransform(const char* name)
{
    auto* found = reinterpret_cast<VuruzEngine_GameObject*>(GameObject_Find(scripting_string_new(name)));
    return reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(Need(found)));
}
} // namespace

void DriverFollower_Randomize(Game_DriverFollower* self)
{
    self->factor = Random_Range(kMinFactor, kMaxFactor);
    // The bounds 6 here and 4 below are the lengths of the two arrays and must change with them.
    self->direction = kDirections[Random_Range(0, 6)];
    self->source = kSources[Random_Range(0, 4)];
}

void DriverFollower_Start(Game_DriverFollower* self)
{
    // Has to come before the branch on source below. It also overwrites any direction, source and
    // factor set on the component beforehand.
    DriverFollower_Randomize(self);
    const VuruzEngine_Vector3 local = Transform_get_localPosition(TransformOf(self));
    // Base and current start out equal, so an axis that the drawn direction doesn't move keeps its
    // starting value when Follow writes both.
    self->baseX = self->currentX = local.x;
    self->baseY = self->currentY = local.y;
    auto* target = reinterpret_cast<ScriptingObject*>(self);
    if (self->source == 0 || self->source == 1)
    {
        self->relay = static_cast<Game_PositionEventRelay*>(
            SiblingOf(FindTransform(kDriverSlideNames[self->source]), VO2ROD_CLASS(Game_PositionEventRelay)));
        ListenTo(Need(self->relay)->onMove, target, "Follow");
    }
    else if (self->source == 2 || self->source == 3)
    {
        const int32_t dial = self->source - 2;
        self->rotator = static_cast<PointerRotator*>(SiblingOf(FindTransform(kDriverDialNames[dial]), VO2ROD_CLASS(PointerRotator)));
        self->rotated = FindTransform(kDriverTurnedNames[dial]);
        ListenTo(Need(self->rotator)->onRotate, target, "Follow");
    }
}

void DriverFollower_Follow(Game_DriverFollower* self)
{
    // The sign is dropped, so the part moves to the same side of its base whichever way the driver
    // goes. For a dial the reading is the z component of a quaternion, not an angle: a pure z turn
    // of 90 degrees gives about 0.71, and the reading can't pass 1.
    const float v = self->source == 0 || self->source == 1 ? std::fabs(PositionEventRelay_get_total(Need(self->relay)))
                                                           : std::fabs(Transform_get_rotation(Need(self->rotated)).z);
    const float step = v * self->factor;
    // With base (1, 2), a reading of 3 and a factor of 0.5, step is 1.5 and direction 5 gives
    // (2.5, 0.5). Diagonals apply the full step on both axes.
    switch (self->direction)
    {
    case 0:
        self->currentX = self->baseX - step;
        break;
    case 1:
        self->currentX = self->baseX + step;
        break;
    case 2:
        self->currentY = self->baseY + step;
        break;
    case 3:
        self->currentY = self->baseY - step;
        break;
    case 4:
        self->currentX = self->baseX - step;
        self->currentY = self->baseY + step;
        break;
    case 5:
        self->currentX = self->baseX + step;
        self->currentY = self->baseY - step;
        break;
    default:
        break;
    }
    // Flat on the picture, whatever depth the scene gave it.
    Transform_set_localPosition(TransformOf(self), VuruzEngine_Vector3{self->currentX, self->currentY, 0.0f});
}

VO2ROD_CLASS_BEGIN(Game_DriverFollower, VUZ_GAME_IMAGE, "", "DriverFollower", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(direction, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(source, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(factor, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(relay, "PositionEventRelay", kFieldAttrPublic);
    VO2ROD_FIELD(rotator, "PointerRotator", kFieldAttrPublic);
    VO2ROD_FIELD(rotated, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(currentX, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(currentY, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(baseX, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(baseY, "System.Single", kFieldAttrPrivate);
    VO2ROD_METHOD("Randomize", DriverFollower_Randomize, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Start", DriverFollower_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Follow", DriverFollower_Follow, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
