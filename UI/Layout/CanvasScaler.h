#pragma once
#include <cstdint>
#include "UI/EventSystems/UIBehaviour.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/UIModule/Canvas.h"

// VuruzEngine.UI.CanvasScaler: sets its root canvas's scale factor and reference pixels per unit each
// frame, writing only values that differ from the ones it last wrote.
struct VuruzEngine_UI_CanvasScaler
{
    VuruzEngine_EventSystems_UIBehaviour base;
    int32_t m_UiScaleMode;
    float m_ReferencePixelsPerUnit;
    float m_ScaleFactor;
    VuruzEngine_Vector2 m_ReferenceResolution;
    int32_t m_ScreenMatchMode;
    float m_MatchWidthOrHeight;
    int32_t m_PhysicalUnit;
    float m_FallbackScreenDPI;
    float m_DefaultSpriteDPI;
    float m_DynamicPixelsPerUnit;
    VuruzEngine_Canvas* m_Canvas;
    float m_PrevScaleFactor;
    float m_PrevReferencePixelsPerUnit;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_CanvasScaler);

enum CanvasScaler_ScaleMode : int32_t
{
    kConstantPixelSize = 0,
    kScaleWithScreenSize = 1,
    kConstantPhysicalSize = 2,
};

enum CanvasScaler_ScreenMatchMode : int32_t
{
    kMatchWidthOrHeight = 0,
    kExpand = 1,
    kShrink = 2,
};

enum CanvasScaler_Unit : int32_t
{
    kCentimeters = 0,
    kMillimeters = 1,
    kInches = 2,
    kPoints = 3,
    kPicas = 4,
};

void CanvasScaler_ctor(VuruzEngine_UI_CanvasScaler* self);
// At least 0.01.
void CanvasScaler_set_scaleFactor(VuruzEngine_UI_CanvasScaler* self, float value);
// At least 1.
void CanvasScaler_set_defaultSpriteDPI(VuruzEngine_UI_CanvasScaler* self, float value);
// A component closer to 0 than 1e-5 becomes 1e-5 with its sign (0 counts as positive).
void CanvasScaler_set_referenceResolution(VuruzEngine_UI_CanvasScaler* self, VuruzEngine_Vector2 value);
// Dispatches to the receiver's override.
void CanvasScaler_Handle(VuruzEngine_UI_CanvasScaler* self);
void CanvasScaler_OnEnable(VuruzEngine_UI_CanvasScaler* self);
void CanvasScaler_OnDisable(VuruzEngine_UI_CanvasScaler* self);
