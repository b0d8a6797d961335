/*
 * Passes each object reference through the functor together with the meta flags gathered from its
 * enclosing fields. The current flags always equal the top of the stack, which push and pop keep
 * in step.
 */
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"

PPtrRemapTransfer::PPtrRemapTransfer(TransferInstructionFlags flags, bool writeBack)
    : m_Flags(flags), m_Functor(nullptr), m_CurrentMetaFlags(0), m_WriteBack(writeBack ? 1 : 0)
{
    m_MetaFlagStack.reserve(4);
    m_MetaFlagStack.push_back(0);
}

void PPtrRemapTransfer::PushMetaFlag(TransferMetaFlags flags)
{
    // Entries hold the accumulated flags: pushing 0x1, then 0x40 stores 0x1 and 0x41, so one pop
    // gives 0x1 back.
    m_CurrentMetaFlags |= flags;
    m_MetaFlagStack.push_back(m_CurrentMetaFlags);
}

void PPtrRemapTransfer::PopMetaFlag()
{
    // The entry pushed at construction stays, so an unbalanced pop cannot empty the stack.
    if (m_MetaFlagStack.size() > 1)
        m_MetaFlagStack.pop_back();
    m_CurrentMetaFlags = m_MetaFlagStack.back();
}

void PPtrRemapTransfer::TransferPPtr(int32_t& instanceID, const char*, TransferMetaFlags metaFlags)
{
    if (metaFlags != 0)
        PushMetaFlag(metaFlags);
    if (m_Functor != nullptr)
    {
        const int32_t answer = m_Functor->GenerateInstanceID(instanceID, m_CurrentMetaFlags);
        // Without write-back the functor still sees the reference, but its answer is dropped.
        if (m_WriteBack)
            instanceID = answer;
    }
    if (metaFlags != 0)
        PopMetaFlag();
}
