#pragma once
#include <cstdint>
#include <cstring>

// Caller-owned link of AtomicStack and AtomicQueue. A stack only needs `_next` as the first word,
// so larger records may be pushed as they are; a queue moves the three payload words between nodes.
// Other threads may read a node's words while it is owned elsewhere (a stale head they loaded):
// those reads go through relaxed atomics and their result is thrown away by the failed swap.
struct AtomicNode
{
    AtomicNode* _next;
    void* data[3];

    AtomicNode* Next() const { return __atomic_load_n(&_next, __ATOMIC_ACQUIRE); }
    void SetNext(AtomicNode* next) { __atomic_store_n(&_next, next, __ATOMIC_RELEASE); }
};

// A list head as {pointer, modification tag}, swapped as one 16-byte unit (cmpxchg16b, -mcx16).
//
// Why this is ABA safe: every successful update stores tag + 1, so a head that was popped and pushed
// back between a thread's load and its swap carries a different tag and the swap fails, exactly as a
// store-exclusive would after any intervening write. The tag is 64 bits and cannot wrap in practice.
struct alignas(16) AtomicTaggedHead
{
    AtomicNode* node;
    uint64_t tag;
};
static_assert(sizeof(AtomicTaggedHead) == 16, "the head is swapped as one 16-byte word");

namespace AtomicTaggedHeadOps
{
typedef unsigned __int128 __attribute__((may_alias)) Word;

inline Word ToWord(const AtomicTaggedHead& head)
{
    Word word;
    std::memcpy(&word, &head, sizeof(word));
    return word;
}

// The two halves are read separately: the tag first, then the pointer. A torn pair can only ever
// be compared against a head whose tag has moved on, so the swap that follows rejects it.
inline AtomicTaggedHead Load(const AtomicTaggedHead* head)
{
    AtomicTaggedHead result;
    result.tag = __atomic_load_n(&head->tag, __ATOMIC_ACQUIRE);
    result.node = __atomic_load_n(&head->node, __ATOMIC_ACQUIRE);
    return result;
}

// Full barrier; true when `head` still held `expected` and now holds {node, expected.tag + 1}.
inline bool CompareAndSwap(AtomicTaggedHead* head, const AtomicTaggedHead& expected, AtomicNode* node)
{
    const AtomicTaggedHead desired = {node, expected.tag + 1};
    return __sync_bool_compare_and_swap(reinterpret_cast<Word*>(head), ToWord(expected), ToWord(desired));
}
} // namespace AtomicTaggedHeadOps
