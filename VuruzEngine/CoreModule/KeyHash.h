#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibObject.h"

// Hash of the keys of an engine curve or gradient, for wrappers whose Equals compares content. Floats
// go through the class library's float hash, so 0 and -0 (which the engine's key comparison takes
// as equal) hash alike.
class KeyHash
{
public:
    explicit KeyHash(int32_t count) : m_Hash(kOffset) { AddInt(count); }

    void AddInt(int32_t value) { m_Hash = (m_Hash ^ static_cast<uint32_t>(value)) * kPrime; }
    void AddFloat(float value) { AddInt(SingleHash(value)); }
    int32_t Value() const { return static_cast<int32_t>(m_Hash); }

private:
    static constexpr uint32_t kOffset = 2166136261u;
    static constexpr uint32_t kPrime = 16777619u;
    uint32_t m_Hash;
};

// The typed Equals of such a wrapper: the same wrapper or engine object is equal, null is not, and
// otherwise the engine compares the content.
template <class Wrapper, class EngineEquals>
bool ContentWrapperEquals(Wrapper* self, Wrapper* other, EngineEquals engineEquals)
{
    if (other == nullptr)
        return false;
    if (other == self || other->nativePtr == self->nativePtr)
        return true;
    return engineEquals(&self->header, other->nativePtr) != 0;
}

// Equals(object): only an object of the wrapper's own class can be equal, and the typed Equals decides.
template <class Wrapper>
bool ContentWrapperEqualsObject(Wrapper* self, ScriptingObject* other, bool (*typedEquals)(Wrapper*, Wrapper*))
{
    if (other == nullptr)
        return false;
    if (other == &self->header)
        return true;
    if (other->klass != self->header.klass)
        return false;
    return typedEquals(self, reinterpret_cast<Wrapper*>(other));
}
