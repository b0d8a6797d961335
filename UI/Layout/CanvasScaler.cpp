#include "UI/Layout/CanvasScaler.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/UIComponentLookup.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "VuruzEngine/CoreModule/Display.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/PooledList.h"
#include "VuruzEngine/CoreModule/Screen.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
typedef VuruzEngine_UI_CanvasScaler Scaler;
typedef void (*Step)(const void*);

constexpr int32_t kRenderModeWorldSpace = 2;
constexpr float kLogBase = 2.0f;

#define SCALER_VIRTUAL(self, name) UI_VIRTUAL(Step, self, VO2ROD_CLASS(VuruzEngine_UI_CanvasScaler), name, 0)(self)

float DotsPerUnit(int32_t unit)
{
    switch (unit)
    {
    case kCentimeters: return 2.54f;
    case kMillimeters: return 25.4f;
    case kInches: return 1.0f;
    case kPoints: return 72.0f;
    case kPicas: return 6.0f;
    default: return 1.0f;
    }
}

float AwayFromZero(float value)
{
    const float floor = 1e-5f;
    if (value > -floor && value < floor)
        return value < 0.0f ? -floor : floor;
    return value;
}

void SetScaleFactor(Scaler* self, float scaleFactor)
{
    if (scaleFactor == self->m_PrevScaleFactor)
        return;
    Canvas_set_scaleFactor(self->m_Canvas, scaleFactor);
    self->m_PrevScaleFactor = scaleFactor;
}

void SetReferencePixelsPerUnit(Scaler* self, float referencePixelsPerUnit)
{
    if (referencePixelsPerUnit == self->m_PrevReferencePixelsPerUnit)
        return;
    Canvas_set_referencePixelsPerUnit(self->m_Canvas, referencePixelsPerUnit);
    self->m_PrevReferencePixelsPerUnit = referencePixelsPerUnit;
}

void HandleWorldCanvas(Scaler* self)
{
    SetScaleFactor(self, self->m_DynamicPixelsPerUnit);
    SetReferencePixelsPerUnit(self, self->m_ReferencePixelsPerUnit);
}

void HandleConstantPixelSize(Scaler* self)
{
    SetScaleFactor(self, self->m_ScaleFactor);
    SetReferencePixelsPerUnit(self, self->m_ReferencePixelsPerUnit);
}

void HandleScaleWithScreenSize(Scaler* self)
{
    float width = static_cast<float>(Screen_get_width());
    float height = static_cast<float>(Screen_get_height());
    const int32_t display = Canvas_get_targetDisplay(self->m_Canvas);
    ScriptingArray* displays = Display_get_displays();
    // Display 0 is the screen itself.
    if (display > 0 && displays != nullptr && display < scripting_array_length32(displays))
    {
        VuruzEngine_Display* target = vo2rod_collections::Elements<VuruzEngine_Display*>(displays)[display];
        width = static_cast<float>(Display_get_renderingWidth(target));
        height = static_cast<float>(Display_get_renderingHeight(target));
    }
    const VuruzEngine_Vector2 reference = self->m_ReferenceResolution;
    float scale = 0.0f;
    switch (self->m_ScreenMatchMode)
    {
    case kMatchWidthOrHeight:
    {
        // Blending the logarithms keeps a half-way match at the geometric mean of the two ratios.
        const float logWidth = Mathf_Log(width / reference.x, kLogBase);
        const float logHeight = Mathf_Log(height / reference.y, kLogBase);
        const float blended = logWidth + (logHeight - logWidth) * Mathf_Clamp01(self->m_MatchWidthOrHeight);
        scale = Mathf_Pow(kLogBase, blended);
        break;
    }
    case kExpand:
        scale = Mathf_Min(width / reference.x, height / reference.y);
        break;
    case kShrink:
        scale = Mathf_Max(width / reference.x, height / reference.y);
        break;
    default:
        break;
    }
    SetScaleFactor(self, scale);
    SetReferencePixelsPerUnit(self, self->m_ReferencePixelsPerUnit);
}

void HandleConstantPhysicalSize(Scaler* self)
{
    float dpi = Screen_get_dpi();
    if (dpi == 0.0f)
        dpi = self->m_FallbackScreenDPI;
    const float dotsPerUnit = DotsPerUnit(self->m_PhysicalUnit);
    SetScaleFactor(self, dpi / dotsPerUnit);
    SetReferencePixelsPerUnit(self, dotsPerUnit * self->m_ReferencePixelsPerUnit / self->m_DefaultSpriteDPI);
}

void Handle(Scaler* self)
{
    if (UIComponentLookup_IsNull(self->m_Canvas) || !Canvas_get_isRootCanvas(self->m_Canvas))
        return;
    if (Canvas_get_renderMode(self->m_Canvas) == kRenderModeWorldSpace)
    {
        SCALER_VIRTUAL(self, "HandleWorldCanvas");
        return;
    }
    switch (self->m_UiScaleMode)
    {
    case kConstantPixelSize: SCALER_VIRTUAL(self, "HandleConstantPixelSize"); break;
    case kScaleWithScreenSize: SCALER_VIRTUAL(self, "HandleScaleWithScreenSize"); break;
    case kConstantPhysicalSize: SCALER_VIRTUAL(self, "HandleConstantPhysicalSize"); break;
    default: break;
    }
}

VuruzEngine_Canvas* CanvasOnObject(Scaler* self)
{
    ManagedList<ScriptingObject*>* canvases = PooledList<ScriptingObject*>::Get();
    UIComponentLookup_OnSameObject(reinterpret_cast<VuruzEngine_Component*>(self), VO2ROD_CLASS(VuruzEngine_Canvas),
                                   canvases);
    auto* canvas = List_get_Count(canvases) > 0 ? reinterpret_cast<VuruzEngine_Canvas*>(List_get_Item(canvases, 0))
                                                : nullptr;
    PooledList<ScriptingObject*>::Release(canvases);
    return canvas;
}

void Update(Scaler* self)
{
    CanvasScaler_Handle(self);
}

#define SCALER_ACCESSORS(field, property, CType)     \
    CType get_##property(Scaler* self)               \
    {                                                \
        return self->field;                          \
    }                                                \
    void set_##property(Scaler* self, CType value)   \
    {                                                \
        self->field = value;                         \
    }
SCALER_ACCESSORS(m_UiScaleMode, uiScaleMode, int32_t)
SCALER_ACCESSORS(m_ReferencePixelsPerUnit, referencePixelsPerUnit, float)
SCALER_ACCESSORS(m_ScreenMatchMode, screenMatchMode, int32_t)
SCALER_ACCESSORS(m_MatchWidthOrHeight, matchWidthOrHeight, float)
SCALER_ACCESSORS(m_PhysicalUnit, physicalUnit, int32_t)
SCALER_ACCESSORS(m_FallbackScreenDPI, fallbackScreenDPI, float)
SCALER_ACCESSORS(m_DynamicPixelsPerUnit, dynamicPixelsPerUnit, float)
#undef SCALER_ACCESSORS

float get_scaleFactor(Scaler* self)
{
    return self->m_ScaleFactor;
}
VuruzEngine_Vector2 get_referenceResolution(Scaler* self)
{
    return self->m_ReferenceResolution;
}
float get_defaultSpriteDPI(Scaler* self)
{
    return self->m_DefaultSpriteDPI;
}
} // namespace

void CanvasScaler_ctor(Scaler* self)
{
    self->m_UiScaleMode = kConstantPixelSize;
    self->m_ReferencePixelsPerUnit = 100.0f;
    self->m_ScaleFactor = 1.0f;
    self->m_ReferenceResolution = VuruzEngine_Vector2{800.0f, 600.0f};
    self->m_ScreenMatchMode = kMatchWidthOrHeight;
    self->m_PhysicalUnit = kPoints;
    self->m_FallbackScreenDPI = 96.0f;
    self->m_DefaultSpriteDPI = 96.0f;
    self->m_DynamicPixelsPerUnit = 1.0f;
    self->m_PrevScaleFactor = 1.0f;
    self->m_PrevReferencePixelsPerUnit = 100.0f;
    UIBehaviour_ctor(&self->base);
}

void CanvasScaler_set_scaleFactor(Scaler* self, float value)
{
    self->m_ScaleFactor = Mathf_Max(0.01f, value);
}

void CanvasScaler_set_defaultSpriteDPI(Scaler* self, float value)
{
    self->m_DefaultSpriteDPI = Mathf_Max(1.0f, value);
}

void CanvasScaler_set_referenceResolution(Scaler* self, VuruzEngine_Vector2 value)
{
    self->m_ReferenceResolution = VuruzEngine_Vector2{AwayFromZero(value.x), AwayFromZero(value.y)};
}

void CanvasScaler_Handle(Scaler* self)
{
    SCALER_VIRTUAL(self, "Handle");
}

void CanvasScaler_OnEnable(Scaler* self)
{
    UIBehaviour_Hook(&self->base);
    self->m_Canvas = CanvasOnObject(self);
    CanvasScaler_Handle(self);
}

void CanvasScaler_OnDisable(Scaler* self)
{
    // Back to neutral; only values that differ from the last written reach the canvas.
    if (!UIComponentLookup_IsNull(self->m_Canvas))
    {
        SetScaleFactor(self, 1.0f);
        SetReferencePixelsPerUnit(self, 100.0f);
    }
    UIBehaviour_Hook(&self->base);
}

#undef SCALER_VIRTUAL

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_CanvasScaler, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "CanvasScaler",
                   VO2ROD_DEF(VuruzEngine_EventSystems_UIBehaviour), kTypeAttrPublic)
    const uint32_t stored = kFieldAttrFamily;
    const uint32_t runtime = kFieldAttrPrivate | kFieldAttrNotSerialized;
#define SCALER_FIELD(member, type)        \
    VO2ROD_FIELD(member, type, stored); \
    builder.FieldAttribute("VuruzEngine.SerializeField")
    SCALER_FIELD(m_UiScaleMode, "System.Int32");
    SCALER_FIELD(m_ReferencePixelsPerUnit, "System.Single");
    SCALER_FIELD(m_ScaleFactor, "System.Single");
    SCALER_FIELD(m_ReferenceResolution, "VuruzEngine.Vector2");
    SCALER_FIELD(m_ScreenMatchMode, "System.Int32");
    SCALER_FIELD(m_MatchWidthOrHeight, "System.Single");
    SCALER_FIELD(m_PhysicalUnit, "System.Int32");
    SCALER_FIELD(m_FallbackScreenDPI, "System.Single");
    SCALER_FIELD(m_DefaultSpriteDPI, "System.Single");
    SCALER_FIELD(m_DynamicPixelsPerUnit, "System.Single");
#undef SCALER_FIELD
    VO2ROD_FIELD(m_Canvas, "VuruzEngine.Canvas", runtime);
    VO2ROD_FIELD(m_PrevScaleFactor, "System.Single", runtime);
    VO2ROD_FIELD(m_PrevReferencePixelsPerUnit, "System.Single", runtime);
    const uint32_t prop = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", CanvasScaler_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
#define SCALER_PROPERTY(property, type, setter)                                            \
    VO2ROD_METHOD("get_" #property, get_##property, type, "", prop);                       \
    VO2ROD_METHOD("set_" #property, setter, "System.Void", type, prop)
    SCALER_PROPERTY(uiScaleMode, "System.Int32", set_uiScaleMode);
    SCALER_PROPERTY(referencePixelsPerUnit, "System.Single", set_referencePixelsPerUnit);
    SCALER_PROPERTY(scaleFactor, "System.Single", CanvasScaler_set_scaleFactor);
    SCALER_PROPERTY(referenceResolution, "VuruzEngine.Vector2", CanvasScaler_set_referenceResolution);
    SCALER_PROPERTY(screenMatchMode, "System.Int32", set_screenMatchMode);
    SCALER_PROPERTY(matchWidthOrHeight, "System.Single", set_matchWidthOrHeight);
    SCALER_PROPERTY(physicalUnit, "System.Int32", set_physicalUnit);
    SCALER_PROPERTY(fallbackScreenDPI, "System.Single", set_fallbackScreenDPI);
    SCALER_PROPERTY(defaultSpriteDPI, "System.Single", CanvasScaler_set_defaultSpriteDPI);
    SCALER_PROPERTY(dynamicPixelsPerUnit, "System.Single", set_dynamicPixelsPerUnit);
#undef SCALER_PROPERTY
    VO2ROD_METHOD("OnEnable", CanvasScaler_OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", CanvasScaler_OnDisable, "System.Void", "", message);
    VO2ROD_METHOD("Update", Update, "System.Void", "", message);
    VO2ROD_METHOD("Handle", Handle, "System.Void", "", message);
    VO2ROD_METHOD("HandleWorldCanvas", HandleWorldCanvas, "System.Void", "", message);
    VO2ROD_METHOD("HandleConstantPixelSize", HandleConstantPixelSize, "System.Void", "", message);
    VO2ROD_METHOD("HandleScaleWithScreenSize", HandleScaleWithScreenSize, "System.Void", "", message);
    VO2ROD_METHOD("HandleConstantPhysicalSize", HandleConstantPhysicalSize, "System.Void", "", message);
    VO2ROD_METHOD("SetScaleFactor", SetScaleFactor, "System.Void", "System.Single", kMethodAttrFamily);
    VO2ROD_METHOD("SetReferencePixelsPerUnit", SetReferencePixelsPerUnit, "System.Void", "System.Single",
                  kMethodAttrFamily);
VO2ROD_CLASS_END()
