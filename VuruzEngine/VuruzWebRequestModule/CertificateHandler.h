#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Networking.CertificateHandler: decides on the server's certificate during the handshake.
// The base rejects every certificate; scripts derive their own.
struct VuruzEngine_Networking_CertificateHandler
{
    ScriptingObject header;
    intptr_t m_Ptr;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Networking_CertificateHandler);

void CertificateHandler_Dispose(VuruzEngine_Networking_CertificateHandler* self);
// What the engine calls: the receiver's ValidateCertificate override.
bool CertificateHandler_ValidateCertificateNative(VuruzEngine_Networking_CertificateHandler* self,
                                                  ScriptingArray* certificateData);
