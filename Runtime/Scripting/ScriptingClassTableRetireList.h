#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/DynamicArray.h"

// Class tables that a rebuild replaced, kept until no reader can still hold them. Readers take a
// table from its accessor each time and are done with it within the frame, but the end of frame right
// after a replacement may come while a reader that loaded the old table just before is still on it
// (a loading or audio thread is not stepped by the frame). So a table is freed at the second end of
// frame after it was retired. Any thread.
class ScriptingClassTableRetireList
{
public:
    // Tables are freed under tableLabel; the list's own records live under listLabel.
    ScriptingClassTableRetireList(MemLabelId tableLabel, MemLabelId listLabel);
    ScriptingClassTableRetireList(const ScriptingClassTableRetireList&) = delete;
    ScriptingClassTableRetireList& operator=(const ScriptingClassTableRetireList&) = delete;

    void Retire(void* table);
    // Frees the tables for which this is the second end of frame since they were retired.
    void EndOfFrame();
    // Frees every retired table at once: for the clean-up pass, after which no reader is left.
    void FreeAll();
    // The tables waiting to be freed.
    size_t GetCount() const { return m_Count.load(std::memory_order_relaxed); }

private:
    struct RetiredTable
    {
        void* table;
        int32_t endsOfFrameSeen;
    };

    const MemLabelId m_TableLabel;
    Mutex m_Lock;
    dynamic_array<RetiredTable> m_Tables;
    // Read without the lock: nearly every frame finds the list empty.
    std::atomic<size_t> m_Count{0};
};
