#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct VuruzEngine_Camera;

// CameraZoomSteps: a three-step camera zoom with a matching scale of one object: in, further in,
// and back out to full scale.
struct Game_CameraZoomSteps
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Camera* camera;
    VuruzEngine_Transform* scaled;
    float time1;
    float time2;
    float time3;
    float delta1;
    float delta2;
    float delta3;
    float startSize;
    float targetSize;
};
VO2ROD_DECLARE_CLASS(Game_CameraZoomSteps);

void CameraZoomSteps_Start(Game_CameraZoomSteps* self);
void CameraZoomSteps_Step1(Game_CameraZoomSteps* self);
void CameraZoomSteps_Step2(Game_CameraZoomSteps* self);
void CameraZoomSteps_Step3(Game_CameraZoomSteps* self);
