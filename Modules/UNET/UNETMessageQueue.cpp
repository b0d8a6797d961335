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
    : m_ProducerLast(nullptr), m_ConsumerCopy(nullptr), m_FirstRecyclable(nullptr), m_Pushed(0), m_AllocatedNodes(0),
      m_Allocate(allocate), m_Free(free), m_ConsumerPosition(nullptr), m_Popped(0), m_Padding()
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

UNETMessageQueue::Node* UNETMessageQueue::NewNode()
{
    void* memory = m_Allocate(sizeof(Node), alignof(Node));
    if (memory == nullptr)
        return nullptr;
    ++m_AllocatedNodes;
    return new (memory) Node();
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
