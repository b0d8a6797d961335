#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedObjects.h"
#include "VuruzEngine/CoreModule/Color32.h"

// Typeset.TagStack<T>: rich-text tag state as a value type embedded in the text component. Slot 0
// holds the text's default; copying the struct saves the indices while the array stays shared,
// which is how the layout passes save and restore every stack at once.
template <typename T>
struct Typeset_TagStack
{
    ScriptingArray* itemStack; // T[]
    int32_t index;             // the slot the next value goes to
    int32_t m_Capacity;        // what the growing push works against
    T m_DefaultItem;           // written into the slots Pop vacates; stays the zero value
};

template <typename T>
struct TagStackOps
{
    typedef Typeset_TagStack<T> Stack;
    static void ctor(Stack* self, ScriptingArray* items);
    static void Clear(Stack* self);
    static void SetDefault(Stack* self, T item);
    // Bounded by the array: a full stack drops the value.
    static void Add(Stack* self, T item);
    // The value in force after stepping down; never goes below the default.
    static T Remove(Stack* self);
    // Grows the array by doubling (4 when there is none).
    static void Push(Stack* self, T item);
    static T Pop(Stack* self);
    static T CurrentItem(Stack* self);
    static T PriorItem(Stack* self);
};

// Value types have instances of their own; every reference element type shares the object one.
extern template struct TagStackOps<int32_t>;
extern template struct TagStackOps<float>;
extern template struct TagStackOps<ScriptingObject*>;
extern template struct TagStackOps<VuruzEngine_Color32>;

VO2ROD_DECLARE_CLASS(Typeset_TagStack_Int32);
VO2ROD_DECLARE_CLASS(Typeset_TagStack_Single);
VO2ROD_DECLARE_CLASS(Typeset_TagStack_Object);
VO2ROD_DECLARE_CLASS(Typeset_TagStack_Color32);
