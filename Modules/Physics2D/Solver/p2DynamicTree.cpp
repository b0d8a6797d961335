/*
 * Keeps boxes in a balanced binary tree whose leaves are the proxies and whose inner nodes enclose
 * their two children. All nodes live in one growable pool and refer to each other by index; unused
 * ones have height −1 and form a list through next. Creating, moving and destroying a proxy go
 * through InsertLeaf and RemoveLeaf, which repair heights and boxes from the change up to the
 * root. AllocateNode may move the pool, so a node pointer must not be held across it.
 */
#include "Modules/Physics2D/Solver/p2DynamicTree.h"
#include <cstring>
#include "Modules/Physics2D/Solver/p2Settings.h"

void p2TreeStack::Push(int id)
{
    if (m_count == m_capacity)
    {
        int* old = m_stack;
        m_capacity *= 2;
        m_stack = static_cast<int*>(p2Alloc(m_capacity * sizeof(int), kMemTempAlloc));
        std::memcpy(m_stack, old, m_count * sizeof(int));
        // The first buffer is the inline m_array, which must not be freed; later ones come from
        // p2Alloc.
        if (old != m_array)
            p2Free(old, kMemTempAlloc);
    }
    m_stack[m_count++] = id;
}

static int MaxInt(int a, int b)
{
    return a > b ? a : b;
}

// Chains all 16 nodes into the free list, 0 to 15, with p2_nullNode as its end.
p2DynamicTree::p2DynamicTree() : m_root(p2_nullNode), m_nodeCount(0), m_nodeCapacity(16), m_freeList(0)
{
    m_nodes = static_cast<p2TreeNode*>(p2Alloc(m_nodeCapacity * sizeof(p2TreeNode), kMemPhysics2D));
    std::memset(static_cast<void*>(m_nodes), 0, m_nodeCapacity * sizeof(p2TreeNode));
    for (int i = 0; i < m_nodeCapacity - 1; ++i)
    {
        m_nodes[i].next = i + 1;
        m_nodes[i].height = -1;
    }
    m_nodes[m_nodeCapacity - 1].next = p2_nullNode;
    m_nodes[m_nodeCapacity - 1].height = -1;
}

p2DynamicTree::~p2DynamicTree()
{
    p2Free(m_nodes, kMemPhysics2D);
}

int p2DynamicTree::AllocateNode()
{
    if (m_freeList == p2_nullNode)
    {
        // Grow the pool; ids are indices, so they survive the copy.
        p2TreeNode* oldNodes = m_nodes;
        // An empty free list means that every node is in use, so m_nodeCount equals the old
        // capacity and the copy covers the whole old pool. Growing from 16 to 32 copies 0 to 15,
        // then clears and links 16 to 31, and the list starts at 16.
        m_nodeCapacity *= 2;
        m_nodes = static_cast<p2TreeNode*>(p2Alloc(m_nodeCapacity * sizeof(p2TreeNode), kMemPhysics2D));
        std::memcpy(m_nodes, oldNodes, m_nodeCount * sizeof(p2TreeNode));
        p2Free(oldNodes, kMemPhysics2D);

        std::memset(static_cast<void*>(m_nodes + m_nodeCount), 0, (m_nodeCapacity - m_nodeCount) * sizeof(p2TreeNode));
        for (int i = m_nodeCount; i < m_nodeCapacity - 1; ++i)
        {
            m_nodes[i].next = i + 1;
            m_nodes[i].height = -1;
        }
        m_nodes[m_nodeCapacity - 1].next = p2_nullNode;
        m_nodes[m_nodeCapacity - 1].height = -1;
        m_freeList = m_nodeCount;
    }

    int nodeId = m_freeList;
    m_freeList = m_nodes[nodeId].next;
    m_nodes[nodeId].parent = p2_nullNode;
    m_nodes[nodeId].child1 = p2_nullNode;
    m_nodes[nodeId].child2 = p2_nullNode;
    m_nodes[nodeId].height = 0;
    m_nodes[nodeId].userData = nullptr;
    ++m_nodeCount;
    return nodeId;
}

// Puts the node at the head of the list, so it is the next one handed out. A node must be freed
// only once: a second free straight after would link it to itself.
void p2DynamicTree::FreeNode(int nodeId)
{
    m_nodes[nodeId].next = m_freeList;
    m_nodes[nodeId].height = -1;
    m_freeList = nodeId;
    --m_nodeCount;
}

// Stores a box grown by p2_aabbExtension on each side, so small moves need no tree change. The
// returned id stays valid through MoveProxy and pool growth until DestroyProxy.
int p2DynamicTree::CreateProxy(const p2AABB& aabb, void* userData)
{
    int proxyId = AllocateNode();
    p2Vec2 r(p2_aabbExtension, p2_aabbExtension);
    m_nodes[proxyId].aabb.lowerBound = aabb.lowerBound - r;
    m_nodes[proxyId].aabb.upperBound = aabb.upperBound + r;
    m_nodes[proxyId].userData = userData;
    m_nodes[proxyId].height = 0;
    InsertLeaf(proxyId);
    return proxyId;
}

void p2DynamicTree::DestroyProxy(int proxyId)
{
    RemoveLeaf(proxyId);
    FreeNode(proxyId);
}

bool p2DynamicTree::MoveProxy(int proxyId, const p2AABB& aabb, const p2Vec2& displacement)
{
    if (m_nodes[proxyId].aabb.Contains(aabb))
        return false;

    // The leaf is unlinked before its box changes, since its ancestors' boxes are built from it.
    // RemoveLeaf does not free the leaf itself, so the id is kept.
    RemoveLeaf(proxyId);

    p2AABB b = aabb;
    p2Vec2 r(p2_aabbExtension, p2_aabbExtension);
    b.lowerBound = b.lowerBound - r;
    b.upperBound = b.upperBound + r;

    // Stretch towards the motion so a steadily moving proxy stays put for a while.
    p2Vec2 d = p2_aabbMultiplier * displacement;
    if (d.x < 0.0f)
        b.lowerBound.x += d.x;
    else
        b.upperBound.x += d.x;
    if (d.y < 0.0f)
        b.lowerBound.y += d.y;
    else
        b.upperBound.y += d.y;

    // Only the sides facing the motion were stretched: a displacement of (−1, 0) lowers
    // lowerBound.x and leaves the other bounds at the plain extension.
    m_nodes[proxyId].aabb = b;
    InsertLeaf(proxyId);
    return true;
}

void p2DynamicTree::InsertLeaf(int leaf)
{
    if (m_root == p2_nullNode)
    {
        m_root = leaf;
        m_nodes[m_root].parent = p2_nullNode;
        return;
    }

    // Find the best sibling by the perimeter cost.
    p2AABB leafAABB = m_nodes[leaf].aabb;
    int index = m_root;
    while (!m_nodes[index].IsLeaf())
    {
        int child1 = m_nodes[index].child1;
        int child2 = m_nodes[index].child2;

        float area = m_nodes[index].aabb.GetPerimeter();
        p2AABB combinedAABB;
        combinedAABB.Combine(m_nodes[index].aabb, leafAABB);
        float combinedArea = combinedAABB.GetPerimeter();

        // cost is for pairing the leaf with this whole node. inheritanceCost is the growth of this
        // node's box, which has to be paid whenever the leaf goes further down.
        float cost = 2.0f * combinedArea;
        float inheritanceCost = 2.0f * (combinedArea - area);

        float cost1;
        {
            p2AABB aabb;
            aabb.Combine(leafAABB, m_nodes[child1].aabb);
            if (m_nodes[child1].IsLeaf())
                cost1 = aabb.GetPerimeter() + inheritanceCost;
            else
                cost1 = (aabb.GetPerimeter() - m_nodes[child1].aabb.GetPerimeter()) + inheritanceCost;
        }
        // A leaf child would need a new parent, so its full combined perimeter counts; an inner
        // child counts only its growth. With perimeter 8 growing to 12, cost is 24 and
        // inheritanceCost 8; a leaf child combining to 10 costs 18 and an inner one growing from 6
        // to 11 costs 13, so the search goes into the latter.
        float cost2;
        {
            p2AABB aabb;
            aabb.Combine(leafAABB, m_nodes[child2].aabb);
            if (m_nodes[child2].IsLeaf())
                cost2 = aabb.GetPerimeter() + inheritanceCost;
            else
                cost2 = (aabb.GetPerimeter() - m_nodes[child2].aabb.GetPerimeter()) + inheritanceCost;
        }

        if (cost < cost1 && cost < cost2)
            break;
        index = cost1 < cost2 ? child1 : child2;
    }

    int sibling = index;
    int oldParent = m_nodes[sibling].parent;
    // This can move the pool, which is why the code around it uses indices and a copy of the
    // leaf's box.
    int newParent = AllocateNode();
    m_nodes[newParent].parent = oldParent;
    m_nodes[newParent].userData = nullptr;
    m_nodes[newParent].aabb.Combine(leafAABB, m_nodes[sibling].aabb);
    // Balance reads this height on the first step of the walk below, so it must be set before
    // then.
    m_nodes[newParent].height = m_nodes[sibling].height + 1;

    if (oldParent != p2_nullNode)
    {
        if (m_nodes[oldParent].child1 == sibling)
            m_nodes[oldParent].child1 = newParent;
        else
            m_nodes[oldParent].child2 = newParent;
    }
    else
    {
        m_root = newParent;
    }
    m_nodes[newParent].child1 = sibling;
    m_nodes[newParent].child2 = leaf;
    m_nodes[sibling].parent = newParent;
    m_nodes[leaf].parent = newParent;

    // Walk back up fixing heights and boxes.
    index = m_nodes[leaf].parent;
    while (index != p2_nullNode)
    {
        // Balance may put another node in this place, so the walk goes on with the returned index.
        // Going upwards means that the children's heights are final before their parent is
        // balanced.
        index = Balance(index);
        int child1 = m_nodes[index].child1;
        int child2 = m_nodes[index].child2;
        m_nodes[index].height = 1 + MaxInt(m_nodes[child1].height, m_nodes[child2].height);
        m_nodes[index].aabb.Combine(m_nodes[child1].aabb, m_nodes[child2].aabb);
        index = m_nodes[index].parent;
    }
}

// Unlinks the leaf without freeing it, as MoveProxy inserts it again. Its parent would be left
// with one child, so the sibling takes the parent's place and the parent is freed.
void p2DynamicTree::RemoveLeaf(int leaf)
{
    if (leaf == m_root)
    {
        m_root = p2_nullNode;
        return;
    }

    int parent = m_nodes[leaf].parent;
    int grandParent = m_nodes[parent].parent;
    int sibling = m_nodes[parent].child1 == leaf ? m_nodes[parent].child2 : m_nodes[parent].child1;

    if (grandParent != p2_nullNode)
    {
        if (m_nodes[grandParent].child1 == parent)
            m_nodes[grandParent].child1 = sibling;
        else
            m_nodes[grandParent].child2 = sibling;
        m_nodes[sibling].parent = grandParent;
        FreeNode(parent);

        // The ancestors lost a box and perhaps a level, so each is balanced and refitted up to the
        // root.
        int index = grandParent;
        while (index != p2_nullNode)
        {
            index = Balance(index);
            int child1 = m_nodes[index].child1;
            int child2 = m_nodes[index].child2;
            m_nodes[index].aabb.Combine(m_nodes[child1].aabb, m_nodes[child2].aabb);
            m_nodes[index].height = 1 + MaxInt(m_nodes[child1].height, m_nodes[child2].height);
            index = m_nodes[index].parent;
        }
    }
    else
    {
        // The parent was the root, so no ancestors need repair and the sibling's own subtree is
        // unchanged.
        m_root = sibling;
        m_nodes[sibling].parent = p2_nullNode;
        FreeNode(parent);
    }
}

// Rotates A's taller child up when the heights differ by more than one; returns the subtree's new root.
int p2DynamicTree::Balance(int iA)
{
    p2TreeNode* A = m_nodes + iA;
    // Below height 2 both children are leaves, so their heights cannot differ.
    if (A->IsLeaf() || A->height < 2)
        return iA;

    int iB = A->child1;
    int iC = A->child2;
    p2TreeNode* B = m_nodes + iB;
    p2TreeNode* C = m_nodes + iC;
    // Positive when child2 is taller: child heights 0 and 2 give 2, and child2 is lifted.
    int balance = C->height - B->height;

    if (balance > 1)
        return RotateUp(iA, iC, &p2TreeNode::child2);
    if (balance < -1)
        return RotateUp(iA, iB, &p2TreeNode::child1);
    return iA;
}

// Lifts A's child in pivotSlot into A's place: A becomes the pivot's first child and takes the pivot's
// shorter child into that slot, the pivot keeps its taller one. Both directions of Balance come here.
int p2DynamicTree::RotateUp(int iA, int iPivot, int p2TreeNode::*pivotSlot)
{
    p2TreeNode* A = m_nodes + iA;
    p2TreeNode* P = m_nodes + iPivot;
    // The child A keeps beside the one it gives up.
    p2TreeNode* K = m_nodes + (pivotSlot == &p2TreeNode::child2 ? A->child1 : A->child2);
    // Both children are read before the pivot's first slot is overwritten with A.
    int iF = P->child1;
    int iG = P->child2;

    P->child1 = iA;
    // The pivot must take over A's parent before A's own link is changed, or the way up is lost.
    P->parent = A->parent;
    A->parent = iPivot;
    if (P->parent != p2_nullNode)
    {
        if (m_nodes[P->parent].child1 == iA)
            m_nodes[P->parent].child1 = iPivot;
        else
            m_nodes[P->parent].child2 = iPivot;
    }
    else
    {
        m_root = iPivot;
    }

    // Giving A the shorter child evens out the depth. If K has height 0 and the pivot's children 1
    // and 0, A ends at 1 and the pivot at 2, where the subtree was 3 before.
    bool firstTaller = m_nodes[iF].height > m_nodes[iG].height;
    int iTall = firstTaller ? iF : iG;
    int iShort = firstTaller ? iG : iF;
    p2TreeNode* tall = m_nodes + iTall;
    p2TreeNode* shortNode = m_nodes + iShort;

    P->child2 = iTall;
    A->*pivotSlot = iShort;
    shortNode->parent = iA;
    // A is refitted before the pivot, whose box and height are built from A's. The taller child
    // already has the pivot as its parent.
    A->aabb.Combine(K->aabb, shortNode->aabb);
    P->aabb.Combine(A->aabb, tall->aabb);
    A->height = 1 + MaxInt(K->height, shortNode->height);
    P->height = 1 + MaxInt(A->height, tall->height);
    return iPivot;
}

// Checks links, heights and boxes recursively, but not balance. An empty subtree passes, and so
// does an empty tree.
bool p2DynamicTree::ValidateNode(int index, int parent) const
{
    if (index == p2_nullNode)
        return true;
    const p2TreeNode* node = m_nodes + index;
    if (node->parent != parent)
        return false;
    if (node->IsLeaf())
        return node->child2 == p2_nullNode && node->height == 0;
    int child1 = node->child1, child2 = node->child2;
    // The ids are range-checked before they index the pool.
    if (child1 < 0 || child1 >= m_nodeCapacity || child2 < 0 || child2 >= m_nodeCapacity)
        return false;
    if (node->height != 1 + MaxInt(m_nodes[child1].height, m_nodes[child2].height))
        return false;
    p2AABB combined;
    combined.Combine(m_nodes[child1].aabb, m_nodes[child2].aabb);
    // Exact comparison works because the stored box was combined from these same two child boxes.
    if (combined.lowerBound != node->aabb.lowerBound || combined.upperBound != node->aabb.upperBound)
        return false;
    return ValidateNode(child1, index) && ValidateNode(child2, index);
}

bool p2DynamicTree::Validate() const
{
    if (!ValidateNode(m_root, p2_nullNode))
        return false;
    int freeCount = 0;
    for (int i = m_freeList; i != p2_nullNode; i = m_nodes[i].next)
        ++freeCount;
    // Nodes in use and nodes on the free list must add up to the pool; a node lost from both
    // breaks the sum.
    return freeCount + m_nodeCount == m_nodeCapacity;
}
