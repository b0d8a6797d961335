/*
 * Offers managed code a screenshot call that takes only a file name, and describes the nested enum
 * of stereo eyes. The call adds the remaining engine arguments, a size factor of 1 and the left
 * eye, and passes the name on unchanged.
 */
#include "VuruzEngine/ScreenCaptureModule/ScreenCapture.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/ScreenCaptureModule/ScreenCaptureModuleImage.h"

namespace
{
const int32_t kScreenSizeSuperSize = 1;

// The literal members are described without values, so their storage is filled here from the
// native constants.
void StereoScreenCaptureMode_cctor()
{
    auto* statics = VO2ROD_STATICS(VuruzEngine_ScreenCapture_StereoScreenCaptureMode);
    statics->LeftEye = kStereoScreenCaptureLeftEye;
    statics->RightEye = kStereoScreenCaptureRightEye;
    statics->BothEyes = kStereoScreenCaptureBothEyes;
}
} // namespace

void ScreenCapture_CaptureScreenshot(ScriptingString* filename)
{
    Binding::ScreenCapture_CaptureScreenshot::Call(filename, kScreenSizeSuperSize, kStereoScreenCaptureLeftEye);
}

// Abstract and sealed together are how metadata marks a static class: it can be neither
// instantiated nor derived from.
VO2ROD_CLASS_BEGIN(VuruzEngine_ScreenCapture, VUZ_SCREEN_CAPTURE_MODULE_IMAGE, "VuruzEngine", "ScreenCapture",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    VO2ROD_METHOD("CaptureScreenshot", ScreenCapture_CaptureScreenshot, "System.Void", "System.String",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()

VO2ROD_ENUM_BEGIN(VuruzEngine_ScreenCapture_StereoScreenCaptureMode, VUZ_SCREEN_CAPTURE_MODULE_IMAGE, "",
                  "StereoScreenCaptureMode", kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_ScreenCapture));
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    const uint32_t literal = kFieldAttrPublic | kFieldAttrStatic | kFieldAttrLiteral;
    // Metadata names a nested type as outer, slash, inner. The namespace given above is empty for
    // the same reason: the declaring type supplies it.
    const char* type = "VuruzEngine.ScreenCapture/StereoScreenCaptureMode";
    VO2ROD_STATIC_FIELD(VuruzEngine_ScreenCapture_StereoScreenCaptureMode_StaticFields, LeftEye, type, literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_ScreenCapture_StereoScreenCaptureMode_StaticFields, RightEye, type, literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_ScreenCapture_StereoScreenCaptureMode_StaticFields, BothEyes, type, literal);
    builder.ClassConstructor(&StereoScreenCaptureMode_cctor);
VO2ROD_CLASS_END()
