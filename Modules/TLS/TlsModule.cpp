#include "Modules/TLS/TlsModule.h"
#include "Platform/VO2ROD/TlsInterfaceInstall.h"
#include "Runtime/BaseClasses/StaticModuleRegistration.h"

// Debian's mbedTLS has its own pthread mutexes compiled in and lacks the alternative-threading
// hooks, so the library locks with those instead of the engine's mutexes.

namespace
{
bool s_Installed = false;

void NoBindings() {}
} // namespace

const TlsInterface& GetTlsInterface()
{
    static const TlsInterface table = {
        kTlsInvalidRef,
        TlsProtocolRange{0, 2},
        &TlsErrorStateCreate,
        &TlsErrorStateRaise,
        &TlsKeyGetRef,
        &TlsKeyParseDer,
        &TlsKeyParsePem,
        &TlsKeyFree,
        &TlsX509ExportDer,
        &TlsX509ListGetRef,
        &TlsX509ListGetX509,
        &TlsX509ListCreate,
        &TlsX509ListAppend,
        &TlsX509ListAppendDer,
        &TlsX509ListAppendPem,
        &TlsX509ListFree,
        &TlsX509VerifyDefaultCA,
        &TlsX509VerifyExplicitCA,
        &TlsContextCreateServer,
        &TlsContextCreateClient,
        &TlsContextRequireClientAuth,
        &TlsContextSetCertificateCallback,
        &TlsContextSetTraceCallback,
        &TlsContextSetX509VerifyCallback,
        &TlsContextSetSupportedCipherSuites,
        &TlsContextGetCipherSuite,
        &TlsContextGetProtocol,
        &TlsContextProcessHandshake,
        &TlsContextRead,
        &TlsContextWrite,
        &TlsContextNotifyClose,
        &TlsContextFree,
        &TlsRandomGenerateBytes,
    };
    return table;
}

void TlsModuleInitialize()
{
    if (s_Installed)
        return;
    s_Installed = true;
    vo2rod_install_tls_interface(&GetTlsInterface());
}

void TlsModuleCleanup()
{
    // The runtime keeps the table's address; it stays valid for the whole process.
    s_Installed = false;
}

void InstallTlsModuleCallbacks()
{
    SetStaticModuleCallbacks(kStaticModule_RegisterTlsModule,
                             StaticModuleCallbacks{&NoBindings, &TlsModuleInitialize, &TlsModuleCleanup});
}
