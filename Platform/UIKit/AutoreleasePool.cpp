/*
 * Keeps a per-thread stack of pools, linked through m_Outer, with the innermost one receiving
 * autoreleased objects.
 */
#include "Platform/UIKit/AutoreleasePool.h"
#include <cstdio>
#include "Platform/UIKit/UIObject.h"

namespace
{
thread_local AutoreleasePool* t_Innermost = nullptr;
thread_local int t_Depth = 0;
} // namespace

AutoreleasePool::AutoreleasePool() : m_Outer(t_Innermost)
{
    t_Innermost = this;
    ++t_Depth;
}

AutoreleasePool::~AutoreleasePool()
{
    // A release may autorelease more objects into this pool while it drains: take them too, newest first.
    while (!m_Objects.empty())
    {
        UIObject* object = m_Objects.back();
        // Removed before the release, which may append to this same vector.
        m_Objects.pop_back();
        object->Release();
    }
    // Restored only after draining, so objects autoreleased by those releases land in this pool
    // and not in the outer one.
    t_Innermost = m_Outer;
    --t_Depth;
}

int AutoreleasePool::GetDepth()
{
    return t_Depth;
}

void AutoreleasePool::Autorelease(UIObject* object)
{
    if (object == nullptr)
        return;
    if (t_Innermost == nullptr)
    {
        std::fprintf(stderr, "AutoreleasePool: object %p autoreleased with no pool in place - just leaking\n",
                     static_cast<void*>(object));
        return;
    }
    t_Innermost->m_Objects.push_back(object);
}
