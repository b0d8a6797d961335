/*
 * Keeps the link between an Animator's stream handles and the scene. Handles are resolved to value
 * indexes through the avatar's skeleton or binding lists, and they also shape a default-values
 * clip that is rebuilt after a handle is added. Around an evaluation, access is refreshed first,
 * properties are read into their records, and afterwards dirty records are written back and the
 * transforms' hierarchies marked as changed. The record listens for the destruction of the objects
 * it points to, so its raw pointers are cleared in time.
 */
#include "Runtime/Animation/Director/AnimatorStreamBindings.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/animcore/SkeletonPose.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Transform/TransformHierarchy.h"

namespace
{
// Linear search in which the first match wins; a null list or an absent key gives -1. The key
// packs both hashes: path 2 with attribute 5 is 0x0000000200000005.
int32_t FindKey(const animcore::GenericBinding* list, uint32_t count, uint64_t key)
{
    if (list == nullptr)
        return -1;
    for (uint32_t i = 0; i < count; ++i)
        if (MakeAnimatorStreamKey(list[i].path, list[i].attribute) == key)
            return static_cast<int32_t>(i);
    return -1;
}

// The node is not range-checked, so it must be a valid index of the skeleton the table was made
// for. A null table means that no node has a value of that kind.
int32_t NodeIndex(const int32_t* table, int32_t node)
{
    return table != nullptr ? table[node] : -1;
}

// Object references travel as their instance id; everything else as the binding cache reads it.
float ReadProperty(const BoundCurve& bound)
{
    if (bound.bindType == kBindScriptObjectReference)
        return static_cast<float>(GenericAnimationBindingCache::GetPPtrValue(bound));
    return GenericAnimationBindingCache::GetFloatValue(bound);
}

void WriteProperty(const BoundCurve& bound, float value)
{
    if (bound.bindType == kBindScriptObjectReference)
        GenericAnimationBindingCache::SetPPtrValue(bound, static_cast<int32_t>(value));
    else
        GenericAnimationBindingCache::SetFloatValue(bound, value);
}

// Kinds up to 4 are transform channels, which the stream does not read or write as properties.
bool IsReadable(const BoundCurve& bound)
{
    return bound.bindType > 4;
}

void MarkMovedFromRoot(TransformHierarchy& hierarchy)
{
    const uint64_t global = hierarchy.globalTSystems | hierarchy.globalRSystems | hierarchy.globalSSystems;
    // Marking starts at node 0, so the whole hierarchy counts as moved whichever of its nodes the
    // jobs wrote.
    MarkNodeAndDescendantsChanged(hierarchy, 0, hierarchy.selfLocalSystems | global, global);
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        dispatch->QueueChangedHierarchy(hierarchy);
}
} // namespace

size_t AnimatorStreamBindings::AddTransform(Transform& transform)
{
    AnimatorStreamTransform entry;
    entry.transform = &transform;
    m_Transforms.push_back(entry);
    Listen(transform);
    return m_Transforms.size() - 1;
}

size_t AnimatorStreamBindings::AddProperty(const animcore::GenericBinding& binding, Transform& component)
{
    AnimatorStreamProperty property;
    property.binding = binding;
    property.component = &component;
    m_Properties.push_back(property);
    Listen(component);
    return m_Properties.size() - 1;
}

// One object can come in several times, as a transform, a component or a bound target. Registering
// it once matches the single removal that Detach relies on.
void AnimatorStreamBindings::Listen(Object& object)
{
    ObjectEventList& events = object.GetEventList();
    if (!events.Has(&OnObjectEvent, this))
        events.Add(&OnObjectEvent, this);
}

void AnimatorStreamBindings::OnObjectEvent(void* userData, Object* sender, int32_t eventCode)
{
    if (eventCode == kObjectWillBeDestroyedEvent && sender != nullptr)
        static_cast<AnimatorStreamBindings*>(userData)->ObjectDestroyed(*sender);
}

// Entries are blanked in place, not erased, so the indexes returned by AddTransform and
// AddProperty stay valid for the other entries.
void AnimatorStreamBindings::ObjectDestroyed(Object& object)
{
    for (AnimatorStreamTransform& entry : m_Transforms)
        if (entry.transform == &object)
            entry = AnimatorStreamTransform();
    for (AnimatorStreamProperty& property : m_Properties)
    {
        // The component and the bound target are tested apart, since they can be different objects
        // that die at different times. Without the component, the next refresh leaves the property
        // unbound.
        if (property.component == &object)
            property.component = nullptr;
        if (property.target == &object)
        {
            property.bound = BoundCurve();
            property.target = nullptr;
        }
    }
}

void AnimatorStreamBindings::RefreshTransformAccess()
{
    for (AnimatorStreamTransform& entry : m_Transforms)
    {
        if (entry.transform == nullptr)
            continue;
        // The hierarchy pointer and index are a snapshot that holds only until the transform is
        // moved to another place, hence the new query on each refresh.
        const TransformAccess access = entry.transform->GetTransformAccess();
        entry.hierarchy = access.hierarchy;
        entry.index = access.index;
    }
}

void AnimatorStreamBindings::RefreshStreamAccess()
{
    RefreshTransformAccess();
    GenericAnimationBindingCache* cache = GetGenericAnimationBindingCache();
    for (AnimatorStreamProperty& property : m_Properties)
    {
        // The old binding is dropped before anything can skip the entry, so a property without a
        // component or a cache ends up unbound and keeps no stale target.
        property.bound = BoundCurve();
        property.target = nullptr;
        if (property.component == nullptr || cache == nullptr)
            continue;
        cache->BindGeneric(property.binding, *property.component, property.bound);
        property.target = property.bound.targetObject;
        // The target found by the binding may not be the component already listened to. Its
        // destruction must be heard too, or the bound curve would outlive the object it points to.
        if (property.target != nullptr)
            Listen(*property.target);
    }
}

void AnimatorStreamBindings::ReadStreamProperties()
{
    // A read replaces the value even of a record still marked dirty, so pending values have to be
    // written before this runs.
    for (AnimatorStreamProperty& property : m_Properties)
        if (IsReadable(property.bound))
            property.value = ReadProperty(property.bound);
}

void AnimatorStreamBindings::WriteStreamProperties()
{
    for (AnimatorStreamProperty& property : m_Properties)
    {
        // A dirty record that is not readable keeps its flag and is tried again on the next call.
        if (property.dirty == 0 || !IsReadable(property.bound))
            continue;
        WriteProperty(property.bound, property.value);
        property.dirty = 0;
    }
    // Transforms have no dirty flag, so each one with a hierarchy marks it, whether or not the
    // jobs wrote to it.
    for (const AnimatorStreamTransform& entry : m_Transforms)
        if (entry.hierarchy != nullptr)
            MarkMovedFromRoot(*entry.hierarchy);
}

AnimatorStreamHandle& AnimatorStreamBindings::AddHandle(const AnimatorStreamHandle& handle)
{
    m_Handles.push_back(handle);
    m_ClipDirty = 1;
    // The reference points into the vector, so a later AddHandle that makes it grow invalidates
    // it.
    return m_Handles.back();
}

void AnimatorStreamBindings::ResolveStreamHandles(const AnimatorStreamAvatarBindings& avatar)
{
    // ResolveHandle can return early without touching the indexes. This reset is what keeps a
    // failed handle from retaining an index of the previous avatar or bindings.
    for (AnimatorStreamHandle& handle : m_Handles)
    {
        handle.resolvedIndex = -1;
        handle.skeletonIndex = -1;
    }
    for (AnimatorStreamHandle& handle : m_Handles)
        ResolveHandle(handle, avatar);
    RefreshStreamAccess();
}

void AnimatorStreamBindings::ResolveHandle(AnimatorStreamHandle& handle, const AnimatorStreamAvatarBindings& avatar) const
{
    if (handle.klass == &TypeRecords::Transform)
    {
        if (avatar.skeleton == nullptr)
        {
            WarningStringObject(Format("Could not resolve '%s' because the avatar is invalid. Please assign a "
                                       "valid Avatar or create one with AvatarBuilder.",
                                       handle.path.c_str())
                                    .c_str(),
                                m_Context);
            return;
        }
        // The high word of the key is the path hash: 0x0000000200000005 >> 32 gives 2, the value
        // looked up in the skeleton.
        const int32_t node = animcore::SkeletonFindNode(*avatar.skeleton, static_cast<uint32_t>(handle.key >> 32));
        if (node < 0)
        {
            WarningStringObject(
                Format("Could not resolve '%s' because it is not a child Transform in the Animator hierarchy.",
                       handle.path.c_str())
                    .c_str(),
                m_Context);
            return;
        }
        // The node index is kept even when the tables below hold -1 for it. Such a handle knows
        // its skeleton node but has no value index, and no warning is logged.
        handle.skeletonIndex = node;
        switch (handle.transformKind)
        {
            case kStreamTransformPosition:
                handle.resolvedIndex = NodeIndex(avatar.nodePositionIndex, node);
                break;
            case kStreamTransformScale:
                handle.resolvedIndex = NodeIndex(avatar.nodeScaleIndex, node);
                break;
            case kStreamTransformRotation:
            // Both rotation kinds share the node's one rotation index.
            case kStreamTransformRotationOther:
                handle.resolvedIndex = NodeIndex(avatar.nodeRotationIndex, node);
                break;
            default:
                WarningStringObject(
                    Format("Could not resolve '%s' for property %s", handle.path.c_str(), handle.propertyName.c_str())
                        .c_str(),
                    m_Context);
                break;
        }
        return;
    }

    const AnimationSetBindings* bindings = avatar.bindings;
    // Unlike an absent skeleton, absent binding lists are passed over without a warning, and the
    // handle stays at -1.
    if (bindings == nullptr)
        return;
    // The index is relative to the list it was found in, so the same number under kinds 9, 11 and
    // 5 means three different values. Readers need the binding kind along with it.
    switch (handle.bindingKind)
    {
        case 9:
            handle.resolvedIndex = FindKey(bindings->pptrBindings, bindings->pptrBindingCount, handle.key);
            break;
        case 11:
            handle.resolvedIndex = FindKey(bindings->enumBindings, bindings->enumBindingCount, handle.key);
            break;
        case 5:
        case 6:
        case 7:
        case 10:
            handle.resolvedIndex = FindKey(bindings->genericBindings, bindings->genericBindingCount, handle.key);
            break;
        default: // 8 and anything else resolve to nothing
            break;
    }
}

AnimationClip* AnimatorStreamBindings::GetDefaultValuesClip()
{
    // Without handles, or with nothing added since the last build, the present clip is returned as
    // it is, which may be null.
    if (m_Handles.empty() || m_ClipDirty == 0)
        return m_DefaultValuesClip;
    m_ClipDirty = 0;
    if (m_DefaultValuesClip == nullptr)
    {
        Object* object = Produce(AnimationClip::GetStaticType(), AnimationClip::GetStaticType(), 0, kMemAnimation,
                                 kCreateObjectDefault);
        if (object == nullptr)
            return nullptr;
        // The object is produced at run time and not loaded, so its fields are reset and it is
        // awakened here before its first use.
        object->ResetFields();
        object->AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
        object->SetHideFlags(61);
        m_DefaultValuesClip = static_cast<AnimationClip*>(object);
    }
    AnimationClip& clip = *m_DefaultValuesClip;
    // The clip object is reused between rebuilds; without this, each rebuild would add the curves
    // of the earlier handles a second time.
    clip.ClearCurves();
    for (const AnimatorStreamHandle& handle : m_Handles)
    {
        if (handle.klass == &TypeRecords::Transform)
        {
            // Transform handles of other kinds, kStreamTransformRotationOther among them, add no
            // curve of their own.
            if (handle.transformKind == kStreamTransformPosition || handle.transformKind == kStreamTransformScale)
            {
                AnimationCurveVec3 curve;
                curve.AddKey(AnimationCurveVec3::KeyframeType(0.0f, Vector3f(0.0f, 0.0f, 0.0f)));
                curve.AddKey(AnimationCurveVec3::KeyframeType(1.0f, Vector3f(1.0f, 1.0f, 1.0f)));
                if (handle.transformKind == kStreamTransformPosition)
                    clip.AddPositionCurve(curve, handle.path);
                else
                    clip.AddScaleCurve(curve, handle.path);
            }
            else if (handle.transformKind == kStreamTransformRotation)
            {
                AnimationCurveQuat curve;
                curve.AddKey(AnimationCurveQuat::KeyframeType(0.0f, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)));
                curve.AddKey(AnimationCurveQuat::KeyframeType(1.0f, Quaternionf(1.0f, 1.0f, 1.0f, 1.0f)));
                clip.AddRotationCurve(curve, handle.path);
            }
            continue;
        }
        switch (handle.bindingKind)
        {
            case 5:
            case 6:
            case 7:
            case 10:
            // Kind 11 resolves against its own list but is added as a float curve like the generic
            // kinds. Kind 8 falls to the default and adds nothing.
            case 11:
            {
                AnimationCurve curve;
                curve.AddKey(AnimationCurve::KeyframeType(0.0f, 0.0f));
                curve.AddKey(AnimationCurve::KeyframeType(1.0f, 1.0f));
                clip.AddFloatCurve(curve, handle.path, handle.klass, handle.propertyName, handle.script);
                break;
            }
            case 9:
            {
                PPtrCurve curve;
                curve.path = handle.path;
                curve.attribute = handle.propertyName;
                curve.classID = handle.klass;
                curve.script = handle.script;
                // Both keys hold null references, so the curve names the binding without referring
                // to an object.
                curve.curve.push_back(PPtrKeyframe(0.0f, PPtr<Object>()));
                curve.curve.push_back(PPtrKeyframe(1.0f, PPtr<Object>()));
                clip.GetPPtrCurves().push_back(curve);
                break;
            }
            default:
                break;
        }
    }
    // Has to follow the loop, since the data built here comes from the curves just added.
    clip.GenerateMuscleClip();
    return m_DefaultValuesClip;
}

void AnimatorStreamBindings::ReleaseStreamBindings()
{
    if (m_DefaultValuesClip != nullptr)
        DestroySingleObject(m_DefaultValuesClip);
    m_DefaultValuesClip = nullptr;
    // The handles are kept, so the flag makes the next GetDefaultValuesClip build a new clip for
    // them.
    m_ClipDirty = 1;
    Detach();
}

// Takes this record's address out of the event lists before it becomes invalid. The clip is not
// deleted here but in ReleaseStreamBindings.
AnimatorStreamBindings::~AnimatorStreamBindings()
{
    Detach();
}

void AnimatorStreamBindings::Detach()
{
    // Each object carries at most one node of this record; a second removal finds nothing.
    for (const AnimatorStreamTransform& entry : m_Transforms)
        if (entry.transform != nullptr)
            entry.transform->GetEventList().Remove(&OnObjectEvent, this);
    for (const AnimatorStreamProperty& property : m_Properties)
    {
        if (property.component != nullptr)
            property.component->GetEventList().Remove(&OnObjectEvent, this);
        if (property.target != nullptr)
            property.target->GetEventList().Remove(&OnObjectEvent, this);
    }
    // Cleared only after the loops, which need the pointers. A second Detach, as when the
    // destructor follows ReleaseStreamBindings, then has nothing to visit.
    m_Transforms.clear();
    m_Properties.clear();
}
