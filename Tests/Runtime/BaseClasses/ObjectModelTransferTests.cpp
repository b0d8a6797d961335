/*
 * Round-trips objects through serialization. An object is written to bytes together with its type
 * tree, the bytes and nodes are checked, and a fresh object is filled from them by a stream read
 * and by a converting read. The stream read depends on the exact layout, while the converting read
 * goes by the stored tree. Hand-built trees therefore serve for old versions and missing fields,
 * and cut or altered bytes for damaged data.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/SplashScreenSettings.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Tests/Runtime/BaseClasses/GameObjectTestFixture.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/ConvertingReadTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
// The empty manager hooks let the enabled flag change without a manager taking part.
class PlainBehaviour : public Behaviour
{
public:
    PlainBehaviour(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

// The player settings' splash block, transferred the way its owner does.
class SplashHolder : public Object
{
public:
    SplashHolder() : Object(kMemBaseObject), settings(nullptr) {}
    // Borrows an existing type record, as this test class has none of its own.
    const Vuruz::Type* GetType() const override { return &TypeRecords::PlayerSettings; }
    DECLARE_OBJECT_TRANSFER()
    SplashScreenSettings settings;
};
// The block is transferred directly and not as a named field, so its fields land at level 1 of the
// tree, where the order check looks for them.
template <class TransferFunction> void SplashHolder::TransferFields(TransferFunction& transfer)
{
    settings.Transfer(transfer);
}
IMPLEMENT_OBJECT_TRANSFER(SplashHolder)

typedef std::tuple<int, std::string, std::string> Shape;

// (level, type, name) of every node.
std::vector<Shape> ShapeOf(const TypeTree& tree)
{
    std::vector<Shape> shape;
    for (const NodeView& node : ViewNodes(tree))
        shape.emplace_back(node.level, node.type, node.name);
    return shape;
}

// Level, type and name must all match, so the same field at another depth does not count.
bool HasNode(const TypeTree& tree, const Shape& node)
{
    const std::vector<Shape> shape = ShapeOf(tree);
    return std::find(shape.begin(), shape.end(), node) != shape.end();
}

// Finds the first node of that name in tree order. The result points into the given vector, so
// callers keep the vector in a variable of their own for as long as they use the node.
const NodeView& FindNode(const std::vector<NodeView>& view, const char* name)
{
    for (const NodeView& node : view)
        if (node.name == name)
            return node;
    // Gives the caller something valid to read once the failure is recorded, so the test runs on
    // to its other checks.
    static const NodeView none = {};
    ADD_FAILURE() << "no node " << name;
    return none;
}

// One row for each way of reading. The round trips loop over both rows, so that the two readers
// are held to the same results for the same bytes.
struct ReadKind
{
    const char* name;
    bool converting;
};
const ReadKind kReadKinds[] = {{"stream read", false}, {"converting read", true}};

// Fills the target from a written body and checks how many bytes were used. The flags have to
// match those of the write: the stream read gets no tree, so it cannot notice a field that was
// skipped and would take the following bytes for it.
void ReadBack(Object& target, const ObjectBody& body, bool converting,
              TransferInstructionFlags flags = kReadWriteFromSerializedFile)
{
    StoredBytes stored(body.bytes);
    // The converting read ends after the last value it read, the stream read after the padding too.
    if (converting)
        EXPECT_GE(body.bytes.size(), stored.ReadConverting(target, *body.tree, flags));
    else
        EXPECT_EQ(body.bytes.size(), stored.ReadBinary(target, flags));
}

class ObjectModelTransferTest : public GameObjectTest
{
protected:
    // Starts without components, unlike NewGameObject, which attaches a transform. Whatever the
    // list holds after a read therefore came from the data. The caller deletes the object.
    GameObject& NewStoredGameObject()
    {
        return *static_cast<GameObject*>(
            Produce(&TypeRecords::GameObject, &TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    }

    // A member, so that the writes and reads of one test share the same mapping between objects
    // and stored path IDs.
    InstanceIDReferenceHooks m_Hooks;
};
} // namespace

TEST_F(ObjectModelTransferTest, NamedObjectStoresItsNameLengthPrefixedAndPadded)
{
    NamedObject source(kMemBaseObject, kCreateObjectDefault);
    source.SetName("Hello");
    const ObjectBody body = MakeObjectBody(source);
    // The length 5 takes four bytes, lowest first, and the text five more. Three zeros then pad
    // the 9 bytes to 12.
    EXPECT_EQ((std::vector<uint8_t>{5, 0, 0, 0, 'H', 'e', 'l', 'l', 'o', 0, 0, 0}), body.bytes);
    const std::vector<NodeView> view = ViewNodes(*body.tree);
    EXPECT_EQ("NamedObject", view[0].type);
    EXPECT_EQ("string", FindNode(view, "m_Name").type);
    // The mask picks out two bits that must both be set and leaves the other flags open.
    EXPECT_EQ(0x80001u, FindNode(view, "m_Name").metaFlags & 0x80001u);

    for (const ReadKind& kind : kReadKinds)
    {
        SCOPED_TRACE(kind.name);
        NamedObject copy(kMemBaseObject, kCreateObjectDefault);
        ReadBack(copy, body, kind.converting);
        EXPECT_STREQ("Hello", copy.GetName());
    }

    // Stored without the field: the name stays as it was.
    StoredObject empty("NamedObject");
    NamedObject unnamed(kMemBaseObject, kCreateObjectDefault);
    empty.ReadWith([&](ConvertingReadTransfer& transfer) { unnamed.Transfer(transfer); });
    EXPECT_STREQ("", unnamed.GetName());
}

TEST_F(ObjectModelTransferTest, BehaviourEnabledFlagTakesFourBytes)
{
    GameObject& owner = NewGameObject("owner", true, false);
    // The third case skips object links, which takes the owner reference out of the stored bytes
    // and so out of the copy too.
    const struct
    {
        bool enabled;
        TransferInstructionFlags flags;
    } cases[] = {{true, kReadWriteFromSerializedFile},
                 {false, kReadWriteFromSerializedFile},
                 {true, kReadWriteFromSerializedFile | kTransferSkipsObjectLinks}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " flags " << c.flags);
        PlainBehaviour behaviour(kMemBaseObject, kCreateObjectDefault);
        behaviour.SetGameObjectInternal(&owner);
        behaviour.SetEnabled(c.enabled);
        const ObjectBody body = MakeObjectBody(behaviour, c.flags);
        const bool withOwner = (c.flags & kTransferSkipsObjectLinks) == 0;
        // The owner reference (4 + 8 bytes) when links are kept, then the flag and its padding.
        ASSERT_EQ(withOwner ? 16u : 4u, body.bytes.size());
        const std::vector<uint8_t> enabledBytes = {static_cast<uint8_t>(c.enabled ? 1 : 0), 0, 0, 0};
        // Counted from the end, so the same check fits with and without the 12 bytes of the
        // reference in front.
        EXPECT_EQ(enabledBytes, std::vector<uint8_t>(body.bytes.end() - 4, body.bytes.end()));
        const std::vector<NodeView> view = ViewNodes(*body.tree);
        const NodeView& enabled = FindNode(view, "m_Enabled");
        EXPECT_EQ("UInt8", enabled.type);
        EXPECT_EQ(1, enabled.byteSize);
        // The align flag is what makes the one-byte value take four bytes. The mask is compared
        // whole, so an extra flag fails here as well.
        EXPECT_EQ(0x101u | kAlignBytesFlag, enabled.metaFlags);

        for (const ReadKind& kind : kReadKinds)
        {
            SCOPED_TRACE(kind.name);
            PlainBehaviour copy(kMemBaseObject, kCreateObjectDefault);
            // Starting from the opposite value keeps a read that does nothing from passing.
            copy.SetEnabled(!c.enabled);
            ReadBack(copy, body, kind.converting, c.flags);
            EXPECT_EQ(c.enabled, copy.GetEnabled());
            // With links skipped the copy keeps the null owner it was built with.
            EXPECT_EQ(withOwner ? &owner : nullptr, copy.GetGameObjectPtr());
        }
    }
}

TEST_F(ObjectModelTransferTest, ComponentReferenceResolvesOnlyToAGameObject)
{
    GameObject& owner = NewGameObject("owner");
    // This target is alive and has a valid path ID, so a null result can only come from its class
    // being the wrong one.
    Vuruz::Component& wrongTarget = TransformOf(owner);
    const struct
    {
        int64_t storedPathID;
        GameObject* expected;
    } cases[] = {{InstanceIDReferenceHooks::PathIDOf(owner), &owner},
                 {InstanceIDReferenceHooks::PathIDOf(wrongTarget), nullptr},
                 {0, nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.storedPathID);
        StoredObject stored("Component");
        // The reference node spans 12 bytes, 4 for the file ID and 8 for the path ID. The values
        // below are appended in the same order as these nodes, since the bytes carry no names.
        const TypeTreeIterator reference = stored.Add(stored.Root(), "PPtr<GameObject>", "m_GameObject", 12, 0x41);
        stored.Add(reference, "int", "m_FileID", 4);
        stored.Add(reference, "SInt64", "m_PathID", 8);
        stored.Value<int32_t>(0).Value<int64_t>(c.storedPathID);
        Vuruz::Component& component = NewComponent<SilentComponent>();
        stored.ReadWith([&](ConvertingReadTransfer& transfer) { component.Transfer(transfer); },
                        kReadWriteFromSerializedFile);
        EXPECT_EQ(c.expected, component.GetGameObjectPtr());
        DeleteObject(&component);
    }
}

// Stored data that ends inside the owner reference reads as no reference at all; a component that
// already sits on a game object keeps it rather than losing it to the cut.
TEST_F(ObjectModelTransferTest, ATruncatedComponentKeepsItsGameObject)
{
    // Two different owners tell the outcomes apart: a complete read moves the component to the
    // stored one, a cut read leaves it on its present one.
    GameObject& owner = NewGameObject("owner");
    GameObject& stored = NewGameObject("stored");
    Vuruz::Component& source = NewComponent<SilentComponent>();
    source.SetGameObjectInternal(&stored);
    const ObjectBody body = MakeObjectBody(source);
    ASSERT_EQ(12u, body.bytes.size());
    // All 12 bytes make a whole reference. 11 end one byte short inside the path ID, 4 leave just
    // the file ID, and 0 leave nothing.
    const struct
    {
        size_t keptBytes;
        GameObject* expected;
    } cases[] = {{12, &stored}, {11, &owner}, {4, &owner}, {0, &owner}};
    for (const ReadKind& kind : kReadKinds)
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << kind.name << ", " << c.keptBytes << " bytes");
            Vuruz::Component& component = NewComponent<SilentComponent>();
            component.SetGameObjectInternal(&owner);
            StoredBytes cut(std::vector<uint8_t>(body.bytes.begin(), body.bytes.begin() + c.keptBytes));
            // Recorded but not checked: whether a cut read logs something is left open here.
            ContextLogRecorder log;
            // ReadBack does not fit here, because it feeds in the whole body and expects the
            // stream read to use all of it.
            if (kind.converting)
                cut.ReadConverting(component, *body.tree);
            else
                cut.ReadBinary(component);
            EXPECT_EQ(c.expected, component.GetGameObjectPtr());
            DeleteObject(&component);
        }
    DeleteObject(&source);
}

TEST_F(ObjectModelTransferTest, GameObjectTreeHasTheStoredFieldsInOrder)
{
    GameObject& gameObject = NewGameObject("tree");
    const ObjectBody body = MakeObjectBody(gameObject);
    // The first number is the nesting level. A vector is a node around an Array, which holds the
    // size and a single data node describing the element type. A string is built the same way with
    // char elements.
    const std::vector<Shape> expected = {
        {0, "GameObject", "Base"}, {1, "vector", "m_Component"}, {2, "Array", "Array"},
        {3, "int", "size"},        {3, "ComponentPair", "data"}, {4, "PPtr<Component>", "component"},
        {5, "int", "m_FileID"},    {5, "SInt64", "m_PathID"},    {1, "unsigned int", "m_Layer"},
        {1, "string", "m_Name"},   {2, "Array", "Array"},        {3, "int", "size"},
        {3, "char", "data"},       {1, "UInt16", "m_Tag"},       {1, "bool", "m_IsActive"},
    };
    EXPECT_EQ(expected, ShapeOf(*body.tree));
    const std::vector<NodeView> view = ViewNodes(*body.tree);
    // Node 0 is the root, and its version tells a reader which layout the data has. Data marked
    // with version 3 or 4 is read differently, as the pair list test further down shows.
    EXPECT_EQ(6, view[0].version);
    EXPECT_EQ(0x41u, FindNode(view, "m_Component").metaFlags);
    EXPECT_EQ(4, FindNode(view, "m_Layer").byteSize);
    EXPECT_EQ(2, FindNode(view, "m_Tag").byteSize);
    EXPECT_EQ(1, FindNode(view, "m_IsActive").byteSize);
}

TEST_F(ObjectModelTransferTest, GameObjectRoundTripKeepsComponentsInOrder)
{
    GameObject& source = NewGameObject("Player one");
    RecordingComponent& recording = Attach<RecordingComponent>(source);
    source.SetLayer(9);
    source.SetTagInternal(20001);

    // The cast gives both list elements one type, without which the loop could not deduce the type
    // of the braced list.
    for (const TransferInstructionFlags flags : {TransferInstructionFlags(kReadWriteFromSerializedFile),
                                                 kReadWriteFromSerializedFile | kTransferSkipsObjectLinks})
    {
        const bool links = (flags & kTransferSkipsObjectLinks) == 0;
        const ObjectBody body = MakeObjectBody(source, flags);
        for (const ReadKind& kind : kReadKinds)
        {
            SCOPED_TRACE(std::string(kind.name) + (links ? "" : ", links skipped"));
            GameObject& copy = NewStoredGameObject();
            ReadBack(copy, body, kind.converting, flags);
            // With links, the transform and the recording component make 2. Without them the list
            // is not stored, and the copy keeps its 0.
            ASSERT_EQ(links ? 2u : 0u, copy.GetComponentCount());
            if (links)
            {
                // The references resolve to the source's own live components, not to copies of
                // them.
                EXPECT_EQ(&TransformOf(source), &copy.GetComponentAtIndex(0));
                EXPECT_EQ(&recording, &copy.GetComponentAtIndex(1));
                // The data holds a reference and no type index, so the index has to be derived
                // from the object the reference resolves to.
                EXPECT_EQ(recording.GetRuntimeTypeIndex(), copy.GetComponentTypeIndexAtIndex(1));
            }
            EXPECT_EQ(9u, copy.GetLayer());
            EXPECT_EQ(20001, copy.GetTag());
            EXPECT_STREQ("Player one", copy.GetName());
            EXPECT_TRUE(copy.IsSelfActive());
            // The source's components must outlive this, because the next pass resolves references
            // to them again.
            DeleteObject(&copy);
        }
    }
}

// Damaged data: a reference to an object that is gone keeps its place as an empty pair (type index
// 0) for the load-time repair to remove; a count the data cannot hold reads as an empty list.
TEST_F(ObjectModelTransferTest, GameObjectListSurvivesDanglingReferencesAndImpossibleCounts)
{
    GameObject& source = NewGameObject("damaged");
    RecordingComponent& gone = Attach<RecordingComponent>(source);
    // The order matters: the body is written while the component is still attached, and then the
    // component is detached and deleted. That leaves a reference in the bytes with no object
    // behind it.
    const ObjectBody body = MakeObjectBody(source);
    source.RemoveComponentAtIndex(1);
    DeleteObject(&gone);

    for (const ReadKind& kind : kReadKinds)
    {
        SCOPED_TRACE(kind.name);
        // Read back into the owner, so that only the dangling entry needs repair.
        ReadBack(source, body, kind.converting);
        // Both places are kept: the transform resolves at index 0, and the deleted component
        // leaves the empty pair at index 1.
        ASSERT_EQ(2u, source.GetComponentCount());
        EXPECT_EQ(0u, source.GetComponentTypeIndexAtIndex(1));
        // Started after the read, so that the log holds the messages of the consistency check
        // alone.
        ContextLogRecorder log;
        source.CheckConsistency();
        // The repair leaves only the transform. The next read kind fills the list with two entries
        // again, so both passes check the same repair.
        EXPECT_EQ(1u, source.GetComponentCount());
        EXPECT_EQ(std::vector<std::string>{"Component could not be loaded when loading game object. Cleaning up!"},
                  log.Messages());
    }

    // Lowest byte first, this is the count 2147483647, with no entries after it. Sizing a list
    // from it would ask for more than two billion places.
    std::vector<uint8_t> impossible = {0xFF, 0xFF, 0xFF, 0x7F};
    GameObject& copy = NewStoredGameObject();
    StoredBytes stored(impossible);
    stored.ReadBinary(copy);
    EXPECT_EQ(0u, copy.GetComponentCount());
    DeleteObject(&copy);
}

// The list as old data stored it: {class ID, reference} pairs. The stored class IDs are ignored and
// empty references dropped; the old list is read even by transfers that skip object links.
TEST_F(ObjectModelTransferTest, GameObjectOfVersion4KeepsTheComponentsOfItsPairList)
{
    GameObject& source = NewGameObject("old");
    RecordingComponent& recording = Attach<RecordingComponent>(source);
    // A stored 0 turns into an active object in one case only, version 3 read into a persistent
    // object. The last row shows that version 3 alone is not enough, and the version 4 rows keep
    // the flag as stored.
    const struct
    {
        int16_t version;
        TransferInstructionFlags flags;
        bool persistent;
        uint8_t storedActive;
        bool expectedActive;
    } cases[] = {
        {4, kReadWriteFromSerializedFile, false, 0, false},
        {4, kReadWriteFromSerializedFile | kTransferSkipsObjectLinks, false, 1, true},
        {3, kReadWriteFromSerializedFile, true, 0, true},
        {3, kReadWriteFromSerializedFile, false, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " flags " << c.flags << " persistent "
                                        << c.persistent);
        StoredObject stored("GameObject");
        // Marks the root of the hand-built tree as old data. It has to be set before the read,
        // which chooses the conversion by it.
        stored.Tree().Nodes()[0].m_Version = c.version;
        const TypeTreeIterator array = stored.AddArray(stored.Root(), "vector", "m_Component", 0x41);
        // A pair takes 16 bytes: 4 for the class ID, 4 for the file ID and 8 for the path ID.
        const TypeTreeIterator pair = stored.Add(array, "pair", "data", 16);
        stored.Add(pair, "int", "first", 4);
        const TypeTreeIterator second = stored.Add(pair, "PPtr<Component>", "second", 12);
        stored.Add(second, "int", "m_FileID", 4);
        stored.Add(second, "SInt64", "m_PathID", 8);
        stored.Add(stored.Root(), "unsigned int", "m_Layer", 4);
        stored.AddString(stored.Root(), "m_Name");
        stored.Add(stored.Root(), "UInt16", "m_Tag", 2);
        stored.Add(stored.Root(), "bool", "m_IsActive", 1);

        // Three pairs go in and two components are expected back, since the middle pair has path
        // ID 0. The values must follow the nodes above one by one.
        stored.Value<int32_t>(3);
        stored.Value<int32_t>(4).Value<int32_t>(0).Value<int64_t>(
            InstanceIDReferenceHooks::PathIDOf(TransformOf(source)));
        stored.Value<int32_t>(114).Value<int32_t>(0).Value<int64_t>(0);
        stored.Value<int32_t>(1).Value<int32_t>(0).Value<int64_t>(InstanceIDReferenceHooks::PathIDOf(recording));
        stored.Value<uint32_t>(5).Text("old").Value<uint16_t>(0).Value<uint8_t>(c.storedActive);

        GameObject& copy = NewStoredGameObject();
        // Has to be set before the read, because the treatment of the active flag in version 3
        // data depends on it.
        copy.SetIsPersistent(c.persistent);
        stored.ReadWith([&](ConvertingReadTransfer& transfer) { copy.Transfer(transfer); }, c.flags);
        ASSERT_EQ(2u, copy.GetComponentCount());
        EXPECT_EQ(&TransformOf(source), &copy.GetComponentAtIndex(0));
        EXPECT_EQ(TransformOf(source).GetRuntimeTypeIndex(), copy.GetComponentTypeIndexAtIndex(0));
        EXPECT_EQ(&recording, &copy.GetComponentAtIndex(1));
        EXPECT_EQ(recording.GetRuntimeTypeIndex(), copy.GetComponentTypeIndexAtIndex(1));
        EXPECT_EQ(5u, copy.GetLayer());
        EXPECT_STREQ("old", copy.GetName());
        EXPECT_EQ(c.expectedActive, copy.IsSelfActive());
        // Persistence matters for the read alone. Undoing it means that each case deletes a
        // non-persistent object.
        copy.SetIsPersistent(false);
        DeleteObject(&copy);
    }
}

TEST_F(ObjectModelTransferTest, TagManagerRoundTripAddsStoredEntriesToTheBuiltInOnes)
{
    TagManager source(kMemBaseObject, kCreateObjectDefault);
    source.ResetFields();
    dynamic_array<core::string> tags(kMemTempAlloc);
    for (const char* tag : {"Enemy", "", "Boss"})
        tags.push_back(core::string(tag));
    source.RegisterStoredTags(tags);
    dynamic_array<core::string> layers(kMemTempAlloc);
    // The position is the layer number, so nine empty entries come before the name of layer 9. The
    // empty entry at 4 must not wipe out the built-in name there, which is checked after the read.
    for (int i = 0; i < 10; ++i)
        layers.push_back(core::string(i == 9 ? "Water2" : ""));
    source.RegisterStoredLayers(layers);
    // Only one sorting layer is handed over. The checks below expect ID 0 at value 0 all the same,
    // with "Front" and its ID 77 after it at value 1.
    dynamic_array<SortingLayerEntry> sorting(kMemTempAlloc);
    SortingLayerEntry front;
    front.name = "Front";
    front.uniqueID = 77;
    sorting.push_back(front);
    source.SetSortingLayers(sorting);

    const ObjectBody body = MakeObjectBody(source);
    const std::vector<NodeView> view = ViewNodes(*body.tree);
    EXPECT_EQ(2, view[0].version);
    EXPECT_EQ("vector", FindNode(view, "tags").type);
    EXPECT_EQ("vector", FindNode(view, "layers").type);
    // The element sits at level 3 because the vector and its Array take levels 1 and 2; its fields
    // follow at level 4.
    EXPECT_TRUE(HasNode(*body.tree, Shape{3, "SortingLayerEntry", "data"}));
    EXPECT_TRUE(HasNode(*body.tree, Shape{4, "unsigned int", "uniqueID"}));

    for (const ReadKind& kind : kReadKinds)
    {
        SCOPED_TRACE(kind.name);
        // Not reset like the source, so the built-in names have to be there from construction or
        // from the read itself.
        TagManager copy(kMemBaseObject, kCreateObjectDefault);
        ReadBack(copy, body, kind.converting);
        // The empty name was left out of the file, so "Boss" moved up.
        EXPECT_EQ(20000, copy.StringToTag("Enemy"));
        // Stored tags are numbered from 20000 by position: the first gets 20000, the second 20001.
        EXPECT_EQ(20001, copy.StringToTag("Boss"));
        EXPECT_EQ(6, copy.StringToTag("Player"));
        EXPECT_EQ("Water2", copy.LayerToName(9));
        EXPECT_EQ("Water", copy.LayerToName(4));
        EXPECT_EQ(0u, copy.GetSortingLayerUniqueIDFromValue(0));
        EXPECT_EQ(77u, copy.GetSortingLayerUniqueIDFromValue(1));
    }
}

// Version 1 kept each layer name in a string field of its own, with the layer number in the
// field's name. The value of "User Layer 9" becomes the name of layer 9, while the value of a
// "Builtin Layer" field has no effect.
TEST_F(ObjectModelTransferTest, TagManagerOfVersion1NamesOnlyUserLayersFromItsLayerFields)
{
    StoredObject stored("TagManager");
    stored.Tree().Nodes()[0].m_Version = 1;
    const TypeTreeIterator tags = stored.AddArray(stored.Root(), "vector", "tags");
    stored.AddString(tags, "data");
    stored.AddString(stored.Root(), "Builtin Layer 3");
    stored.AddString(stored.Root(), "User Layer 9");
    // The leading 1 is the size of the tag array. The texts then follow in node order: one tag and
    // the two layer fields.
    stored.Value<int32_t>(1).Text("Enemy").Text("Ignored3").Text("Water2");

    TagManager manager(kMemBaseObject, kCreateObjectDefault);
    stored.ReadWith([&](ConvertingReadTransfer& transfer) { manager.Transfer(transfer); });
    EXPECT_EQ("Water2", manager.LayerToName(9));
    EXPECT_EQ(9, manager.NameToLayer("Water2"));
    EXPECT_EQ("", manager.LayerToName(3));
    // A name that belongs to no layer answers -1.
    EXPECT_EQ(-1, manager.NameToLayer("Ignored3"));
    EXPECT_EQ(20000, manager.StringToTag("Enemy"));
    // The data has no sorting layers at all, and value 0 still answers ID 0.
    EXPECT_EQ(0u, manager.GetSortingLayerUniqueIDFromValue(0));
}

TEST_F(ObjectModelTransferTest, SplashScreenSettingsUseTheirStoredOrderAndRoundTrip)
{
    SplashHolder source;
    // The defaults come first and some fields are changed afterwards. The round trip thus carries
    // both kinds: the show flag and the background color keep their defaults, the opacity and the
    // logo style do not.
    source.settings.ResetToDefaults();
    source.settings.m_OverlayOpacity = 0.3f;
    source.settings.m_LogoStyle = 2;
    // The second and fourth numbers are read back below as y, 0.5, and height, 0.25. As they
    // differ, a mix-up of the two would show.
    source.settings.m_BackgroundPortraitUvs = SplashScreenSettings::Rect{0.25f, 0.5f, 0.5f, 0.25f};
    // No texture is created for this ID, nor a sprite for the logo's. The references have to come
    // through as plain numbers without an object to resolve to.
    source.settings.m_BackgroundLandscape.SetInstanceID(4242);
    SplashScreenSettings::SplashScreenLogo logo;
    logo.logo.SetInstanceID(5150);
    logo.duration = 2.5f;
    source.settings.m_Logos.push_back(logo);

    const ObjectBody body = MakeObjectBody(source);
    std::vector<std::string> fields;
    std::vector<std::string> referenceTypes;
    for (const NodeView& node : ViewNodes(*body.tree))
    {
        // Leaves the block's own fields. The sprite reference inside a logo lies deeper, so it is
        // not counted among the references below.
        if (node.level != 1)
            continue;
        fields.push_back(node.name);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        if (node.type.rfind("PPtr<", 0) == 0)
            referenceTypes.push_back(node.type);
    }
    // The stored names differ from the member names: m_OverlayOpacity is written as
    // m_SplashScreenOverlayOpacity. Renaming a member must leave these names alone, and the order
    // counts too, since the stream read goes by position.
    const std::vector<std::string> expected = {
        "m_SplashScreenBackgroundColor",
        "m_ShowVuruzSplashScreen",
        "m_ShowVuruzSplashLogo",
        "m_SplashScreenOverlayOpacity",
        "m_SplashScreenAnimation",
        "m_SplashScreenLogoStyle",
        "m_SplashScreenDrawMode",
        "m_SplashScreenBackgroundAnimationZoom",
        "m_SplashScreenLogoAnimationZoom",
        "m_SplashScreenBackgroundLandscapeAspect",
        "m_SplashScreenBackgroundPortraitAspect",
        "m_SplashScreenBackgroundLandscapeUvs",
        "m_SplashScreenBackgroundPortraitUvs",
        "m_SplashScreenLogos",
        "m_SplashScreenBackgroundLandscape",
        "m_SplashScreenBackgroundPortrait",
        "m_VirtualRealitySplashScreen",
    };
    EXPECT_EQ(expected, fields);
    // The three are the landscape and portrait backgrounds and the virtual reality splash screen.
    EXPECT_EQ(std::vector<std::string>(3, "PPtr<Texture2D>"), referenceTypes);
    EXPECT_TRUE(HasNode(*body.tree, Shape{3, "SplashScreenLogo", "data"}));
    EXPECT_TRUE(HasNode(*body.tree, Shape{4, "PPtr<Sprite>", "logo"}));

    for (const ReadKind& kind : kReadKinds)
    {
        SCOPED_TRACE(kind.name);
        SplashHolder copy;
        ReadBack(copy, body, kind.converting);
        const SplashScreenSettings& settings = copy.settings;
        EXPECT_TRUE(settings.GetShowSplashScreen());
        // Exact comparison works because the value is stored and read as a float without any
        // arithmetic in between.
        EXPECT_EQ(0.3f, settings.GetOverlayOpacity());
        EXPECT_EQ(2, settings.m_LogoStyle);
        EXPECT_EQ(0.5f, settings.GetBackgroundPortraitUvs().y);
        EXPECT_EQ(0.25f, settings.GetBackgroundPortraitUvs().height);
        EXPECT_EQ(32.0f / 255.0f, settings.m_BackgroundColor.b);
        EXPECT_EQ(4242, settings.GetBackgroundLandscape());
        // Nothing was assigned to this reference, so it comes back as ID 0.
        EXPECT_EQ(0, settings.GetBackgroundPortrait());
        ASSERT_EQ(1u, settings.m_Logos.size());
        EXPECT_EQ(5150, settings.m_Logos[0].logo.GetInstanceID());
        EXPECT_EQ(2.5f, settings.m_Logos[0].duration);
    }
}
