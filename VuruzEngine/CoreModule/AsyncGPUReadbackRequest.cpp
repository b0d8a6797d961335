/*
 * Describes the readback request to the runtime as a value type of two fields and checks its
 * layout at compile time.
 */
#include "VuruzEngine/CoreModule/AsyncGPUReadbackRequest.h"
#include <cstddef>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

// The request is passed by value between engine and managed code, so a reordered or inserted field
// must stop the build.
static_assert(offsetof(VuruzEngine_Rendering_AsyncGPUReadbackRequest, m_Version) == sizeof(intptr_t),
              "the version follows the node's address, as the engine's request does");

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Rendering_AsyncGPUReadbackRequest, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Rendering",
                       "AsyncGPUReadbackRequest", kTypeAttrPublic | kTypeAttrSequentialLayout)
VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
VO2ROD_FIELD(m_Version, "System.Int32", kFieldAttrPrivate);
VO2ROD_CLASS_END()
