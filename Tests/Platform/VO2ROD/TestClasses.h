#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibTypes.h"

// Managed classes of the test image "VuruzTests.dll", written the way compiled managed code looks.

#define VUZ_TEST_IMAGE "VuruzTests.dll"

struct VuruzTests_Thrower
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzTests_Thrower);

// Records its id and the thread name when finalized.
struct VuruzTests_Finalizable
{
    ScriptingObject header;
    int32_t id;
};
VO2ROD_DECLARE_CLASS(VuruzTests_Finalizable);

struct FinalizerRecord
{
    int32_t id;
    std::string threadName;
};
std::vector<FinalizerRecord> TakeFinalizerRecords();

struct VuruzTests_Shape
{
    ScriptingObject header;
    ScriptingString* name;
};
VO2ROD_DECLARE_CLASS(VuruzTests_Shape);
VO2ROD_DECLARE_CLASS(VuruzTests_IArea);

struct VuruzTests_Circle
{
    VuruzTests_Shape base;
    double radius;
    ScriptingArray* samples;
};
VO2ROD_DECLARE_CLASS(VuruzTests_Circle);

struct VuruzTests_Circle_Builder
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzTests_Circle_Builder);

struct VuruzTests_Vector2
{
    float x;
    float y;
};
VO2ROD_DECLARE_CLASS(VuruzTests_Vector2);

struct VuruzTests_Counter
{
    ScriptingObject header;
};
struct VuruzTests_Counter_StaticFields
{
    int32_t constructed;
    ScriptingString* label;
};
VO2ROD_DECLARE_CLASS(VuruzTests_Counter);

// A generic class: the open definition "Box`1" and two instantiations.
template <typename T>
struct VuruzTests_Box
{
    ScriptingObject header;
    int32_t count;
    T value;
};
VO2ROD_DECLARE_CLASS(VuruzTests_Box_1);
VO2ROD_DECLARE_CLASS(VuruzTests_Box_Int32);
VO2ROD_DECLARE_CLASS(VuruzTests_Box_String);

// Where the test image's metadata file lives; starts the runtime on first use.
void EnsureRuntimeStarted();
// A fresh folder in the run's temporary folder, which the run removes.
std::string MakeTemporaryFolder();

// Tests that expect an object to be reclaimed. The conservative collector keeps whatever a scanned
// stack slot or register holds, and every finished call leaves words behind: the object's address
// on the thread that used it, and on any thread that allocated before, the free list's next entry,
// which is the address the next object of that size gets. Freed objects' addresses come back for
// new objects, so stale words of earlier tests may name them too. Hence:
//  - the fixture's SetUp calls ClearStackBelowCaller, so the test body's frame starts from zeros;
//  - the object (and its weak handle) is made in OnShortLivedThread, and the test keeps no pointer to
//    it, not even by resolving the handle, before it collects;
//  - it collects once with CollectOnClearedStack.

// Runs the body on a new thread attached to the runtime and returns once that thread has ended and
// left the collector's thread list: its stack is not scanned any more.
void OnShortLivedThread(const std::function<void()>& body);
// Zeroes a stretch of the stack below the caller's frame: where the frames the caller calls next lie.
void ClearStackBelowCaller();
// One full collection, its frames over a cleared stretch of the caller's stack.
void CollectOnClearedStack();

// A delegate class and listeners that record their ids, in call order, when invoked.
struct VuruzTests_Callback
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzTests_Callback);

struct VuruzTests_Listener
{
    ScriptingObject header;
    int32_t id;
    VuruzTests_Listener* next;
    ScriptingArray* friends; // Listener[]
};
struct VuruzTests_Listener_StaticFields
{
    VuruzTests_Listener* favourite;
};
VO2ROD_DECLARE_CLASS(VuruzTests_Listener);
// Ids heard, each as id * 1000 + the argument; a listener whose id is negative throws instead.
std::vector<int32_t> TakeHeard();
