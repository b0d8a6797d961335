/*
 * Resolves slash-separated paths to transforms and builds such paths from the parent links. A
 * global search tries the active object lists for a name matching the first segment, then hands
 * the rest to the relative search, which descends one segment per call. The relative search
 * returns to the global one for a path starting with "/", so the two can call each other, and a
 * shared nesting count bounds them.
 */
#include <cstring>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Transform/Transform.h"

namespace
{
constexpr int kMaxFindNesting = 2000;
// Shared by every search, so that paths leading back up through "/" or ".." count too.
int s_FindNesting = 0;

// Counts one level for as long as a search call is running; the destructor takes it back on every
// return path.
struct NestingScope
{
    NestingScope() { ++s_FindNesting; }
    ~NestingScope() { --s_FindNesting; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
};

core::string_ref Rest(core::string_ref path, size_t from)
{
    return core::string_ref(path.data() + from, path.size() - from);
}

// The segment is a slice of the path with no terminator of its own, so the lengths are compared
// first and then exactly that many bytes.
bool NameIs(const Transform& transform, const char* segment, size_t length)
{
    const GameObject* gameObject = transform.GetGameObjectPtr();
    if (gameObject == nullptr)
        return false;
    const char* name = gameObject->GetName();
    return std::strlen(name) == length && std::memcmp(name, segment, length) == 0;
}

bool IsActiveTransform(const Transform& transform)
{
    const GameObject* gameObject = transform.GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

// The list is circular and head carries no object: coming back to it ends the walk, and an empty
// list ends at once.
Transform* FindInList(ListNode<GameObject>& head, core::string_ref path, bool anchored)
{
    for (ListNode<GameObject>* node = head.GetNext(); node != &head; node = node->GetNext())
    {
        if (Transform* found = FindInRootObject(path, *node->GetData(), anchored))
            return found;
    }
    return nullptr;
}
} // namespace

// "/A/B" becomes "A/B" with anchored set, which limits the first segment to transforms without a
// parent. Tagged objects are tried first, so they win over untagged ones with the same path.
Transform* FindGameObjectByPath(core::string_ref path)
{
    const bool anchored = !path.empty() && path[0] == '/';
    if (anchored)
        path = Rest(path, 1);
    ActiveGameObjectLists* lists = GetActiveGameObjectLists();
    if (path.empty() || lists == nullptr)
        return nullptr;
    if (Transform* found = FindInList(lists->tagged, path, anchored))
        return found;
    return FindInList(lists->untagged, path, anchored);
}

Transform* FindInRootObject(core::string_ref path, GameObject& root, bool anchored)
{
    const char* name = root.GetName();
    const size_t length = std::strlen(name);
    // The length test guards the comparison, which would otherwise read past the end of a shorter
    // path.
    if (length > path.size() || std::memcmp(name, path.data(), length) != 0)
        return nullptr;
    // The name must be a whole segment: "AB" is not "A" followed by a child "B".
    if (length < path.size() && path[length] != '/')
        return nullptr;
    Transform* transform = root.QueryComponent<Transform>();
    if (transform == nullptr || (anchored && transform->GetParent() != nullptr))
        return nullptr;
    size_t skip = length;
    // For "Arm/Hand" and a root named "Arm", length is 3, skip is 4 and the rest is "Hand". "Arm/"
    // leaves an empty rest and finds the root just as "Arm" does.
    if (skip < path.size())
        ++skip; // the "/" after the name
    const core::string_ref rest = Rest(path, skip);
    if (rest.empty())
        return root.IsActive() ? transform : nullptr;
    return transform->FindRelativeTransform(rest, true);
}

// The activeOnly flag covers the direct children only, since the deeper calls pass false. An empty
// path answers the transform itself, so "Hand/" finds the same child as "Hand".
Transform* Transform::FindRelativeTransform(core::string_ref path, bool activeOnly)
{
    const NestingScope scope;
    if (s_FindNesting > kMaxFindNesting)
        return nullptr;
    if (path.empty())
        return this;
    if (path[0] == '/')
        return FindGameObjectByPath(path);

    const char* slash = static_cast<const char*>(std::memchr(path.data(), '/', path.size()));
    const size_t length = slash != nullptr ? static_cast<size_t>(slash - path.data()) : path.size();
    const bool last = slash == nullptr;
    if (length == 2 && path[0] == '.' && path[1] == '.')
    {
        if (last)
            return m_Father;
        return m_Father != nullptr ? m_Father->FindRelativeTransform(Rest(path, 3), false) : nullptr;
    }

    // Siblings may share a name, so a match whose subtree lacks the rest of the path does not end
    // the search; the next one is tried.
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        Transform& child = *m_Children[i];
        if ((activeOnly && !IsActiveTransform(child)) || !NameIs(child, path.data(), length))
            continue;
        if (last)
            return &child;
        if (Transform* found = child.FindRelativeTransform(Rest(path, length + 1), false))
            return found;
    }
    return nullptr;
}

// The ancestor's own name is left out, and asking relative to the transform itself gives an empty
// string. With null, or a transform that is not above this one, the path starts at the topmost
// parent.
core::string Transform::GetPathNameRelativeTo(const Transform* ancestor) const
{
    dynamic_array<const Transform*> chain(kMemTempAlloc);
    const Transform* slow = this;
    bool step = false;
    for (const Transform* t = this; t != nullptr && t != ancestor; t = t->m_Father)
    {
        chain.push_back(t);
        // The slow pointer climbs one link for every two of t, so the two can meet only in a
        // cycle. If A and B are each other's parent, the walk from A stops with "A/B/A".
        if (step)
            slow = slow->m_Father;
        step = !step;
        // Loaded links may form a cycle; the name is cut where the walk comes round.
        if (t->m_Father == slow)
            break;
    }

    core::string path;
    path.reserve(512);
    // The chain runs from the transform upwards, so it is read backwards to put the topmost name
    // first.
    for (size_t i = chain.size(); i-- > 0;)
    {
        const GameObject* gameObject = chain[i]->GetGameObjectPtr();
        path.append(gameObject != nullptr ? gameObject->GetName() : "");
        if (i != 0)
            path.push_back('/');
    }
    return path;
}
