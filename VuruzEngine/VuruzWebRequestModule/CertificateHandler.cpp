#include "VuruzEngine/VuruzWebRequestModule/CertificateHandler.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequestModuleImage.h"

namespace
{
void CertificateHandler_ctor(VuruzEngine_Networking_CertificateHandler*)
{
}

bool CertificateHandler_ValidateCertificate(VuruzEngine_Networking_CertificateHandler*, ScriptingArray*)
{
    return false;
}

void CertificateHandler_Finalize(VuruzEngine_Networking_CertificateHandler* self)
{
    CertificateHandler_Dispose(self);
}
} // namespace

void CertificateHandler_Dispose(VuruzEngine_Networking_CertificateHandler* self)
{
    if (self->m_Ptr != 0)
    {
        Binding::Networking_CertificateHandler_Release::Call(&self->header);
        self->m_Ptr = 0;
    }
}

bool CertificateHandler_ValidateCertificateNative(VuruzEngine_Networking_CertificateHandler* self,
                                                  ScriptingArray* certificateData)
{
    if (self == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    static const ScriptingMethodPtr declared = scripting_class_get_method_from_name(
        VO2ROD_CLASS(VuruzEngine_Networking_CertificateHandler), "ValidateCertificate", 1);
    return reinterpret_cast<bool (*)(VuruzEngine_Networking_CertificateHandler*, ScriptingArray*)>(
        scripting_object_get_virtual_method(&self->header, declared)->nativeFunction)(self, certificateData);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Networking_CertificateHandler, VUZ_WEB_REQUEST_MODULE_IMAGE, "VuruzEngine.Networking",
                   "CertificateHandler", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    builder.Interface("System.IDisposable");
    VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", CertificateHandler_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("Finalize", CertificateHandler_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("Dispose", CertificateHandler_Dispose, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("ValidateCertificate", CertificateHandler_ValidateCertificate, "System.Boolean", "System.Byte[]",
                  kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("ValidateCertificateNative", CertificateHandler_ValidateCertificateNative, "System.Boolean",
                  "System.Byte[]", kMethodAttrPrivate);
VO2ROD_CLASS_END()
