/*
 * Tweens a camera's orthographic size and an object's scale together, one call per step. Start
 * must run first to record the starting size. Step1 computes its target from that size, while
 * Step2 and Step3 move the target left by the step before, so the steps belong in order.
 */
#include "Game/CameraZoomSteps.h"
#include "Game/GameImage.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Camera.h"

namespace
{
const int32_t kEaseOutQuadratic = 6;
const int32_t kEaseInOutQuadratic = 7;

void ZoomTo(Game_CameraZoomSteps* self, float scale, float seconds, int32_t ease)
{
    VuruzEngine_Camera* camera = self->camera;
    // The lambdas hold the camera pointer itself and do not read self while the tween runs, so the
    // camera has to outlive the tween.
    Tweens_To([camera] { return Camera_get_orthographicSize(camera); },
              [camera](float size) { Camera_set_orthographicSize(camera, size); }, self->targetSize, seconds)
        ->SetEase(ease);
    Tweens_Scale(self->scaled, VuruzEngine_Vector3{scale, scale, scale}, seconds)->SetEase(ease);
}
} // namespace

void CameraZoomSteps_Start(Game_CameraZoomSteps* self)
{
    self->startSize = Camera_get_orthographicSize(self->camera);
}

void CameraZoomSteps_Step1(Game_CameraZoomSteps* self)
{
    // A smaller orthographic size shows less of the scene, so subtracting zooms in. Starting from
    // startSize rather than the old target makes the sequence repeatable.
    self->targetSize = self->startSize - self->delta1;
    ZoomTo(self, 0.81f, self->time1, kEaseOutQuadratic);
}

void CameraZoomSteps_Step2(Game_CameraZoomSteps* self)
{
    // Works from the target, not the camera's current size, so calling this while the first tween
    // is still running does not shift the end point.
    self->targetSize -= self->delta2;
    ZoomTo(self, 0.6f, self->time2, kEaseInOutQuadratic);
}

void CameraZoomSteps_Step3(Game_CameraZoomSteps* self)
{
    // The camera returns to its starting size only if delta3 equals delta1 + delta2: from 5 with
    // deltas 1, 0.5 and 1.5 the targets are 4, 3.5 and 5. The scale is absolute and ends at 1
    // regardless.
    self->targetSize += self->delta3;
    ZoomTo(self, 1.0f, self->time3, kEaseInOutQuadratic);
}

VO2ROD_CLASS_BEGIN(Game_CameraZoomSteps, VUZ_GAME_IMAGE, "", "CameraZoomSteps", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(camera, "VuruzEngine.Camera", kFieldAttrPublic);
    VO2ROD_FIELD(scaled, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(time1, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(time2, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(time3, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(delta1, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(delta2, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(delta3, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(startSize, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(targetSize, "System.Single", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", CameraZoomSteps_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Step1", CameraZoomSteps_Step1, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Step2", CameraZoomSteps_Step2, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Step3", CameraZoomSteps_Step3, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
