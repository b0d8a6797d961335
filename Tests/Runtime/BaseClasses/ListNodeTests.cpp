/*
 * Checks an intrusive circular list whose nodes sit inside their items and whose head is a node of
 * the same type. Append links items at the end, and Contents walks the ring both ways and returns
 * the values, so each expectation on order also tests the back links. The iterator tests depend on
 * a walk that first empties the list, then puts nodes back one at a time as it hands them out.
 */
#include "Runtime/BaseClasses/ListNode.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
struct Item
{
    // The node gets a pointer to its own item, which is what GetData returns when a walk reaches
    // the node.
    explicit Item(int v) : value(v), node(this) {}
    int value;
    ListNode<Item> node;
};

struct Head
{
    // The head belongs to no item. Walks stop on reaching it, before GetData could be called on
    // it.
    Head() { node.InitializeAsHead(); }
    ListNode<Item> node;
};

// Walks forwards and backwards, so that a broken back link shows as well as a broken forward one.
std::vector<int> Contents(const ListNode<Item>& head)
{
    std::vector<int> forward;
    // The end is the head's own address, not null, so an empty ring gives an empty vector at once.
    for (const ListNode<Item>* n = head.GetNext(); n != &head; n = n->GetNext())
        forward.push_back(n->GetData()->value);
    std::vector<int> backward;
    // Inserting at the front undoes the reversed walk: 3, 2, 1 is collected as 1, 2, 3.
    for (const ListNode<Item>* n = head.GetPrev(); n != &head; n = n->GetPrev())
        backward.insert(backward.begin(), n->GetData()->value);
    EXPECT_EQ(forward, backward);
    return forward;
}

void Append(Head& head, Item& item)
{
    // In a ring, the place before the head is the end of the list: with 1 and 2 linked, 3 lands
    // between 2 and the head.
    ListNode<Item>::InsertBefore(head.node, item.node);
}
} // namespace

TEST(ListNode, UnlinkedNodeHasNullLinksAndRemovingItDoesNothing)
{
    Item a(1);
    EXPECT_FALSE(a.node.IsInList());
    EXPECT_EQ(nullptr, a.node.GetPrev());
    EXPECT_EQ(nullptr, a.node.GetNext());
    a.node.RemoveFromList();
    EXPECT_FALSE(a.node.IsInList());
    // The item pointer is set at construction, so it does not depend on being linked.
    EXPECT_EQ(&a, a.node.GetData());
}

TEST(ListNode, InsertBeforeMovesTheNodeOutOfItsOldList)
{
    Head first;
    Head second;
    Item a(1), b(2), c(3);
    Append(first, a);
    Append(first, b);
    Append(first, c);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Contents(first.node));

    // Nothing unlinks b first: the insertion itself must take it out of the first list.
    ListNode<Item>::InsertBefore(second.node, b.node);
    EXPECT_EQ((std::vector<int>{1, 3}), Contents(first.node));
    EXPECT_EQ((std::vector<int>{2}), Contents(second.node));

    // Before a member node: lands in that node's list, in front of it.
    ListNode<Item>::InsertBefore(a.node, c.node);
    EXPECT_EQ((std::vector<int>{3, 1}), Contents(first.node));

    // Inserting a node before itself must leave the ring alone, although the position it names is
    // the node being moved.
    ListNode<Item>::InsertBefore(c.node, c.node);
    EXPECT_EQ((std::vector<int>{3, 1}), Contents(first.node));

    a.node.RemoveFromList();
    c.node.RemoveFromList();
    EXPECT_TRUE(first.node.IsEmptyList());
    // An empty head points to itself, whereas an unlinked node has null links.
    EXPECT_EQ(&first.node, first.node.GetPrev());
}

TEST(ListNode, NodeDestroyedWhileListedLeavesItsNeighboursLinked)
{
    Head head;
    Item a(1), c(3);
    Append(head, a);
    {
        // Only b dies while linked, between a and c; the others outlive the block, so the walk
        // afterwards must step from 1 straight to 3.
        Item b(2);
        Append(head, b);
        Append(head, c);
    }
    EXPECT_EQ((std::vector<int>{1, 3}), Contents(head.node));
}

TEST(ListNode, SpliceAndSwapKeepOrderAndLeaveValidHeads)
{
    struct Case
    {
        std::vector<int> left;
        std::vector<int> right;
    };
    const Case cases[] = {{{}, {}}, {{1, 2}, {}}, {{}, {3}}, {{1, 2}, {3, 4, 5}}};
    for (const Case& c : cases)
    {
        Head left, right;
        std::vector<Item*> items;
        for (int v : c.left)
            Append(left, *items.emplace_back(new Item(v)));
        for (int v : c.right)
            Append(right, *items.emplace_back(new Item(v)));

        // An empty head links to itself, so the cases with one or two empty sides show whether
        // those self links are handled and not simply exchanged.
        ListNode<Item>::SwapLists(left.node, right.node);
        EXPECT_EQ(c.right, Contents(left.node));
        EXPECT_EQ(c.left, Contents(right.node));

        // After the swap, right holds c.left and left holds c.right. Splicing before right's head
        // therefore appends: 1, 2 and 3, 4, 5 give 1 to 5.
        ListNode<Item>::SpliceBefore(right.node, left.node);
        std::vector<int> joined = c.left;
        joined.insert(joined.end(), c.right.begin(), c.right.end());
        EXPECT_EQ(joined, Contents(right.node));
        EXPECT_TRUE(left.node.IsEmptyList());
        EXPECT_EQ(&left.node, left.node.GetPrev());

        for (Item* item : items)
            delete item;
        EXPECT_TRUE(right.node.IsEmptyList());
    }
}

TEST(ListIterator, FullWalkVisitsEachNodeOnceAndRestoresTheOrder)
{
    Head head;
    Item a(1), b(2), c(3);
    Append(head, a);
    Append(head, b);
    Append(head, c);

    std::vector<int> visited;
    ListIterator<Item> walk(head.node);
    // The walked list starts empty and regains each node just before it is handed out.
    EXPECT_TRUE(head.node.IsEmptyList());
    while (ListNode<Item>* node = walk.RemoveCurrent())
    {
        // The node was just put back at the end, so the head follows it.
        EXPECT_EQ(&head.node, node->GetNext());
        visited.push_back(node->GetData()->value);
    }
    EXPECT_EQ(nullptr, walk.GetCurrent());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), visited);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Contents(head.node));
}

TEST(ListIterator, CalleeMayUnlinkItselfOrAWaitingNode)
{
    Head head;
    Head other;
    Item a(1), b(2), c(3), d(4);
    for (Item* item : {&a, &b, &c, &d})
        Append(head, *item);

    std::vector<int> visited;
    {
        ListIterator<Item> walk(head.node);
        while (ListNode<Item>* node = walk.RemoveCurrent())
        {
            const int value = node->GetData()->value;
            visited.push_back(value);
            if (value == 1)
                c.node.RemoveFromList(); // still waiting: never reached
            // Here b is already back in the list. Unlinking it must not stop the walk, which still
            // reaches 4.
            if (value == 2)
                node->RemoveFromList();
            if (value == 4)
                Append(other, d); // moved elsewhere after its turn
        }
    }
    EXPECT_EQ((std::vector<int>{1, 2, 4}), visited);
    EXPECT_EQ((std::vector<int>{1}), Contents(head.node));
    EXPECT_EQ((std::vector<int>{4}), Contents(other.node));
}

TEST(ListIterator, WalkLeftEarlyPutsTheUnreachedNodesBackInOrder)
{
    Head head;
    Item a(1), b(2), c(3), d(4);
    for (Item* item : {&a, &b, &c, &d})
        Append(head, *item);
    {
        // The block ends the iterator's life before the check. At that point 1 and 2 are back, and
        // its destructor has to add 3 and 4 behind them.
        ListIterator<Item> walk(head.node);
        walk.RemoveCurrent();
        walk.RemoveCurrent();
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), Contents(head.node));
}

TEST(ListIterator, EmptyListYieldsNothing)
{
    Head head;
    ListIterator<Item> walk(head.node);
    EXPECT_EQ(nullptr, walk.RemoveCurrent());
    EXPECT_TRUE(head.node.IsEmptyList());
}
