#pragma once
#include <cstddef>
#include <cstdint>

// A read-only mapping of a whole local file. Reads from it are guarded: a file cut short underneath
// the mapping makes the touched pages fault, and the guarded read then answers false instead of the
// process dying; callers fall back to reading the file.
class MappedFileBytes
{
public:
    MappedFileBytes() = default;
    ~MappedFileBytes() { Unmap(); }
    MappedFileBytes(const MappedFileBytes&) = delete;
    MappedFileBytes& operator=(const MappedFileBytes&) = delete;

    // The file as it is now; false (and nothing mapped) for an empty file or when mapping fails.
    bool Map(int descriptor);
    void Unmap();
    bool IsMapped() const { return m_Data != nullptr; }
    uint64_t GetSize() const { return m_Size; }
    const uint8_t* GetData() const { return m_Data; }
    // Whether [offset, offset + size) lies inside the mapping.
    bool Covers(uint64_t offset, uint64_t size) const { return offset <= m_Size && size <= m_Size - offset; }
    // The mapped file's size now, from its descriptor (no path look-up); 0 when it cannot be asked.
    // The descriptor must still be open.
    uint64_t GetCurrentFileSize() const;

    // Copies mapped bytes; false when the range is outside the mapping or the pages faulted.
    bool Copy(uint64_t offset, uint64_t size, void* destination) const;
    // As Copy, and false as well unless the file, once the bytes are copied, still holds the whole
    // range: a file cut short reads zeros past its new end on the page that holds that end.
    bool CopyHeldRange(uint64_t offset, uint64_t size, void* destination) const;
    // Runs work(context) guarded over the mapped range [offset, offset + size); false when the range
    // is outside the mapping, a page faulted, or the file may not hold the whole range. Without a
    // system call, so a range that ends on the mapping's last page is never confirmed: the caller
    // reads the file instead.
    bool RunOverHeldRange(uint64_t offset, uint64_t size, void (*work)(void*), void* context) const;
    // Runs work(context); false when it touched a mapped page that faulted. Work that can be cut
    // short at any point (no locks, no allocations) only.
    static bool RunGuarded(void (*work)(void*), void* context);

private:
    const uint8_t* m_Data = nullptr;
    uint64_t m_Size = 0;
    int m_Descriptor = -1;
};
