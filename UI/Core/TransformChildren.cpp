#include "UI/Core/TransformChildren.h"
#include <algorithm>
#include "Platform/VO2ROD/CorlibTypes.h"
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

TransformChildren*& TransformChildren::Lent()
{
    static TransformChildren* lent = nullptr;
    return lent;
}

TransformChildren::TransformChildren(VuruzEngine_Transform* parent)
    : m_Parent(parent), m_Lender(nullptr), m_Buffer{{nullptr, nullptr, 0, 0}, {nullptr, nullptr, 0, 0}},
      m_Items(nullptr), m_Count(0), m_StatesHeld(-1)
{
    // Only the first walk made after a lend may take it: a later one may follow code.
    TransformChildren* lender = Lent();
    Lent() = nullptr;
    if (lender != nullptr && lender->m_Parent == parent)
    {
        if (lender->m_StatesHeld < 0)
            lender->FetchStates();
        m_Lender = lender;
        m_Buffer = lender->m_Buffer;
        m_Items = lender->m_Items;
        m_Count = lender->m_Count;
        m_StatesHeld = lender->m_StatesHeld;
        return;
    }
    TakeBuffer();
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
    if (Lent() == this)
        Lent() = nullptr;
    if (m_Lender != nullptr)
        return;
    // The kept array holds no children past the walk.
    std::fill(m_Items, m_Items + std::min(m_Count, m_Buffer.children.length), nullptr);
    FreeBuffers().push_back(m_Buffer);
}

void TransformChildren::TakeBuffer()
{
    std::vector<Buffer>& free = FreeBuffers();
    if (!free.empty())
    {
        m_Buffer = free.back();
        free.pop_back();
    }
    else
    {
        m_Buffer = Buffer{{nullptr, nullptr, 0, 0}, {nullptr, nullptr, 0, 0}};
        Grow(&m_Buffer.children, VO2ROD_CLASS(VuruzEngine_Transform), sizeof(ScriptingObject*), kFirstLength);
    }
}

void TransformChildren::Lend()
{
    Lent() = this;
}

void TransformChildren::EndLend()
{
    Lent() = nullptr;
}

namespace
{
std::vector<const void*>& WalkFirstMethods()
{
    static std::vector<const void*>& methods = *new std::vector<const void*>();
    return methods;
}
} // namespace

bool TransformChildren::AddWalkFirstMethod(const void* method)
{
    WalkFirstMethods().push_back(method);
    return true;
}

bool TransformChildren::WalksFirst(const void* method)
{
    const std::vector<const void*>& methods = WalkFirstMethods();
    return method != nullptr && std::find(methods.begin(), methods.end(), method) != methods.end();
}

void TransformChildren::Fetch()
{
    if (m_Lender != nullptr)
    {
        m_Lender = nullptr;
        TakeBuffer();
    }
    Array& children = m_Buffer.children;
    m_Count = Transform_GetChildrenNonAlloc(m_Parent, children.array);
    while (m_Count > children.length)
    {
        int32_t length = children.length;
        while (length < m_Count)
            length *= 2;
        Grow(&children, VO2ROD_CLASS(VuruzEngine_Transform), sizeof(ScriptingObject*), length);
        m_Count = Transform_GetChildrenNonAlloc(m_Parent, children.array);
    }
    m_Items = static_cast<ScriptingObject**>(children.items);
    m_StatesHeld = -1;
}

// Out of line: a walk asks once, then reads the states in place.
__attribute__((noinline)) void TransformChildren::FetchStates()
{
    Array& states = m_Buffer.states;
    if (states.length < m_Count)
        Grow(&states, VO2ROD_CLASS(System_Int32), sizeof(int32_t), std::max(m_Count, kFirstLength));
    // Asked, like the children themselves, only while no code has run since they were fetched, so of
    // the same children; a count that differs all the same leaves them unknown.
    m_StatesHeld = m_Count == 0 || Transform_GetChildStatesNonAlloc(m_Parent, states.array) == m_Count ? 1 : 0;
}

void TransformChildren::Grow(Array* array, ScriptingClass* klass, size_t elementSize, int32_t length)
{
    if (array->array != nullptr)
        scripting_gchandle_free(array->handle);
    ScriptingArray* made = scripting_array_new(klass, elementSize, static_cast<uintptr_t>(length));
    // Pinned: the walk reads the elements through their address.
    array->handle = scripting_gchandle_new(reinterpret_cast<ScriptingObjectPtr>(made), true);
    array->array = made;
    array->items = scripting_array_element_address(made, elementSize, 0);
    array->length = length;
}
