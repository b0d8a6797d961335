/*
 * Defines the class record of the open two-argument callback and instantiates the closed callback
 * types of the scene events: over one scene, over a scene and its load mode, and over two scenes.
 */
#include "VuruzEngine/CoreModule/SceneEventCallbacks.h"

VO2ROD_DEFINE_CLASS_(VuruzEngine_Events_EventCallback_2, ScriptingObject, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Events",
                     "EventCallback`2", VO2ROD_DEF(System_MulticastDelegate), kTypeAttrPublic | kTypeAttrSealed, 0u,
                     static_cast<uint32_t>(sizeof(System_MulticastDelegate)))
    builder.GenericDefinition();
VO2ROD_CLASS_END()

// The instances register with the module, whether or not anything names their records.
template struct EventCallbackRecords<VuruzEngine_SceneManagement_Scene>;
template struct EventCallbackRecords<VuruzEngine_SceneManagement_Scene, VuruzEngine_SceneManagement_LoadSceneMode>;
template struct EventCallbackRecords<VuruzEngine_SceneManagement_Scene, VuruzEngine_SceneManagement_Scene>;
