/*
 * Fills in and registers the exception that the preference setters raise. The constructor writes
 * straight into the embedded System.Exception, and the record exposes it to managed code as a
 * constructor taking one string.
 */
#include "VuruzEngine/CoreModule/PlayerPrefsException.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

void PlayerPrefsException_ctor(VuruzEngine_PlayerPrefsException* self, ScriptingString* message)
{
    // System.Exception(string): only the message is set.
    self->base._message = message;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_PlayerPrefsException, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "PlayerPrefsException",
                   VO2ROD_DEF(System_Exception), kTypeAttrPublic)
    VO2ROD_METHOD(".ctor", PlayerPrefsException_ctor, "System.Void", "System.String",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
