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

private:
    struct Buffer
    {
        ScriptingArray* array;
        ScriptingObject** items;
        uint32_t handle;
        int32_t length;
    };

    static std::vector<Buffer>& FreeBuffers();
    void Grow(int32_t length);

    VuruzEngine_Transform* m_Parent;
    Buffer m_Buffer;
    ScriptingObject** m_Items;
    int32_t m_Count;
};
