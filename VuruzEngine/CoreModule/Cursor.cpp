/*
 * Reads the lock state from the engine on each call, keeping no copy, and registers a class
 * without members.
 */
#include "VuruzEngine/CoreModule/Cursor.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

int32_t Cursor_get_lockState() { return Binding::Cursor_get_lockState::Call(); }

VO2ROD_CLASS_BEGIN(VuruzEngine_Cursor, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Cursor", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
