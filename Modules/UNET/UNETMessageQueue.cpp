#include "Modules/UNET/UNETMessageQueue.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
void* AllocateUnet(size_t size, size_t alignment)
{
    return MallocWithLabelAndOptions(size, alignment, kMemUnet, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}

void FreeUnet(void* node)
{
    VZ_FREE(kMemUnet, node);
}
} // namespace

UNETMessageQueue::UNETMessageQueue() : UNETMessageQueue(&AllocateUnet, &FreeUnet) {}

UNETMessageQueue::UNETMessageQueue(AllocateNode allocate, FreeNode free)
    : m_ProducerLast(nullptr), m_ConsumerCopy(nullptr), m_FirstRecyclable(nullptr), m_Count(0), m_AllocatedNodes(0),
      m_Allocate(allocate), m_Free(free), m_ConsumerPosition(nullptr), m_Padding()
{
    void* memory = m_Allocate(sizeof(Node), alignof(Node));
    if (memory == nullptr)
        return;
    Node* stub = new (memory) Node();
    stub->next.store(nullptr, std::memory_order_relaxed);
    stub->value = nullptr;
    m_AllocatedNodes = 1;
    m_ProducerLast = m_ConsumerCopy = m_FirstRecyclable = stub;
    m_ConsumerPosition.store(stub, std::memory_order_relaxed);
}

UNETMessageQueue::~UNETMessageQueue()
{
    Destroy();
}

UNETMessageQueue::Node* UNETMessageQueue::GetNode()
{
    if (m_FirstRecyclable == m_ConsumerCopy)
    {
        // Only now look at the consumer's line: most pushes find a recyclable node without it.
        m_ConsumerCopy = m_ConsumerPosition.load(std::memory_order_acquire);
        if (m_FirstRecyclable == m_ConsumerCopy)
        {
            void* memory = m_Allocate(sizeof(Node), alignof(Node));
            if (memory == nullptr)
                return nullptr;
            ++m_AllocatedNodes;
            return new (memory) Node();
        }
    }
    Node* node = m_FirstRecyclable;
    m_FirstRecyclable = node->next.load(std::memory_order_relaxed);
    return node;
}

bool UNETMessageQueue::Push(void* value)
{
    if (m_ProducerLast == nullptr)
        return false;
    Node* node = GetNode();
    if (node == nullptr)
        return false;
    node->next.store(nullptr, std::memory_order_relaxed);
    node->value = value;
    m_Count.fetch_add(1, std::memory_order_relaxed);
    m_ProducerLast->next.store(node, std::memory_order_release);
    m_ProducerLast = node;
    return true;
}

void* UNETMessageQueue::Pop()
{
    Node* position = m_ConsumerPosition.load(std::memory_order_relaxed);
    if (position == nullptr)
        return nullptr;
    Node* next = position->next.load(std::memory_order_acquire);
    if (next == nullptr)
        return nullptr;
    void* value = next->value;
    // The old stub becomes the producer's to reuse.
    m_ConsumerPosition.store(next, std::memory_order_release);
    m_Count.fetch_sub(1, std::memory_order_relaxed);
    return value;
}

void UNETMessageQueue::Destroy()
{
    for (Node* node = m_FirstRecyclable; node != nullptr;)
    {
        Node* next = node->next.load(std::memory_order_relaxed);
        node->~Node();
        m_Free(node);
        node = next;
    }
    m_ProducerLast = m_ConsumerCopy = m_FirstRecyclable = nullptr;
    m_ConsumerPosition.store(nullptr, std::memory_order_relaxed);
    m_AllocatedNodes = 0;
}
