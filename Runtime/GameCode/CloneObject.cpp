/*
 * Copies an object, or the transform hierarchy below it, and returns the copy of the object that
 * was passed in. The work runs in phases that share one TempRemapTable of source and clone IDs:
 * CollectAndProduceClones creates the copies and fills the table, CloneObjectImpl moves the data
 * across and redirects references, the entry points set name and pose, and AwakeAndActivateClones
 * wakes the copies. Scripts wake in that last phase, so name and pose must be settled before it.
 * The entry points that take a parent notify it afterwards.
 */
#include "Runtime/GameCode/CloneObject.h"
#include <cstring>
#include <string>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/TypeAttributeRegistration.h"
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/SerializableManagedRef.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/SkeletonPose.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/Transform/TransformSceneHooks.h"

namespace
{
// Object links (component lists, game-object references, transform parents and children) are
// rebuilt by the hierarchy copy, so the data copy leaves them out.
// 0x80 marks the transfers of a copy: script serialization callbacks do not run for it.
constexpr TransferInstructionFlags kCloneWriteFlags = kTransferSkipsObjectLinks | 0x80;
constexpr TransferInstructionFlags kCloneRemapFlags = kTransferSkipsObjectLinks | 0x80;
constexpr TransferInstructionFlags kCloneReadFlags = kTransferSkipsObjectLinks | 0x80 | (1u << 28);

const char* const kPersistentParentError =
    "Cannot instantiate objects with a parent which is persistent. New object will be created without a parent.";
const char* const kDestroyedParentError =
    "Cannot instantiate objects with a parent which is being destroyed. New object will be created without a "
    "parent.";
const char* const kNullSourceError = "Cannot clone a null object.";

// Assigned, not just copied: a copy that only carried the script's ID would read the same ID back
// from the source's data, take it as unchanged and never build its instance.
void AssignSourceScript(Object& clone, Object& source)
{
    IManagedObjectHost* cloneHost = QueryObjectInterface(clone);
    IManagedObjectHost* sourceHost = QueryObjectInterface(source);
    if (cloneHost != nullptr && sourceHost != nullptr)
        cloneHost->GetManagedReference().SetScript(clone, sourceHost->GetManagedReference().GetScriptInstanceID());
}

SetScriptFromReferenceFunction s_SetScriptFromReference = &AssignSourceScript;

bool HasScriptReference(const Vuruz::Type& type)
{
    for (uint64_t i = 0; i < type.GetAttributeCount(); ++i)
        if (type.GetAttributes()[i].identity == &kScriptDefinedLayoutAttribute)
            return true;
    return false;
}

// Derived types do not match: a RectTransform passes Is<Transform>() but is not exactly a
// Transform.
bool IsExactly(const Object& object, const Vuruz::Type& type)
{
    return object.GetRuntimeTypeIndex() == type.GetRuntimeTypeIndex();
}

// Index arrays of a hierarchy copy: on the stack while they are small, else temporary memory.
template <typename T> class CloneScratchArray
{
public:
    // The limit is strict: 249 pointers of 8 bytes take 1992 bytes and stay on the stack, 250 take
    // 2000 and are allocated. Elements start uninitialised, so a slot must be written before it is
    // read.
    explicit CloneScratchArray(size_t count)
        : m_Data(count * sizeof(T) < kStackBytes
                     ? reinterpret_cast<T*>(m_Stack)
                     : static_cast<T*>(MallocWithLabel(count * sizeof(T), kMemTempAlloc, 16, __FILE__, __LINE__)))
    {
    }
    ~CloneScratchArray()
    {
        // The pointer itself records where the data lives. A copied object would point into the
        // other's stack buffer, hence the deleted copies.
        if (m_Data != reinterpret_cast<T*>(m_Stack))
            FreeWithLabel(m_Data, kMemTempAlloc);
    }
    CloneScratchArray(const CloneScratchArray&) = delete;
    CloneScratchArray& operator=(const CloneScratchArray&) = delete;
    T& operator[](size_t index) { return m_Data[index]; }
    T* data() { return m_Data; }

private:
    static constexpr size_t kStackBytes = 2000;
    alignas(16) unsigned char m_Stack[kStackBytes];
    T* m_Data;
};

GameObject* ProduceGameObject()
{
    return static_cast<GameObject*>(Produce(&TypeRecords::GameObject, &TypeRecords::GameObject, 0, kMemBaseObject,
                                            kCreateObjectDefaultNoLock));
}

void AppendCloneSuffix(Object& clone)
{
    // Appends to the name the clone holds now, so it has to follow the data copy. A clone named
    // Rock(Clone) becomes Rock(Clone)(Clone).
    const std::string name = std::string(clone.GetName()) + "(Clone)";
    clone.SetName(name.c_str());
}

void NotifyParentOfNewChild(Transform& parent)
{
    if (TransformHierarchy* hierarchy = parent.GetTransformHierarchyNoSync())
        if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
            dispatch->DispatchParentChain(*hierarchy, static_cast<int32_t>(parent.GetTransformIndex()),
                                          kHierarchyChangeChildren);
    parent.SendMessageAny(EngineMessages::OnTransformChildrenChanged, MessageData());
}

// Clones, names and places the copy but leaves the awake queue to the caller, so scripts find the
// requested pose already set. The pose is applied after the copy was linked under the parent, so
// it holds as a world pose whatever the parent's own pose.
Object* InstantiateImpl(Object* source, Transform* parent, const Vector3f& position, const Quaternionf& rotation,
                        TempRemapTable& table)
{
    Object* clone = CloneObjectImpl(source, parent, table);
    if (clone == nullptr)
        return nullptr;
    Transform* transform = static_cast<Transform*>(GetTransformOfObject(clone));
    AppendCloneSuffix(*clone);
    if (transform == nullptr)
        return clone;
    // A RectTransform goes through an inactive-mode awake before the pose is set, and pending rect
    // changes are worked out at once, ahead of the queue's awake.
    if (IsExactly(*transform, TypeRecords::RectTransform))
    {
        transform->AwakeFromLoad(kAwakeFromLoadInactive);
        transform->SetPosition(position);
        transform->SetRotation(rotation);
        RectTransform::UpdateAllChangedRectTransforms();
    }
    else
    {
        transform->SetPosition(position);
        transform->SetRotation(rotation);
    }
    return clone;
}
} // namespace

void SetCloneScriptFromReferenceFunction(SetScriptFromReferenceFunction function)
{
    // Null restores the built-in assignment, so ProduceClone can call through the pointer without
    // a test.
    s_SetScriptFromReference = function != nullptr ? function : &AssignSourceScript;
}

Object* ProduceClone(Object& object)
{
    const Vuruz::Type* type = object.GetType();
    Object* clone = Produce(type, type, 0, kMemBaseObject, kCreateObjectDefaultNoLock);
    // The script has to be in place before CloneObjectImpl transfers the data into the clone.
    if (clone != nullptr && HasScriptReference(*clone->GetType()))
        s_SetScriptFromReference(*clone, object);
    return clone;
}

// Copies the subtree's nodes as a block, then walks them to create the objects they stand for, and
// finally links the result under the parent, or into the source's scene when there is none. The
// remaining component data is left to CloneObjectImpl. The root must already have a hierarchy.
void CloneGameObjectHierarchy(Transform& root, Transform* parent, TempRemapTable& table)
{
    // Growing the parent's block first: when the parent is in the source's own hierarchy, the
    // source moves with it.
    TransformHierarchy* destination = nullptr;
    int32_t first = 0;
    int32_t last = 0;
    int32_t parentIndex = -1;
    int32_t parentLastDescendant = -1;
    // Counts the root as well: a lone transform gives 1, so count is the number of nodes to copy.
    const uint32_t count = root.GetTransformHierarchyNoSync()->deepChildCount[root.GetTransformIndex()];
    const uint64_t filteredSystems = Transform::GetTypeFilteredSystems();
    const uint32_t filteredHierarchySystems = Transform::GetTypeFilteredHierarchySystems();
    if (parent != nullptr)
    {
        parent->EnsureHierarchyCapacity(count);
        destination = parent->GetTransformHierarchyNoSync();
        parentLastDescendant = parent->GetLastDescendantIndex();
        parentIndex = static_cast<int32_t>(parent->GetTransformIndex());
        const TransformAccess source = root.GetTransformAccess();
        CopySubtreeIntoHierarchy(*source.hierarchy, static_cast<int32_t>(source.index), *destination, filteredSystems,
                                 Transform::GetHasChangedMask(), filteredHierarchySystems, true, first, last);
    }
    else
    {
        destination = CreateTransformHierarchy(count, kMemTransform);
        const TransformAccess source = root.GetTransformAccess();
        CopySubtreeToNewHierarchy(*source.hierarchy, static_cast<int32_t>(source.index), *destination,
                                  filteredSystems, Transform::GetHasChangedMask(), filteredHierarchySystems, true);
        // A new hierarchy is filled from index 0 without gaps, so five nodes take 0 to 4 and first
        // keeps its initial 0.
        last = static_cast<int32_t>(count) - 1;
    }
    const TransformHierarchy& source = *root.GetTransformHierarchyNoSync();

    CloneScratchArray<Transform*> sourceOfNode(count);
    // Indexed by source node index, which can be anywhere in the source's block, so it is sized by
    // capacity rather than count. Only entries of copied nodes get a value.
    CloneScratchArray<int32_t> destinationOfSource(source.capacity);
    Transform* newRoot = nullptr;
    uint32_t k = 0;
    // The copied nodes form a chain of their own, ending in a negative index. It must not be
    // joined to the parent's chain before this walk, or the walk would run on into other nodes and
    // past the end of sourceOfNode.
    for (int32_t d = first; d >= 0; d = destination->nextIndices[d], ++k)
    {
        // The copied node still names the original transform.
        Transform* original = destination->transforms[d];
        sourceOfNode[k] = original;
        destinationOfSource[original->GetTransformIndex()] = d;

        Transform* clonedTransform = nullptr;
        if (GameObject* originalGameObject = original->GetGameObjectPtr())
        {
            GameObject* gameObject = ProduceGameObject();
            table.Add(originalGameObject->GetInstanceID(), gameObject->GetInstanceID());
            originalGameObject->CopyBasicProperties(*gameObject);
            const size_t componentCount = originalGameObject->GetComponentCount();
            // Components are created in the source's order, and the transform among them is picked
            // out by address because the node needs its copy.
            for (size_t c = 0; c < componentCount; ++c)
            {
                Vuruz::Component& component = originalGameObject->GetComponentAtIndex(c);
                Vuruz::Component* copy = static_cast<Vuruz::Component*>(ProduceClone(component));
                gameObject->AppendComponentPair(*copy);
                table.Add(component.GetInstanceID(), copy->GetInstanceID());
                if (&component == original)
                    clonedTransform = static_cast<Transform*>(copy);
            }
        }
        else
        {
            // A transform without a game object is copied by itself.
            clonedTransform = static_cast<Transform*>(ProduceClone(*original));
            table.Add(original->GetInstanceID(), clonedTransform->GetInstanceID());
        }
        destination->transforms[d] = clonedTransform;
        if (newRoot == nullptr)
            newRoot = clonedTransform;
    }

    // The root's source parent lies outside the copied nodes and has no entry in
    // destinationOfSource, so its parent is set apart: the given parent's node, or -1.
    destination->parentIndices[first] = parentIndex;
    for (uint32_t n = 1; n < count; ++n)
    {
        const Transform* original = sourceOfNode[n];
        const int32_t d = destinationOfSource[original->GetTransformIndex()];
        // Turns a source parent index into a copied one: if source nodes 4 and 7 became 10 and 11
        // and 7's parent was 4, node 11 gets destinationOfSource[4], which is 10.
        destination->parentIndices[d] = destinationOfSource[source.parentIndices[original->GetTransformIndex()]];
    }
    Transform::RebuildLinksFromHierarchy(*destination, sourceOfNode.data(), destinationOfSource.data(), first);

    RuntimeScene* scene = nullptr;
    if (parent != nullptr)
    {
        // The child list, node chain and descendant count record the same link and have to change
        // together. The clone goes behind parentLastDescendant, read before the copy, to match its
        // place at the end of the child list.
        parent->GetChildrenInternal().push_back(newRoot);
        LinkNodeRange(*destination, parentLastDescendant, first, last);
        AdjustDeepChildCount(*destination, parentIndex, static_cast<int32_t>(count));
        scene = parent->GetRootScene();
    }
    else
    {
        scene = root.GetRootScene();
    }

    const TransformSceneHooks& hooks = GetTransformSceneHooks();
    GameObject* newRootObject = newRoot->GetGameObjectPtr();
    if (scene != nullptr && newRootObject != nullptr)
    {
        if (parent == nullptr && hooks.addRootToScene != nullptr)
            hooks.addRootToScene(*scene, *newRoot);
        if (hooks.moveRootObject != nullptr)
            hooks.moveRootObject(*newRootObject, scene, nullptr);
    }
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        dispatch->QueueChangedHierarchy(*destination);
}

// Creates the copies and fills the table. Returns true when a hierarchy was copied, which tells
// CloneObjectImpl what data is already in place. Without a hierarchy the parent is not used.
bool CollectAndProduceClones(Object* source, Transform* parent, TempRemapTable& table)
{
    table.Reserve(64);
    // ProduceClone and ProduceGameObject create with the no-lock option, so the lock is taken here
    // around the whole batch.
    LockObjectCreation();
    // A game object without a transform (or one whose hierarchy was never built) has no subtree to
    // walk: it is copied alone, like any other object.
    Transform* root = static_cast<Transform*>(GetTransformOfObject(source));
    const bool copiesHierarchy = root != nullptr && root->GetTransformHierarchyNoSync() != nullptr;
    if (copiesHierarchy)
    {
        CloneGameObjectHierarchy(*root, parent, table);
    }
    else if (Object* clone = ProduceClone(*source))
    {
        table.Add(source->GetInstanceID(), clone->GetInstanceID());
    }
    UnlockObjectCreation();
    // Sorted once, after the last Add and before CloneObjectImpl looks IDs up in it.
    table.Sort();
    return copiesHierarchy;
}

// The copies exist before the first transfer, so objects that refer to each other can be handled
// in any table order. The result is looked up by the source's own ID, so passing a component of a
// copied hierarchy returns the copy of that component, not of its game object.
Object* CloneObjectImpl(Object* source, Transform* parent, TempRemapTable& table)
{
    const bool copiedHierarchy = CollectAndProduceClones(source, parent, table);

    BlockMemoryCacheWriter stream(kMemTempAlloc);
    RemapFunctorTempRemapTable functor(table);
    PPtrRemapTransfer remap(kCloneRemapFlags, true);
    remap.SetGenerateIDFunctor(&functor);
    for (const TempRemapPair& pair : table)
    {
        Object* original = InstanceIDToObject(pair.sourceID);
        Object* clone = InstanceIDToObject(pair.cloneID);
        if (original == nullptr || clone == nullptr)
            continue;
        // Their data came with the hierarchy copy.
        if (copiedHierarchy &&
            (IsExactly(*original, TypeRecords::GameObject) || IsExactly(*original, TypeRecords::Transform)))
            continue;

        // RectTransforms reach this point even after a hierarchy copy, because the exact type test
        // above does not match them.
        BinaryStreamWriteTransfer write(kCloneWriteFlags);
        write.GetCachedWriter().InitWrite(&stream);
        original->Transfer(write);
        write.GetCachedWriter().CompleteWriting();

        // CompleteWriting has to come first, since the length and blocks handed to the reader are
        // taken from the stream here.
        const uint64_t length = stream.GetFileLength();
        MemoryCacherReadBlocks blocks(stream.GetCacheBlocks(), static_cast<int32_t>(length),
                                      BlockMemoryCacheWriter::kBlockSize);
        BinaryStreamReadTransfer read(kCloneReadFlags, nullptr, clone->GetMemoryLabel());
        read.GetCachedReader().Init(&blocks, 0, length);
        clone->Transfer(read);
        read.GetCachedReader().End();

        // The data just read still carries the source's references; this pass sends them through
        // the table so that links within the copied set lead to the clones.
        clone->Transfer(remap);
    }

    const TempRemapPair* result = table.Find(source->GetInstanceID());
    return result != nullptr ? InstanceIDToObject(result->cloneID) : nullptr;
}

// Wakes the copies and refreshes the caller's pointer, which may come back null. Accepts a null
// result and still wakes what the table lists.
void AwakeAndActivateClones(Object*& result, const TempRemapTable& table)
{
    AwakeQueue queue(kMemTempAlloc);
    queue.Reserve(table.size());
    GameObject* resultGameObject = nullptr;
    if (result != nullptr && result->Is<Transform>())
        resultGameObject = static_cast<Transform*>(result)->GetGameObjectPtr();
    // IDs are noted before waking, because the pointers may be dangling afterwards.
    const int32_t resultID = result != nullptr ? result->GetInstanceID() : 0;
    const int32_t gameObjectID = resultGameObject != nullptr ? resultGameObject->GetInstanceID() : 0;

    for (const TempRemapPair& pair : table)
    {
        if (Object* clone = InstanceIDToObject(pair.cloneID))
        {
            clone->SetHideFlags(0);
            queue.Add(*clone);
        }
    }
    // Instantiated scripts wake in execution order.
    queue.AwakeAllInScriptOrder(kAwakeFromLoadCreatedAtRunTime);

    // Awake may have destroyed the result, or replaced the transform of its game object.
    result = resultID != 0 ? InstanceIDToObjectMap::find(resultID) : nullptr;
    if (result != nullptr && gameObjectID != 0)
    {
        GameObject* gameObject = static_cast<GameObject*>(InstanceIDToObjectMap::find(gameObjectID));
        result = gameObject != nullptr ? gameObject->QueryComponentByType(&TypeRecords::Transform) : nullptr;
    }
}

// Gives the clone the source's world pose. Under a new parent it would otherwise keep its local
// values: a source at local and world x 3 would land at 13 under an unrotated, unscaled parent at
// 10. Does nothing when either object has no transform.
void CopyWorldPose(Object* source, Object* clone)
{
    Transform* from = static_cast<Transform*>(GetTransformOfObject(source));
    Transform* to = static_cast<Transform*>(GetTransformOfObject(clone));
    if (from == nullptr || to == nullptr)
        return;
    Vector3f rectWorldPosition;
    Vector2f rectSize;
    const bool isRect = from->Is<RectTransform>() && to->Is<RectTransform>();
    // Rect position and size are read from the source up front and put back after the pose has
    // been set, so they have the last word on the clone's rect.
    if (isRect)
        static_cast<RectTransform*>(from)->GetWorldPositionAndRectSize(rectWorldPosition, rectSize);
    const Vector3f position = from->GetPosition();
    const Quaternionf rotation = from->GetRotation();
    const Matrix3x3f scale = from->GetWorldScaleMatrix();
    const TransformAccess access = to->GetTransformAccess();
    animcore::SkeletonPoseSetGlobalTR(*access.hierarchy, static_cast<int32_t>(access.index), position, rotation, scale);
    if (isRect)
        static_cast<RectTransform*>(to)->RestoreWorldPositionAndRectSize(rectWorldPosition, rectSize, false);
}

Object* CloneObject(Object* source)
{
    if (source == nullptr)
    {
        ErrorString(kNullSourceError);
        return nullptr;
    }
    TempRemapTable table;
    Object* clone = CloneObjectImpl(source, nullptr, table);
    if (clone != nullptr)
        AppendCloneSuffix(*clone);
    AwakeAndActivateClones(clone, table);
    return clone;
}

Object* CloneObjectWithParent(Object* source, Transform* parent, bool worldPositionStays)
{
    if (source == nullptr)
    {
        ErrorString(kNullSourceError);
        return nullptr;
    }
    // A null parent is an ordinary request for an unparented clone; a persistent one logs an error
    // and gets the same result. worldPositionStays has no effect in either case.
    if (parent == nullptr)
        return CloneObject(source);
    if (parent->IsPersistent())
    {
        ErrorString(kPersistentParentError);
        return CloneObject(source);
    }
    TempRemapTable table;
    Object* clone = CloneObjectImpl(source, parent, table);
    if (clone != nullptr)
    {
        AppendCloneSuffix(*clone);
        if (worldPositionStays)
            CopyWorldPose(source, clone);
    }
    AwakeAndActivateClones(clone, table);
    // The parent hears of its new child after the clones have woken.
    NotifyParentOfNewChild(*parent);
    return clone;
}

Object* InstantiateObject(Object* source, const Vector3f& position, const Quaternionf& rotation)
{
    if (source == nullptr)
    {
        ErrorString(kNullSourceError);
        return nullptr;
    }
    TempRemapTable table;
    Object* clone = InstantiateImpl(source, nullptr, position, rotation, table);
    AwakeAndActivateClones(clone, table);
    return clone;
}

Object* InstantiateObjectWithParent(Object* source, Transform* parent, const Vector3f& position,
                                    const Quaternionf& rotation)
{
    if (source == nullptr)
    {
        ErrorString(kNullSourceError);
        return nullptr;
    }
    if (parent == nullptr)
        return InstantiateObject(source, position, rotation);
    // The destroying test comes before the persistent one and returns, so one error is logged even
    // if both hold. Either way the object is still created, unparented, with the same pose.
    GameObject* parentObject = parent->GetGameObjectPtr();
    if (parentObject != nullptr && parentObject->IsDestroying())
    {
        ErrorStringObject(kDestroyedParentError, parentObject->GetInstanceID());
        return InstantiateObject(source, position, rotation);
    }
    if (parent->IsPersistent())
    {
        ErrorString(kPersistentParentError);
        return InstantiateObject(source, position, rotation);
    }
    TempRemapTable table;
    Object* clone = InstantiateImpl(source, parent, position, rotation, table);
    AwakeAndActivateClones(clone, table);
    NotifyParentOfNewChild(*parent);
    return clone;
}
