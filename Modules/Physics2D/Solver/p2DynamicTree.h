#pragma once
#include "Modules/Physics2D/Solver/p2Alloc.h"
#include "Modules/Physics2D/Solver/p2Shape.h"

const int p2_nullNode = -1;

struct p2TreeNode
{
    bool IsLeaf() const { return child1 == p2_nullNode; }
    p2AABB aabb; // fat box of a leaf, union of the children of an inner node
    void* userData;
    union
    {
        int parent;
        int next; // in the free list
    };
    int child1;
    int child2;
    int height; // 0 leaf, −1 free
};

// A traversal stack of node ids: 256 inline, doubling onto the heap under "TempAlloc" beyond that.
class p2TreeStack
{
public:
    p2TreeStack() : m_stack(m_array), m_count(0), m_capacity(kInline) {}
    ~p2TreeStack()
    {
        if (m_stack != m_array)
            p2Free(m_stack, kMemTempAlloc);
    }
    p2TreeStack(const p2TreeStack&) = delete;
    p2TreeStack& operator=(const p2TreeStack&) = delete;

    void Push(int id);
    int Pop() { return m_stack[--m_count]; }
    bool Empty() const { return m_count == 0; }

private:
    static const int kInline = 256;
    int* m_stack;
    int m_array[kInline];
    int m_count;
    int m_capacity;
};

// Dynamic AABB tree: fat leaves, perimeter insertion cost, rotations keep it balanced.
class p2DynamicTree
{
public:
    p2DynamicTree();
    ~p2DynamicTree();
    p2DynamicTree(const p2DynamicTree&) = delete;
    p2DynamicTree& operator=(const p2DynamicTree&) = delete;

    int CreateProxy(const p2AABB& aabb, void* userData);
    void DestroyProxy(int proxyId);
    // False while aabb stays inside the fat box; else the leaf is re-inserted with a new fat box.
    bool MoveProxy(int proxyId, const p2AABB& aabb, const p2Vec2& displacement);

    void* GetUserData(int proxyId) const { return m_nodes[proxyId].userData; }
    const p2AABB& GetFatAABB(int proxyId) const { return m_nodes[proxyId].aabb; }

    // callback->QueryCallback(proxyId) → false ends the query.
    template <typename T>
    void Query(T* callback, const p2AABB& aabb) const;
    // callback->RayCastCallback(input, proxyId) → 0 ends, > 0 clips the ray, < 0 ignores the leaf.
    template <typename T>
    void RayCast(T* callback, const p2RayCastInput& input) const;

    int GetHeight() const { return m_root == p2_nullNode ? 0 : m_nodes[m_root].height; }
    int GetNodeCount() const { return m_nodeCount; }
    int GetNodeCapacity() const { return m_nodeCapacity; }
    // Walks the whole tree checking links, heights and boxes; for tests.
    bool Validate() const;

private:
    int AllocateNode();
    void FreeNode(int node);
    void InsertLeaf(int leaf);
    void RemoveLeaf(int leaf);
    int Balance(int index);
    int RotateUp(int index, int pivot, int p2TreeNode::*pivotSlot);
    bool ValidateNode(int index, int parent) const;

    int m_root;
    p2TreeNode* m_nodes;
    int m_nodeCount;
    int m_nodeCapacity;
    int m_freeList;
};

template <typename T>
void p2DynamicTree::Query(T* callback, const p2AABB& aabb) const
{
    p2TreeStack stack;
    stack.Push(m_root);
    while (!stack.Empty())
    {
        int nodeId = stack.Pop();
        if (nodeId == p2_nullNode)
            continue;
        const p2TreeNode* node = m_nodes + nodeId;
        if (p2TestOverlap(node->aabb, aabb))
        {
            if (node->IsLeaf())
            {
                if (!callback->QueryCallback(nodeId))
                    return;
            }
            else
            {
                stack.Push(node->child1);
                stack.Push(node->child2);
            }
        }
    }
}

template <typename T>
void p2DynamicTree::RayCast(T* callback, const p2RayCastInput& input) const
{
    p2Vec2 p1 = input.p1;
    p2Vec2 p2 = input.p2;
    p2Vec2 r = p2 - p1;
    r.Normalize();
    // The ray's line in normal form.
    p2Vec2 v = p2Cross(1.0f, r);
    p2Vec2 absV = p2Abs(v);

    float maxFraction = input.maxFraction;
    p2AABB segmentAABB;
    {
        p2Vec2 t = p1 + maxFraction * (p2 - p1);
        segmentAABB.lowerBound = p2Min(p1, t);
        segmentAABB.upperBound = p2Max(p1, t);
    }

    p2TreeStack stack;
    stack.Push(m_root);
    while (!stack.Empty())
    {
        int nodeId = stack.Pop();
        if (nodeId == p2_nullNode)
            continue;
        const p2TreeNode* node = m_nodes + nodeId;
        if (!p2TestOverlap(node->aabb, segmentAABB))
            continue;

        p2Vec2 c = node->aabb.GetCenter();
        p2Vec2 h = node->aabb.GetExtents();
        float separation = std::fabs(p2Dot(v, p1 - c)) - p2Dot(absV, h);
        if (separation > 0.0f)
            continue;

        if (node->IsLeaf())
        {
            p2RayCastInput subInput;
            subInput.p1 = input.p1;
            subInput.p2 = input.p2;
            subInput.maxFraction = maxFraction;
            float value = callback->RayCastCallback(subInput, nodeId);
            if (value == 0.0f)
                return;
            if (value > 0.0f)
            {
                maxFraction = value;
                p2Vec2 t = p1 + maxFraction * (p2 - p1);
                segmentAABB.lowerBound = p2Min(p1, t);
                segmentAABB.upperBound = p2Max(p1, t);
            }
        }
        else
        {
            stack.Push(node->child1);
            stack.Push(node->child2);
        }
    }
}
