/*
 * Builds small awake trees of game objects, destroys one object through DestroyObjectChecked and
 * looks at what is left. Instance IDs looked up in the object map show whether an object is gone,
 * and the root's child list shows whether the survivors are still linked in both directions.
 */
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/Transform/TransformTestFixture.h"

// Destroying game objects through the checked path, with the transform library's hooks installed.
class TransformDestroyTest : public TransformTest
{
};

TEST_F(TransformDestroyTest, DestroyingAChildGameObjectDetachesItFromItsParent)
{
    Transform& root = NewTransform();
    Attach(root, "Root");
    Transform& child = NewChild(root);
    GameObject& childObject = Attach(child, "Child");
    Transform& sibling = NewChild(root);
    Attach(sibling, "Sibling");
    Awake(root);
    // The ID is taken before the destroy, because childObject refers to a deleted object
    // afterwards and must not be read again.
    const int32_t childID = childObject.GetInstanceID();

    DestroyObjectChecked(&childObject, false);

    EXPECT_EQ(InstanceIDToObjectMap::find(childID), nullptr);
    ASSERT_EQ(root.GetChildrenCount(), 1u);
    EXPECT_EQ(&root.GetChild(0), &sibling);
    EXPECT_EQ(sibling.GetParent(), &root);
}

TEST_F(TransformDestroyTest, DestroyingARootGameObjectTakesItsSubtree)
{
    Transform& root = NewTransform();
    GameObject& rootObject = Attach(root, "Root");
    Transform& child = NewChild(root);
    const int32_t childID = Attach(child, "Child").GetInstanceID();
    Transform& grandChild = NewChild(child);
    const int32_t grandChildID = Attach(grandChild, "GrandChild").GetInstanceID();
    Awake(root);
    const int32_t rootID = rootObject.GetInstanceID();

    // Just the root is passed in; its child and grandchild have to go with it.
    DestroyObjectChecked(&rootObject, false);

    EXPECT_EQ(InstanceIDToObjectMap::find(rootID), nullptr);
    EXPECT_EQ(InstanceIDToObjectMap::find(childID), nullptr);
    EXPECT_EQ(InstanceIDToObjectMap::find(grandChildID), nullptr);
}
