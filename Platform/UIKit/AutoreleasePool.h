#pragma once
#include <vector>

class UIObject;

// An autorelease scope: objects handed to Autorelease are released when the innermost pool of the
// calling thread is destroyed. Pools nest per thread and must be destroyed in reverse order, which
// holding them on the stack ensures.
class AutoreleasePool
{
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    // Pools open on the calling thread.
    static int GetDepth();
    // Without a pool the object leaks, with a warning, as on the device.
    static void Autorelease(UIObject* object);

private:
    std::vector<UIObject*> m_Objects;
    AutoreleasePool* m_Outer;
};
