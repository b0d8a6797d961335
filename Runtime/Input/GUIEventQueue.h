#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Input/GUIEvent.h"

// GUI events waiting for the immediate-mode GUI, oldest first. Stored in fixed blocks behind a
// block map so pushing at the back and popping at the front never move the other events.
// Main thread only.
class GUIEventQueue
{
public:
    static constexpr int32_t kBlockSize = 64;

    GUIEventQueue() = default;
    ~GUIEventQueue();
    GUIEventQueue(const GUIEventQueue&) = delete;
    GUIEventQueue& operator=(const GUIEventQueue&) = delete;

    // Types the GUI never consumes from the queue are dropped here.
    void Push(const GUIEvent& event);
    // False, with out untouched, when empty.
    bool PopFront(GUIEvent& out);
    int32_t Count() const { return m_Count; }
    // The caller keeps index below Count.
    GUIEvent& At(int32_t index) { return Slot(index); }
    const GUIEvent& At(int32_t index) const { return Slot(index); }
    void EraseAt(int32_t index);
    // Null when no queued event belongs to the display.
    const GUIEvent* FindLastForDisplay(int32_t displayIndex) const;
    void Clear();

    // Block map state, for checking that spare blocks are given back.
    int32_t GetBlockCount() const { return static_cast<int32_t>(m_Blocks.size()); }
    int32_t GetStartIndex() const { return m_Start; }

private:
    GUIEvent& Slot(int32_t index) const;
    void DropFront();
    void TrimFrontBlock();

    std::vector<GUIEvent*> m_Blocks;
    int32_t m_Start = 0;
    int32_t m_Count = 0;
};

// The process-wide queue.
GUIEventQueue& GetCurrentEventState();
