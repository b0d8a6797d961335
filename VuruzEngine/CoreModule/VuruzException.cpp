#include "VuruzEngine/CoreModule/VuruzException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
const char kDefaultMessage[] = "An engine operation failed.";

void VuruzException_ctor_default(VuruzEngine_VuruzException* self)
{
    VuruzException_ctor(self);
}

void VuruzException_ctor_message(VuruzEngine_VuruzException* self, ScriptingString* message)
{
    VuruzException_ctor(self, message);
}
} // namespace

void VuruzException_ctor(VuruzEngine_VuruzException* self)
{
    VuruzException_ctor(self, scripting_string_new(kDefaultMessage));
}

void VuruzException_ctor(VuruzEngine_VuruzException* self, ScriptingString* message)
{
    self->base._message = message;
    self->base._HResult = kVuruzExceptionResult;
}

void ThrowVuruzException(const char* message)
{
    VuruzEngine_VuruzException* exception =
        reinterpret_cast<VuruzEngine_VuruzException*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_VuruzException)));
    VuruzException_ctor(exception, scripting_string_new(message));
    scripting_raise_exception(&exception->base.header);
}

// The class library has no SerializationInfo yet, so the serialization constructor is not listed.
VO2ROD_CLASS_BEGIN(VuruzEngine_VuruzException, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "VuruzException",
                   VO2ROD_DEF(System_Exception), kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_METHOD(".ctor", VuruzException_ctor_default, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD(".ctor", VuruzException_ctor_message, "System.Void", "System.String",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
