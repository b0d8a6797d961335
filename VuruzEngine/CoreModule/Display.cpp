#include "VuruzEngine/CoreModule/Display.h"
#include <cmath>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/SubscriberInvocation.h"

namespace
{
VuruzEngine_Display_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Display));
    return VO2ROD_STATICS(VuruzEngine_Display);
}

ScriptingArray* NewDisplayArray(uintptr_t length)
{
    return scripting_array_new(VO2ROD_CLASS(VuruzEngine_Display), sizeof(VuruzEngine_Display*), length);
}

VuruzEngine_Display** DisplayAt(ScriptingArray* displays, uintptr_t index)
{
    return static_cast<VuruzEngine_Display**>(
        scripting_array_element_address(displays, sizeof(VuruzEngine_Display*), index));
}

void Display_cctor()
{
    VuruzEngine_Display_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_Display);
    statics->displays = NewDisplayArray(1);
    *DisplayAt(statics->displays, 0) = Display_New(0);
    statics->_mainDisplay = *DisplayAt(statics->displays, 0);
    statics->onDisplaysUpdated = nullptr;
}

// One of the two extents the engine writes, width first, height second; both 0 unless it knows the
// display.
template <typename Query> int32_t Extent(const VuruzEngine_Display* self, bool wantHeight)
{
    int32_t width = 0;
    int32_t height = 0;
    Query::Call(self->nativeDisplay, &width, &height);
    return wantHeight ? height : width;
}
} // namespace

void Display_ctor(VuruzEngine_Display* self)
{
    self->nativeDisplay = 0;
}

void Display_ctor(VuruzEngine_Display* self, intptr_t nativeDisplay)
{
    self->nativeDisplay = nativeDisplay;
}

VuruzEngine_Display* Display_New(intptr_t nativeDisplay)
{
    VuruzEngine_Display* display =
        reinterpret_cast<VuruzEngine_Display*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Display)));
    Display_ctor(display, nativeDisplay);
    return display;
}

int32_t Display_get_renderingWidth(VuruzEngine_Display* self)
{
    return Extent<Binding::Display_GetRenderingExtImpl>(self, false);
}

int32_t Display_get_renderingHeight(VuruzEngine_Display* self)
{
    return Extent<Binding::Display_GetRenderingExtImpl>(self, true);
}

int32_t Display_get_systemWidth(VuruzEngine_Display* self)
{
    return Extent<Binding::Display_GetSystemExtImpl>(self, false);
}

int32_t Display_get_systemHeight(VuruzEngine_Display* self)
{
    return Extent<Binding::Display_GetSystemExtImpl>(self, true);
}

ScriptingArray* Display_get_displays()
{
    return Statics()->displays;
}

VuruzEngine_Display* Display_get_main()
{
    return Statics()->_mainDisplay;
}

VuruzEngine_Vector3 Display_RelativeMouseAt(VuruzEngine_Vector3 inputMouseCoordinates)
{
    int32_t x = 0;
    int32_t y = 0;
    const int32_t display =
        Binding::Display_RelativeMouseAtImpl::Call(static_cast<int32_t>(std::trunc(inputMouseCoordinates.x)),
                                                   static_cast<int32_t>(std::trunc(inputMouseCoordinates.y)), &x, &y);
    return VuruzEngine_Vector3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(display)};
}

void Display_RecreateDisplayList(ScriptingArray* nativeDisplays)
{
    if (nativeDisplays == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    const uintptr_t count = scripting_array_length_u32(nativeDisplays);
    if (count == 0)
        return;
    VuruzEngine_Display_StaticFields* statics = Statics();
    // Published before it is filled, as the managed code stores the new array first.
    ScriptingArray* displays = NewDisplayArray(count);
    statics->displays = displays;
    for (uintptr_t i = 0; i < count; ++i)
    {
        const intptr_t handle =
            *static_cast<const intptr_t*>(scripting_array_element_address(nativeDisplays, sizeof(intptr_t), i));
        *DisplayAt(displays, i) = Display_New(handle);
    }
    statics->_mainDisplay = *DisplayAt(displays, 0);
}

void Display_FireDisplaysUpdated()
{
    VuruzEngine_Display_DisplaysUpdatedDelegate* callback =
        __atomic_load_n(&Statics()->onDisplaysUpdated, __ATOMIC_ACQUIRE);
    InvokeEachSubscriber(callback != nullptr ? &callback->base : nullptr, nullptr);
}

namespace
{
// Overloads are registered under unique C++ names.
void DisplayCtor(VuruzEngine_Display* self)
{
    Display_ctor(self);
}
void DisplayCtorWithHandle(VuruzEngine_Display* self, intptr_t nativeDisplay)
{
    Display_ctor(self, nativeDisplay);
}
} // namespace

VO2ROD_CLASS_BEGIN(VuruzEngine_Display_DisplaysUpdatedDelegate, VUZ_CORE_MODULE_IMAGE, "", "DisplaysUpdatedDelegate",
                   VO2ROD_DEF(System_MulticastDelegate), kTypeAttrNestedPublic | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_Display));
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Display, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Display", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    VO2ROD_FIELD(nativeDisplay, "System.IntPtr", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_Display_StaticFields, displays, "VuruzEngine.Display[]",
                        kFieldAttrPublic | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(VuruzEngine_Display_StaticFields, _mainDisplay, "VuruzEngine.Display",
                        kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(VuruzEngine_Display_StaticFields, onDisplaysUpdated,
                        "VuruzEngine.Display/DisplaysUpdatedDelegate", kFieldAttrPublic | kFieldAttrStatic);
    builder.ClassConstructor(&Display_cctor);
    const uint32_t constructor = kMethodAttrPrivate | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", DisplayCtor, "System.Void", "", constructor);
    VO2ROD_METHOD(".ctor", DisplayCtorWithHandle, "System.Void", "System.IntPtr", constructor);
    const uint32_t property = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_renderingWidth", Display_get_renderingWidth, "System.Int32", "", property);
    VO2ROD_METHOD("get_renderingHeight", Display_get_renderingHeight, "System.Int32", "", property);
    VO2ROD_METHOD("get_systemWidth", Display_get_systemWidth, "System.Int32", "", property);
    VO2ROD_METHOD("get_systemHeight", Display_get_systemHeight, "System.Int32", "", property);
    VO2ROD_METHOD("get_main", Display_get_main, "VuruzEngine.Display", "", property | kMethodAttrStatic);
    VO2ROD_METHOD("RelativeMouseAt", Display_RelativeMouseAt, "VuruzEngine.Vector3", "VuruzEngine.Vector3",
                  kMethodAttrPublic | kMethodAttrStatic);
    const uint32_t entry = kMethodAttrPrivate | kMethodAttrStatic;
    VO2ROD_METHOD("RecreateDisplayList", Display_RecreateDisplayList, "System.Void", "System.IntPtr[]", entry);
    VO2ROD_METHOD("FireDisplaysUpdated", Display_FireDisplaysUpdated, "System.Void", "", entry);
VO2ROD_CLASS_END()
