#pragma once
// Which state-machine behaviours belong to which state of which layer: a range of the index array
// per (state, layer), each index naming an entry of the controller's behaviour list.
#include <cstdint>
#include <utility>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Utilities/DynamicArray.h"

struct StateKey
{
    uint32_t m_StateID = 0;
    int32_t m_LayerIndex = -1;

    static const char* GetTypeString() { return "StateKey"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateID, "m_StateID");
        transfer.Transfer(m_LayerIndex, "m_LayerIndex");
    }
};

struct StateRange
{
    uint32_t m_StartIndex = 0;
    uint32_t m_Count = 0;

    static const char* GetTypeString() { return "StateRange"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StartIndex, "m_StartIndex");
        transfer.Transfer(m_Count, "m_Count");
    }
};

template <> struct IsBitwiseRelocatable<std::pair<StateKey, StateRange>> : std::true_type
{
};

struct StateMachineBehaviourVectorDescription
{
    typedef std::pair<StateKey, StateRange> Range;

    // Sorted by key as the writer stores it; read as stored.
    dynamic_array<Range> m_StateMachineBehaviourRanges{kMemDynamicArray};
    dynamic_array<uint32_t> m_StateMachineBehaviourIndices{kMemDynamicArray};

    static const char* GetTypeString() { return "StateMachineBehaviourVectorDescription"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        RangeMap ranges{m_StateMachineBehaviourRanges};
        transfer.Transfer(ranges, "m_StateMachineBehaviourRanges");
        transfer.Transfer(m_StateMachineBehaviourIndices, "m_StateMachineBehaviourIndices");
        transfer.Align();
    }

private:
    // Stored as a "map" of its pairs.
    struct RangeMap
    {
        dynamic_array<Range>& pairs;
        static const char* GetTypeString() { return "map"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer)
        {
            transfer.TransferSTLStyleArray(pairs);
        }
    };
};

// The controller's state-machine behaviour objects.
struct StateMachineBehaviourVector
{
    dynamic_array<PPtr<MonoBehaviour>> m_Behaviours{kMemDynamicArray};
};
