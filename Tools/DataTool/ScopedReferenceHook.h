#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/PersistentManagerHooks.h"

// While alive, references to objects are stored through `hook` instead of the persistent manager's
// own answer: the writers' descriptions name objects that do not exist in this process, and their
// placeholders' ids are turned into the references the description gives. The hooks in place
// before are restored on destruction.
class ScopedReferenceHook
{
public:
    using Hook = void (*)(int32_t instanceID, LocalSerializedObjectIdentifier& identifier);
    explicit ScopedReferenceHook(Hook hook);
    ~ScopedReferenceHook();
    ScopedReferenceHook(const ScopedReferenceHook&) = delete;
    ScopedReferenceHook& operator=(const ScopedReferenceHook&) = delete;

private:
    PersistentManagerHooks m_Saved;
};
