/*
 * Builds and edits a circular, doubly linked list of object references, and registers the list and
 * its node as managed classes. The list holds a pointer to head alone; the last node is head's
 * prev, so appending needs no walk. A node joins through LinkedList_AddLast, which records its
 * owner, and leaves through LinkedList_RemoveNode, which checks that owner first. A forward walk
 * starts at LinkedList_get_First and repeats LinkedListNode_get_Next until it gives null. Both
 * edits must keep head, the ring's links and count in step.
 */
#include "Platform/VO2ROD/CorlibLinkedList.h"
#include "Platform/VO2ROD/ManagedException.h"

typedef System_Collections_Generic_LinkedList LinkedList;
typedef System_Collections_Generic_LinkedListNode LinkedListNode;

// Sets no field itself, so the allocation must come back zeroed: an empty list is a null head with
// a count of 0.
LinkedList* LinkedList_New()
{
    return vo2rod_collections::NewObject<LinkedList>(VO2ROD_CLASS(System_Collections_Generic_LinkedList_Object));
}

int32_t LinkedList_get_Count(LinkedList* self)
{
    return self->count;
}

LinkedListNode* LinkedList_get_First(LinkedList* self)
{
    return self->head;
}

// An empty list has no head to read prev from, so it gives null; with a single node, prev is that
// node itself.
LinkedListNode* LinkedList_get_Last(LinkedList* self)
{
    return self->head != nullptr ? self->head->prev : nullptr;
}

LinkedListNode* LinkedList_AddLast(LinkedList* self, ScriptingObject* value)
{
    LinkedListNode* node =
        vo2rod_collections::NewObject<LinkedListNode>(VO2ROD_CLASS(System_Collections_Generic_LinkedListNode_Object));
    node->list = self;
    node->item = value;
    if (self->head == nullptr)
    {
        // A lone node points at itself both ways. This closes the ring and is the state
        // LinkedList_RemoveNode tests for.
        node->next = node;
        node->prev = node;
        self->head = node;
    }
    else
    {
        // The new node goes between the old last node and head: with A and B, adding C makes the
        // ring A, B, C and back to A. The old last node must be read before head's prev is
        // overwritten.
        LinkedListNode* last = self->head->prev;
        node->next = self->head;
        node->prev = last;
        last->next = node;
        self->head->prev = node;
    }
    ++self->count;
    ++self->version;
    return node;
}

void LinkedList_RemoveNode(LinkedList* self, LinkedListNode* node)
{
    if (node == nullptr)
        vo2rod_collections::RaiseArgumentNull("node");
    // A removed node has a null list, so a second removal stops here, before its null links are
    // followed.
    if (node->list != self)
        RaiseCorlibException("System", "InvalidOperationException",
                             "The LinkedList node does not belong to current LinkedList.");
    if (node->next == node)
    {
        self->head = nullptr;
    }
    else
    {
        node->next->prev = node->prev;
        node->prev->next = node->next;
        // Taking A out of A, B, C leaves B as head, with C as its prev.
        if (self->head == node)
            self->head = node->next;
    }
    node->list = nullptr;
    node->next = nullptr;
    node->prev = nullptr;
    --self->count;
    ++self->version;
}

// The null test must come first, since a removed node has a null list as well. The last node's
// next is head, which marks the end of the walk.
LinkedListNode* LinkedListNode_get_Next(LinkedListNode* self)
{
    if (self->next == nullptr || self->next == self->list->head)
        return nullptr;
    return self->next;
}

ScriptingObject* LinkedListNode_get_Value(LinkedListNode* self)
{
    return self->item;
}

VO2ROD_DEFINE_CLASS_(System_Collections_Generic_LinkedList_Object, LinkedList, VO2ROD_CORLIB,
                     "System.Collections.Generic", "LinkedList`1", VO2ROD_DEF(System_Object),
                     kTypeAttrPublic | kTypeAttrSerializable, 0u, static_cast<uint32_t>(sizeof(LinkedList)))
    builder.GenericInstance("LinkedList`1", "System.Object");
    VO2ROD_FIELD(head, "System.Collections.Generic.LinkedListNode`1<System.Object>", kFieldAttrPrivate);
    VO2ROD_FIELD(count, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(version, "System.Int32", kFieldAttrPrivate);
    const uint32_t pub = kMethodAttrPublic;
    VO2ROD_METHOD("get_Count", LinkedList_get_Count, "System.Int32", "", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_First", LinkedList_get_First, "System.Collections.Generic.LinkedListNode`1<System.Object>", "",
                  pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_Last", LinkedList_get_Last, "System.Collections.Generic.LinkedListNode`1<System.Object>", "",
                  pub | kMethodAttrSpecialName);
    // In signatures, !0 stands for the class's first type argument, here System.Object.
    VO2ROD_METHOD("AddLast", LinkedList_AddLast, "System.Collections.Generic.LinkedListNode`1<System.Object>", "!0",
                  pub);
    VO2ROD_METHOD("Remove", LinkedList_RemoveNode, "System.Void",
                  "System.Collections.Generic.LinkedListNode`1<System.Object>", pub);
VO2ROD_CLASS_END()

VO2ROD_DEFINE_CLASS_(System_Collections_Generic_LinkedListNode_Object, LinkedListNode, VO2ROD_CORLIB,
                     "System.Collections.Generic", "LinkedListNode`1", VO2ROD_DEF(System_Object),
                     kTypeAttrPublic | kTypeAttrSealed, 0u, static_cast<uint32_t>(sizeof(LinkedListNode)))
    builder.GenericInstance("LinkedListNode`1", "System.Object");
    VO2ROD_FIELD(list, "System.Collections.Generic.LinkedList`1<System.Object>", kFieldAttrPrivate);
    VO2ROD_FIELD(next, "System.Collections.Generic.LinkedListNode`1<System.Object>", kFieldAttrPrivate);
    VO2ROD_FIELD(prev, "System.Collections.Generic.LinkedListNode`1<System.Object>", kFieldAttrPrivate);
    VO2ROD_FIELD(item, "!0", kFieldAttrPrivate);
    const uint32_t pub = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_Next", LinkedListNode_get_Next, "System.Collections.Generic.LinkedListNode`1<System.Object>",
                  "", pub);
    VO2ROD_METHOD("get_Value", LinkedListNode_get_Value, "!0", "", pub);
VO2ROD_CLASS_END()
