#pragma once
#include <cstdint>
#include <vector>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// A transform's children's managed objects, asked of the engine in one call instead of one call per
// child. Only code changes a child list, so a walk that may have run code fetches again. The arrays
// are kept for the next walk, held from the collector; nested walks take one each.
class TransformChildren
{
public:
    explicit TransformChildren(VuruzEngine_Transform* parent);
    ~TransformChildren();
    TransformChildren(const TransformChildren&) = delete;
    TransformChildren& operator=(const TransformChildren&) = delete;

    // The children as they are now.
    void Fetch();
    int32_t Count() const { return m_Count; }
    ScriptingObject* operator[](int32_t index) const { return m_Items[index]; }
    ScriptingObject* const* Items() const { return m_Items; }
    // Lends this fetch, states and all, to the next walk made until EndLend, when that walk is of the
    // same parent. For a caller that next calls a method registered below, which makes its walk before
    // any code runs, while no code has run since this fetch: that walk would fetch the same.
    void Lend();
    static void EndLend();
    // The methods whose first step is a walk over their rect's children, with no code run before it.
    // Answers true, for a registration made as a static's initialiser.
    static bool AddWalkFirstMethod(const void* method);
    static bool WalksFirst(const void* method);
    // The index-th child's child count and whether its object is active in the hierarchy, asked of the
    // engine in one call for all children on first use: valid, like the children, while no code has
    // run since the fetch. False where they are not known, and the child is to be asked itself.
    bool StateOf(int32_t index, int32_t* childCount, bool* active)
    {
        if (m_StatesHeld < 0)
            FetchStates();
        const int32_t state = m_StatesHeld != 0 ? static_cast<const int32_t*>(m_Buffer.states.items)[index] : -1;
        if (state < 0)
            return false;
        *childCount = state >> 1;
        *active = (state & 1) != 0;
        return true;
    }

private:
    struct Array
    {
        ScriptingArray* array;
        void* items;
        uint32_t handle;
        int32_t length;
    };
    struct Buffer
    {
        Array children;
        Array states;
    };

    static std::vector<Buffer>& FreeBuffers();
    static void Grow(Array* array, ScriptingClass* klass, size_t elementSize, int32_t length);
    void FetchStates();
    // A walk that borrowed a lent fetch takes a buffer of its own before it fetches.
    void TakeBuffer();
    static TransformChildren*& Lent();

    VuruzEngine_Transform* m_Parent;
    // The walk whose fetch and buffer this one uses, or null.
    const TransformChildren* m_Lender;
    Buffer m_Buffer;
    ScriptingObject** m_Items;
    int32_t m_Count;
    // -1 until the states are fetched, then whether they hold for the fetched children.
    int8_t m_StatesHeld;
};
