/*
 * Checks lookups by path: a global search over active game objects, a relative search from one
 * transform, and the reverse step that builds a path out of a transform's parents. Named makes
 * nodes, Activate wakes the trees and switches their objects on, and BuildScene uses both to make
 * the scene that the table tests share. Repeated names and inactive branches in that scene decide
 * many of the cases. The last two tests make their own nodes, one for very deep nesting and one
 * for a parent cycle.
 */
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Tests/Runtime/Transform/TransformTestFixture.h"

class TransformFindTest : public TransformTest
{
protected:
    // Each removal shrinks the list, so the loop takes entry 0 again until nothing is left.
    void TearDown() override
    {
        // Deleting objects does not run their clean-up, so their hierarchies leave the list here.
        while (!Dispatch().GetChangedHierarchies().empty())
            Dispatch().RemoveHierarchy(*Dispatch().GetChangedHierarchies()[0]);
        TransformTest::TearDown();
    }

    // An inactive node is merely noted here. Nothing is switched on before Activate runs, and that
    // skips the noted objects.
    Transform& Named(const char* name, Transform* parent = nullptr, bool active = true)
    {
        Transform& t = parent != nullptr ? NewChild(*parent) : NewTransform();
        GameObject& gameObject = Attach(t, name);
        if (!active)
            inactive.push_back(&gameObject);
        return t;
    }

    // Wakes the trees, then activates every game object but those made inactive.
    void Activate(std::initializer_list<Transform*> roots)
    {
        for (Transform* r : roots)
            Awake(*r);
        dynamic_array<Object*> objects(kMemTempAlloc);
        // The scan goes by type and not by the given roots, so a game object outside those trees
        // is switched on as well.
        Object::FindObjectsOfType(&TypeRecords::GameObject, objects, false);
        for (Object* object : objects)
        {
            GameObject* gameObject = static_cast<GameObject*>(object);
            if (std::find(inactive.begin(), inactive.end(), gameObject) == inactive.end())
                gameObject->SetActive(true);
        }
    }

    // A { B { C }, B { E }, Hidden (inactive) { D } }, X { A { B } }, Y (inactive) { Z }
    void BuildScene()
    {
        A = &Named("A");
        // B has to be made before B2: the tables expect a search for "B" below A to reach this one
        // first.
        B = &Named("B", A);
        C = &Named("C", B);
        B2 = &Named("B", A);
        E = &Named("E", B2);
        Hidden = &Named("Hidden", A, false);
        D = &Named("D", Hidden);
        X = &Named("X");
        XA = &Named("A", X);
        XAB = &Named("B", XA);
        Y = &Named("Y", nullptr, false);
        Z = &Named("Z", Y);
        Activate({A, X, Y});
    }

    std::vector<GameObject*> inactive;
    Transform *A, *B, *C, *B2, *E, *Hidden, *D, *X, *XA, *XAB, *Y, *Z;
};

TEST_F(TransformFindTest, FindGameObjectByPathTable)
{
    BuildScene();
    // With a leading slash the first name must be a root; without one the path may start at an
    // active object anywhere, so "C" finds the node at A/B/C. ".." steps up again: "E/.." goes to
    // E and back to its parent B2.
    const struct
    {
        const char* path;
        Transform* expected;
    } cases[] = {
        {"/A", A},
        {"/A/B", B},
        {"/A/B/C", C},
        {"/A/B/E", E}, // the first B has no E: the search goes on below the second
        {"/X/A/B", XAB},
        {"/A/", A},
        {"/B", nullptr}, // anchored: B is no root
        {"/A/Hidden", nullptr},
        {"/A/Hidden/D", nullptr},
        {"/Y", nullptr},
        {"/Y/Z", nullptr},
        {"C", C},
        {"B/E", E},
        {"A/B/C", C},
        {"E/..", B2},
        {"", nullptr},
        {"/", nullptr},
        {"/Q", nullptr},
        {"AB", nullptr}, // a name must be a whole segment: not A with its child B
        {"/AB/C", nullptr},
        {"XA/B", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindGameObjectByPath(c.path), c.expected) << "\"" << c.path << "\"";
}

TEST_F(TransformFindTest, FindRelativeTransformTable)
{
    BuildScene();
    const struct
    {
        Transform* from;
        const char* path;
        bool activeOnly;
        Transform* expected;
    } cases[] = {
        {A, "", true, A},
        {A, "B/C", true, C},
        {A, "Hidden", true, nullptr},
        {A, "Hidden", false, Hidden},
        {A, "Hidden/D", false, D},
        {A, "B/", true, B},
        {B, "..", true, A},
        {A, "..", true, nullptr},
        {A, "../B", true, nullptr},
        {C, "../../B/C", true, C},
        {C, "../C", true, C},   // back to itself through its parent
        {C, "../../../..", true, nullptr},
        {C, "/X/A", true, XA},  // a leading "/" searches from the roots
        {C, "/A/B/C", false, C},
        {X, "A/B", true, XAB},
        {X, "A/B/C", true, nullptr},
        {E, "../../Hidden/D", true, D}, // below the first step nothing is filtered by activity
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.from->FindRelativeTransform(c.path, c.activeOnly), c.expected) << "\"" << c.path << "\"";
}

TEST_F(TransformFindTest, PathNamesRelativeToAncestors)
{
    BuildScene();
    // An ancestor that is not above the node counts as none, so C relative to X still gives the
    // full "A/B/C". A node relative to itself gives an empty path.
    const struct
    {
        Transform* from;
        Transform* ancestor;
        const char* expected;
    } cases[] = {
        {C, nullptr, "A/B/C"}, {C, A, "B/C"}, {C, B, "C"}, {C, C, ""}, {C, X, "A/B/C"}, {XAB, X, "A/B"}, {A, nullptr, "A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(c.from->GetPathNameRelativeTo(c.ancestor).c_str()), c.expected) << c.expected;
}

TEST_F(TransformFindTest, NestingDeeperThan2000FindsNothing)
{
    Transform* root = &Named("n");
    Transform* deepest = root;
    // The root gets a line of 2001 descendants. The path built below has 2000 segments and ends
    // one above the deepest node, which is the last depth that is found; one more segment would
    // name the deepest node and must give null.
    for (int i = 0; i < 2001; ++i)
        deepest = &Named("n", deepest);
    std::string path = "n";
    for (int i = 1; i < 2000; ++i)
        path += "/n";
    Transform* found = root->FindRelativeTransform(path.c_str(), false);
    EXPECT_EQ(found, deepest->GetParent());
    path += "/n";
    EXPECT_EQ(root->FindRelativeTransform(path.c_str(), false), nullptr);
    // The counter is back at zero afterwards.
    EXPECT_EQ(root->FindRelativeTransform("n/n", false), &root->GetChild(size_t(0)).GetChild(size_t(0)));
}

TEST_F(TransformFindTest, ParentCycleFromDataEndsThePathWalks)
{
    Transform& x = Named("x");
    Transform& y = Named("y");
    Transform& z = Named("z");
    // The links are set directly, without SetParent, to make a loop: x is under y, y under z, and
    // z under x.
    x.SetParentInternal(&y);
    y.SetParentInternal(&z);
    z.SetParentInternal(&x);

    const std::string name = x.GetPathNameRelativeTo(nullptr).c_str();
    EXPECT_EQ(name.substr(name.size() - 1), "x");
    // The name may repeat the loop but has to stay bounded, and it still ends in the node it was
    // asked for.
    EXPECT_LE(name.size(), 64u);
    // Three steps up from x pass y and z and arrive at x again.
    EXPECT_EQ(x.FindRelativeTransform("../../..", false), &x);
    EXPECT_EQ(x.FindRelativeTransform("..", false), &y);

    // The loop is opened before teardown, so no later walk up the parents can run into it.
    z.SetParentInternal(nullptr);
    y.SetParentInternal(nullptr);
    x.SetParentInternal(nullptr);
}
