#pragma once
#include <cstdint>
#include <type_traits>
#include <vector>
#include "Runtime/Serialize/TransferFunctions/GenerateIDFunctor.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/StreamingInfo.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"

// Visits only the object references of what a transfer function names, passing each instance ID
// with the accumulated meta flags of its enclosing fields through the functor.
class PPtrRemapTransfer
{
public:
    PPtrRemapTransfer(TransferInstructionFlags flags, bool writeBack);

    TransferInstructionFlags GetFlags() const { return m_Flags; }
    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_Functor; }
    bool IsWriteBack() const { return m_WriteBack != 0; }

    // Flags hold for everything inside the field that pushed them.
    void PushMetaFlag(TransferMetaFlags flags);
    void PopMetaFlag();
    TransferMetaFlags GetMetaFlags() const { return m_CurrentMetaFlags; }

    template <class T> void Transfer(T& data, const char*, TransferMetaFlags metaFlags = kNoTransferMetaFlags)
    {
        if (metaFlags != 0)
            PushMetaFlag(metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        if (metaFlags != 0)
            PopMetaFlag();
    }

    template <class T> void TransferBasicData(T&) {}

    template <class Container>
    void TransferSTLStyleArray(Container& data, TransferMetaFlags metaFlags = kNoTransferMetaFlags)
    {
        // Arrays of plain values hold no references.
        if (std::is_arithmetic<typename Container::value_type>::value)
            return;
        if (metaFlags != 0)
            PushMetaFlag(metaFlags);
        for (typename Container::value_type& element : data)
            Transfer(element, "data");
        if (metaFlags != 0)
            PopMetaFlag();
    }

    // One reference held as an instance ID.
    void TransferPPtr(int32_t& instanceID, const char* name, TransferMetaFlags metaFlags = kNoTransferMetaFlags);

    void SetVersion(int32_t) {}
    void Align() {}
    void TransferTypelessData(uint32_t&, const char*, TransferMetaFlags = kNoTransferMetaFlags) {}
    void TransferTypelessBytes(uint32_t, void*) {}
    void TransferStreamingInfo(const char*, StreamingInfo&) {}

private:
    TransferInstructionFlags m_Flags;
    GenerateIDFunctor* m_Functor;
    std::vector<TransferMetaFlags> m_MetaFlagStack;
    TransferMetaFlags m_CurrentMetaFlags;
    uint8_t m_WriteBack;
};
