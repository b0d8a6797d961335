#pragma once
#include <cstddef>
#include <vector>
#include "Platform/Security/SecCertificate.h"

// An ordered array of certificates, the form trust objects are made from (leaf first).
class SecCertificateArray
{
public:
    void Append(const SecCertificateRef& certificate) { m_Items.push_back(certificate); }
    size_t GetCount() const { return m_Items.size(); }
    const SecCertificateRef& GetAt(size_t index) const { return m_Items[index]; }
    bool Contains(const SecCertificate& certificate) const;

private:
    std::vector<SecCertificateRef> m_Items;
};
