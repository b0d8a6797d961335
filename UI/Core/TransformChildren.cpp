#include "UI/Core/TransformChildren.h"
#include <algorithm>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
constexpr int32_t kFirstLength = 16;
}

std::vector<TransformChildren::Buffer>& TransformChildren::FreeBuffers()
{
    // Never destroyed: a thread still in a layout at exit finds it whole.
    static std::vector<Buffer>& buffers = *new std::vector<Buffer>();
    return buffers;
}

TransformChildren::TransformChildren(VuruzEngine_Transform* parent)
    : m_Parent(parent), m_Buffer{nullptr, nullptr, 0, 0}, m_Items(nullptr), m_Count(0)
{
    std::vector<Buffer>& free = FreeBuffers();
    if (!free.empty())
    {
        m_Buffer = free.back();
        free.pop_back();
    }
    else
        Grow(kFirstLength);
    try
    {
        Fetch();
    }
    catch (...)
    {
        FreeBuffers().push_back(m_Buffer);
        throw;
    }
}

TransformChildren::~TransformChildren()
{
    // The kept array holds no children past the walk.
    std::fill(m_Buffer.items, m_Buffer.items + std::min(m_Count, m_Buffer.length), nullptr);
    FreeBuffers().push_back(m_Buffer);
}

void TransformChildren::Fetch()
{
    m_Count = Transform_GetChildrenNonAlloc(m_Parent, m_Buffer.array);
    while (m_Count > m_Buffer.length)
    {
        int32_t length = m_Buffer.length;
        while (length < m_Count)
            length *= 2;
        Grow(length);
        m_Count = Transform_GetChildrenNonAlloc(m_Parent, m_Buffer.array);
    }
    m_Items = m_Buffer.items;
}

void TransformChildren::Grow(int32_t length)
{
    if (m_Buffer.array != nullptr)
        scripting_gchandle_free(m_Buffer.handle);
    ScriptingArray* array =
        scripting_array_new(VO2ROD_CLASS(VuruzEngine_Transform), sizeof(ScriptingObject*), static_cast<uintptr_t>(length));
    // Pinned: the walk reads the elements through their address.
    m_Buffer.handle = scripting_gchandle_new(reinterpret_cast<ScriptingObjectPtr>(array), true);
    m_Buffer.array = array;
    m_Buffer.items = static_cast<ScriptingObject**>(scripting_array_element_address(array, sizeof(ScriptingObject*), 0));
    m_Buffer.length = length;
}
