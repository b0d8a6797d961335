#pragma once
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/CoreString.h"

// Growth moves elements by byte copy or reallocation. That is sound for trivially copyable types and
// for types that hold no pointer into themselves; specialise this for such types to store them.
template <typename T>
struct IsBitwiseRelocatable : std::is_trivially_copyable<T>
{
};
template <>
struct IsBitwiseRelocatable<core::string> : std::true_type
{
};

// The part of every dynamic_array that does not depend on the element type: the growth code exists
// once for all element types.
class DynamicArrayBase
{
public:
    MemLabelId get_memory_label() const { return m_label; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    size_t capacity() const { return m_capacity >> 1; }
    // False while the array refers to memory it does not own.
    bool owns_data() const { return (m_capacity & 1) == 0; }

    // Each returns false when the buffer could not be obtained (size overflow or out of memory);
    // the array then keeps its old buffer, capacity and elements.
    bool ReserveWithGrowth(size_t requested, bool exact, size_t elementSize, size_t alignment);
    bool Reserve(size_t newCapacity, size_t elementSize, size_t alignment);
    bool Grow(size_t elementSize, size_t alignment);

protected:
    explicit DynamicArrayBase(MemLabelId label) : m_ptr(nullptr), m_label(label), m_size(0), m_capacity(0) {}
    bool MoveToCapacity(size_t newCapacity, size_t elementSize, size_t alignment);
    void FreeOwnedBuffer();
    void SwapBase(DynamicArrayBase& other) noexcept;

    void* m_ptr;
    MemLabelId m_label;
    size_t m_size;
    size_t m_capacity; // capacity << 1; bit 0 set = m_ptr is external memory
};

namespace dynamic_array_detail
{
template <typename T>
inline void ConstructCopy(T* where, const T& value, MemLabelId)
{
    new (where) T(value);
}
// Strings stored in an array live under the array's label, not the argument's.
inline void ConstructCopy(core::string* where, const core::string& value, MemLabelId label)
{
    new (where) core::string(value, label);
}
template <typename T>
inline void ConstructMoved(T* where, T&& value, MemLabelId)
{
    new (where) T(std::move(value));
}
inline void ConstructMoved(core::string* where, core::string&& value, MemLabelId label)
{
    if (value.get_memory_label() == label)
        new (where) core::string(std::move(value));
    else
        new (where) core::string(value, label);
}
} // namespace dynamic_array_detail

template <typename T, size_t kAlignment = 0>
class dynamic_array : public DynamicArrayBase
{
    static_assert(IsBitwiseRelocatable<T>::value, "dynamic_array moves its elements by byte copy");
    static constexpr size_t kAlign = kAlignment != 0 ? kAlignment : alignof(T);
    static constexpr bool kTrivial = std::is_trivially_copyable<T>::value;

public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;
    typedef size_t size_type;

    explicit dynamic_array(MemLabelId label = kMemDynamicArray) : DynamicArrayBase(label) {}
    // Trivial elements are left uninitialised; others are default-constructed.
    dynamic_array(size_t count, MemLabelId label) : DynamicArrayBase(label) { resize_uninitialized(count, true); }
    dynamic_array(size_t count, const T& value, MemLabelId label) : DynamicArrayBase(label)
    {
        resize_with_value(count, value, true);
    }
    dynamic_array(std::initializer_list<T> values, MemLabelId label = kMemDynamicArray) : DynamicArrayBase(label)
    {
        assign(values.begin(), values.end());
    }
    dynamic_array(const dynamic_array& other) : DynamicArrayBase(other.m_label) { assign(other.begin(), other.end()); }
    dynamic_array(const dynamic_array& other, MemLabelId label) : DynamicArrayBase(label)
    {
        assign(other.begin(), other.end());
    }
    dynamic_array(dynamic_array&& other) noexcept : DynamicArrayBase(other.m_label) { SwapBase(other); }
    ~dynamic_array() { clear_dealloc(); }

    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other)
        {
            clear_dealloc();
            SwapBase(other);
        }
        return *this;
    }

    void swap(dynamic_array& other) noexcept { SwapBase(other); }
    void set_memory_label(MemLabelId label) { m_label = label; }

    T* data() { return static_cast<T*>(m_ptr); }
    const T* data() const { return static_cast<const T*>(m_ptr); }
    T* begin() { return data(); }
    T* end() { return data() + m_size; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + m_size; }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[m_size - 1]; }
    const T& back() const { return data()[m_size - 1]; }

    // Exact reserve; never shrinks.
    bool reserve(size_t count) { return count <= capacity() || Reserve(count, sizeof(T), kAlign); }

    // Sizes exactly; the target keeps its own label. The range must not lie inside this array.
    void assign(const T* first, const T* last)
    {
        const size_t count = static_cast<size_t>(last - first);
        DestroyRange(0, m_size);
        m_size = 0;
        if (count > capacity() && !Reserve(count, sizeof(T), kAlign))
            return;
        CopyConstructRange(data(), first, count);
        m_size = count;
    }

    // Refers to [first, last) without owning it; an owned buffer is freed first.
    void assign_external(T* first, T* last)
    {
        clear_dealloc();
        m_ptr = first;
        m_size = static_cast<size_t>(last - first);
        m_capacity = (m_size << 1) | 1;
    }

    void push_back(const T& value)
    {
        if (m_size + 1 > capacity())
        {
            PushBackGrowing(value);
            return;
        }
        if (kTrivial)
            data()[m_size] = value;
        else
            dynamic_array_detail::ConstructCopy(data() + m_size, value, m_label);
        ++m_size;
    }

    void push_back(T&& value)
    {
        if (kTrivial || m_size + 1 > capacity())
        {
            push_back(static_cast<const T&>(value));
            return;
        }
        dynamic_array_detail::ConstructMoved(data() + m_size, std::move(value), m_label);
        ++m_size;
    }

    template <typename... Args>
    T& emplace_back(Args&&... args)
    {
        T* slot = emplace_back_uninitialized();
        return *new (slot) T(std::forward<Args>(args)...);
    }

    // Room for one more element, not written; null when the array could not grow.
    T* emplace_back_uninitialized()
    {
        if (m_size + 1 > capacity() && !Grow(sizeof(T), kAlign))
            return nullptr;
        return data() + m_size++;
    }

    void pop_back()
    {
        --m_size;
        DestroyRange(m_size, m_size + 1);
    }

    // New trivial elements are left as memory had them; other types are default-constructed.
    void resize_uninitialized(size_t count, bool exact = false)
    {
        if (!PrepareSize(count, exact))
            return;
        if (!kTrivial)
            for (size_t i = m_size; i < count; ++i)
                new (data() + i) T();
        m_size = count;
    }

    void resize_initialized(size_t count, bool exact = false)
    {
        if (!PrepareSize(count, exact))
            return;
        if (count > m_size)
        {
            if (kTrivial)
                std::memset(static_cast<void*>(data() + m_size), 0, (count - m_size) * sizeof(T));
            else
                for (size_t i = m_size; i < count; ++i)
                    new (data() + i) T();
        }
        m_size = count;
    }

    void resize_with_value(size_t count, const T& value, bool exact = false)
    {
        if (count > m_size && &value >= begin() && &value < end())
        {
            T copy(value);
            resize_with_value(count, copy, exact);
            return;
        }
        if (!PrepareSize(count, exact))
            return;
        for (size_t i = m_size; i < count; ++i)
            dynamic_array_detail::ConstructCopy(data() + i, value, m_label);
        m_size = count;
    }

    void resize(size_t count) { resize_initialized(count); }
    void resize(size_t count, const T& value) { resize_with_value(count, value); }

    T* insert(T* where, const T& value) { return insert(where, &value, &value + 1); }

    // The range must not lie inside this array.
    T* insert(T* where, const T* first, const T* last)
    {
        const size_t index = static_cast<size_t>(where - begin());
        const size_t count = static_cast<size_t>(last - first);
        if (count == 0)
            return begin() + index;
        if (m_size + count > capacity() && !ReserveWithGrowth(m_size + count, false, sizeof(T), kAlign))
            return end();
        T* at = data() + index;
        std::memmove(static_cast<void*>(at + count), static_cast<const void*>(at), (m_size - index) * sizeof(T));
        CopyConstructRange(at, first, count);
        m_size += count;
        return at;
    }

    T* erase(T* where) { return erase(where, where + 1); }
    T* erase(T* first, T* last)
    {
        const size_t index = static_cast<size_t>(first - begin());
        const size_t count = static_cast<size_t>(last - first);
        // Nothing goes: an empty array's begin() is null, which memmove must not be given.
        if (count == 0)
            return begin() + index;
        DestroyRange(index, index + count);
        std::memmove(static_cast<void*>(first), static_cast<const void*>(last),
                     (m_size - index - count) * sizeof(T));
        m_size -= count;
        return begin() + index;
    }

    void clear()
    {
        DestroyRange(0, m_size);
        m_size = 0;
    }

    // Frees an owned buffer (elements in external memory are not destroyed) and forgets external memory.
    void clear_dealloc()
    {
        if (owns_data())
            DestroyRange(0, m_size);
        FreeOwnedBuffer();
    }

private:
    void PushBackGrowing(const T& value)
    {
        // The value may be one of our own elements: find it again after the buffer moves.
        const T* source = &value;
        const bool inside = source >= begin() && source < end();
        const size_t index = inside ? static_cast<size_t>(source - begin()) : 0;
        if (!Grow(sizeof(T), kAlign))
            return;
        if (inside)
            source = begin() + index;
        dynamic_array_detail::ConstructCopy(data() + m_size, *source, m_label);
        ++m_size;
    }

    bool PrepareSize(size_t count, bool exact)
    {
        if (count > capacity() && !ReserveWithGrowth(count, exact, sizeof(T), kAlign))
            return false;
        if (count < m_size)
        {
            DestroyRange(count, m_size);
            m_size = count;
        }
        return true;
    }

    void DestroyRange(size_t from, size_t to)
    {
        if (!std::is_trivially_destructible<T>::value)
            for (size_t i = from; i < to; ++i)
                data()[i].~T();
    }

    void CopyConstructRange(T* dest, const T* source, size_t count)
    {
        if (kTrivial)
        {
            if (count != 0)
                std::memcpy(static_cast<void*>(dest), static_cast<const void*>(source), count * sizeof(T));
        }
        else
            for (size_t i = 0; i < count; ++i)
                dynamic_array_detail::ConstructCopy(dest + i, source[i], m_label);
    }
};
