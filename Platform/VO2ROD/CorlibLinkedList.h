#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibCollections.h"

// System.Collections.Generic.LinkedList`1 over object references, the one body that every
// reference element type shares. The list is circular through head: head's previous node is the
// last; Next and Previous read null at the ends.
struct System_Collections_Generic_LinkedListNode;

struct System_Collections_Generic_LinkedList
{
    ScriptingObject header;
    System_Collections_Generic_LinkedListNode* head;
    int32_t count;
    int32_t version;
};

struct System_Collections_Generic_LinkedListNode
{
    ScriptingObject header;
    System_Collections_Generic_LinkedList* list; // null once removed
    System_Collections_Generic_LinkedListNode* next;
    System_Collections_Generic_LinkedListNode* prev;
    ScriptingObject* item;
};

VO2ROD_DECLARE_CLASS(System_Collections_Generic_LinkedList_Object);
VO2ROD_DECLARE_CLASS(System_Collections_Generic_LinkedListNode_Object);

System_Collections_Generic_LinkedList* LinkedList_New();
int32_t LinkedList_get_Count(System_Collections_Generic_LinkedList* self);
System_Collections_Generic_LinkedListNode* LinkedList_get_First(System_Collections_Generic_LinkedList* self);
System_Collections_Generic_LinkedListNode* LinkedList_get_Last(System_Collections_Generic_LinkedList* self);
System_Collections_Generic_LinkedListNode* LinkedList_AddLast(System_Collections_Generic_LinkedList* self,
                                                              ScriptingObject* value);
// Raises InvalidOperationException for a node of another list (or one already removed). The removed
// node keeps its item but loses its list and both links.
void LinkedList_RemoveNode(System_Collections_Generic_LinkedList* self,
                           System_Collections_Generic_LinkedListNode* node);
System_Collections_Generic_LinkedListNode* LinkedListNode_get_Next(System_Collections_Generic_LinkedListNode* self);
ScriptingObject* LinkedListNode_get_Value(System_Collections_Generic_LinkedListNode* self);
