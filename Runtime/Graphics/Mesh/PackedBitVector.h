#pragma once
#include <cstdint>
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/DynamicArray.h"

struct Quaternionf;

// Bit-packed arrays: item i takes bits i*b .. i*b+b-1 of the stream, least significant first.
// The float form also keeps the range the items were quantised over.
class PackedBitVector
{
public:
    enum Form
    {
        kFloatForm,
        kIntForm,
        kQuaternionForm
    };

    explicit PackedBitVector(Form form = kIntForm) : m_Form(form) {}

    // Quantises every item to bitSize bits between the smallest and largest value; with adaptBitSize
    // the bits grow with the range.
    void QuantizeFloats(const float* data, int itemsPerChunk, int chunkStride, int chunkCount, int bitSize,
                        bool adaptBitSize);
    // chunkCount -1: every item from firstItem on.
    void DequantizeFloats(float* out, int itemsPerChunk, int chunkStride, int firstItem = 0, int chunkCount = -1) const;
    // The bit size is that of the largest value.
    void PackIntegers(const uint32_t* values, uint32_t count);
    void PackInts16(const uint16_t* values, uint32_t count);
    void UnpackInts(uint32_t* out) const;
    void UnpackInts16(uint16_t* out) const;
    // 32 bits per unit quaternion: the largest component is dropped and rebuilt from the others.
    void PackRotations(const Quaternionf* values, uint32_t count);
    void UnpackRotations(Quaternionf* out) const;

    // The names the mesh compression uses for the same packing.
    void PackFloats(const float* data, int itemsPerChunk, int chunkStride, int chunkCount, int bitSize,
                    bool adaptBitSize)
    {
        QuantizeFloats(data, itemsPerChunk, chunkStride, chunkCount, bitSize, adaptBitSize);
    }
    void UnpackFloats(float* out, int itemsPerChunk, int chunkStride, int firstItem = 0, int chunkCount = -1) const
    {
        DequantizeFloats(out, itemsPerChunk, chunkStride, firstItem, chunkCount);
    }
    void PackInts(const uint32_t* values, uint32_t count) { PackIntegers(values, count); }
    void PackQuaternions(const Quaternionf* values, uint32_t count) { PackRotations(values, count); }
    void UnpackQuaternions(Quaternionf* out) const { UnpackRotations(out); }

    uint32_t GetItemCount() const { return m_NumItems; }
    uint8_t GetBitSize() const { return m_BitSize; }
    float GetRange() const { return m_Range; }
    float GetStart() const { return m_Start; }
    const dynamic_array<uint8_t>& GetData() const { return m_Data; }
    // For tests and readers of hand-made data.
    void SetRaw(uint32_t numItems, uint8_t bitSize, const uint8_t* data, size_t size, float range = 0,
                float start = 0);

    // The stored data holds the bytes its item count and bit size need, with a bit size of at most 32;
    // items without bits (all equal) are not backed by any byte, so their count is capped.
    bool IsSound() const;
    static constexpr uint32_t kMaxItemsWithoutBits = 1u << 20;
    // One integer item, for walking stored data without unpacking it.
    uint32_t GetInt(uint32_t index) const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        if (m_Form == kFloatForm)
        {
            transfer.Transfer(m_Range, "m_Range");
            transfer.Transfer(m_Start, "m_Start");
        }
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        if (m_Form != kQuaternionForm)
        {
            transfer.Transfer(m_BitSize, "m_BitSize");
            transfer.Align();
        }
    }

private:
    Form m_Form;
    uint32_t m_NumItems = 0;
    float m_Range = 0;
    float m_Start = 0;
    uint8_t m_BitSize = 0;
    dynamic_array<uint8_t> m_Data;
};
