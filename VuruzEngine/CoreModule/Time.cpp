#include "VuruzEngine/CoreModule/Time.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

float Time_get_timeSinceLevelLoad() { return Binding::Time_get_timeSinceLevelLoad::Call(); }
float Time_get_deltaTime() { return Binding::Time_get_deltaTime::Call(); }
float Time_get_unscaledTime() { return Binding::Time_get_unscaledTime::Call(); }
float Time_get_unscaledDeltaTime() { return Binding::Time_get_unscaledDeltaTime::Call(); }
float Time_get_maximumDeltaTime() { return Binding::Time_get_maximumDeltaTime::Call(); }
float Time_get_smoothDeltaTime() { return Binding::Time_get_smoothDeltaTime::Call(); }
float Time_get_timeScale() { return Binding::Time_get_timeScale::Call(); }
void Time_set_timeScale(float scale) { Binding::Time_set_timeScale::Call(scale); }
int32_t Time_get_frameCount() { return Binding::Time_get_frameCount::Call(); }
float Time_get_realtimeSinceStartup() { return Binding::Time_get_realtimeSinceStartup::Call(); }

VO2ROD_CLASS_BEGIN(VuruzEngine_Time, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Time", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
