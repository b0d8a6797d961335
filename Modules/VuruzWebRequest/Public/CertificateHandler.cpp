#include "Modules/VuruzWebRequest/Public/CertificateHandler.h"
#include "Runtime/Allocator/MemoryMacros.h"

void CertificateHandler::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        VZ_DELETE(this, kMemWebRequest);
}
