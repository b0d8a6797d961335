#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/VertexChannelsInfo.h"

class VertexDeclaration;

// Four most recently used layouts in front of the back end's hashed declaration cache, so that the
// usual case (the same few layouts drawn again and again) costs a few word compares and no hashing.
// Owns no declaration: the back end's cache keeps them alive as long as the device. Not locked: each
// cache belongs to the thread that drives its device.
class VertexDeclarationMRUCache
{
public:
    static constexpr int kEntryCount = 4;
    static constexpr uint8_t kEmpty = 255;

    VertexDeclarationMRUCache() { Clear(); }

    void Clear();

    // `create(layout)` answers the back end's declaration; it is called only on a miss.
    template <class CreateFunction> VertexDeclaration* Get(const VertexChannelsInfo& layout, CreateFunction&& create)
    {
        int entry = -1;
        int position = 0;
        for (; position < kEntryCount; ++position)
        {
            const uint8_t e = m_Order[position];
            if (e == kEmpty)
            {
                // Entries fill in the order 0..3, so the first empty position names the next free entry.
                entry = position;
                break;
            }
            if (m_Keys[e] == layout)
            {
                for (int p = position; p > 0; --p)
                    m_Order[p] = m_Order[p - 1];
                m_Order[0] = e;
                return m_Declarations[e];
            }
        }
        if (entry < 0)
            entry = m_Order[kEntryCount - 1];

        m_Keys[entry] = layout;
        m_Declarations[entry] = create(layout);
        m_Order[3] = m_Order[2];
        m_Order[2] = m_Order[1];
        m_Order[1] = m_Order[0];
        m_Order[0] = static_cast<uint8_t>(entry);
        return m_Declarations[entry];
    }

    // Entry number at an order position (0 = most recently used), or kEmpty.
    uint8_t GetOrder(int position) const { return m_Order[position]; }
    VertexDeclaration* GetDeclaration(int entry) const { return m_Declarations[entry]; }
    const VertexChannelsInfo& GetKey(int entry) const { return m_Keys[entry]; }

private:
    VertexDeclaration* m_Declarations[kEntryCount];
    VertexChannelsInfo m_Keys[kEntryCount];
    uint8_t m_Order[kEntryCount];
};
