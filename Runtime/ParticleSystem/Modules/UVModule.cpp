#include "Runtime/ParticleSystem/Modules/UVModule.h"

UVModule::UVModule(MemLabelId label) : frameOverTime(label), startFrame(label), sprites(label), spriteFrames(label)
{
    frameOverTime.Reset(kMinMaxCurveScalar, 1.0f);
    startFrame.Reset(kMinMaxCurveScalar, 1.0f);
    ResetToDefaults();
}

void UVModule::ResetToDefaults()
{
    enabled = false;
    fps = 30.0f;
    frameOverTime.Reset(kMinMaxCurveCurve, 0.9999f);
    startFrame.Reset(kMinMaxCurveScalar, 0.0f);
    sprites.clear_dealloc();
    spriteFrames.clear_dealloc();
}
