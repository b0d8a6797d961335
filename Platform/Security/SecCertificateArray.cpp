/*
 * Searches an array of certificates one by one for the same certificate.
 */
#include "Platform/Security/SecCertificateArray.h"

bool SecCertificateArray::Contains(const SecCertificate& certificate) const
{
    for (const SecCertificateRef& item : m_Items)
        if (item->IsSameCertificate(certificate))
            return true;
    return false;
}
