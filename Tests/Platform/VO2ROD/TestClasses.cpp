/*
 * Implements the managed classes of the test image as plain functions and registers them through
 * the class macros, so that the runtime can find and invoke them by name. Helpers alongside start
 * the runtime with a metadata file that matches the image, run code on a short-lived thread, and
 * collect over a cleared stack. Finalizers and listeners append to process-wide lists, which tests
 * empty through TakeFinalizerRecords and TakeHeard. A test should take what is left from earlier
 * work before it counts new entries.
 */
#include "Tests/Platform/VO2ROD/TestClasses.h"
#include <gtest/gtest.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <thread>
#include "Platform/VO2ROD/MetadataFile.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/VO2RODRuntime.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"

namespace
{
// Guards s_Records, because a finalizer may add a record on one thread while a test takes the list
// on another.
std::mutex s_RecordsMutex;
std::vector<FinalizerRecord> s_Records;

void Thrower_Throw(int32_t code)
{
    // The code goes into the message so that a caller can tell which throw it caught: 7 gives
    // "boom 7".
    std::string message = "boom " + std::to_string(code);
    scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                "InvalidOperationException", message.c_str()));
}

int32_t Thrower_Twice(int32_t value)
{
    return value * 2;
}

// Calls Throw through the runtime as managed code would, one frame deeper.
void Thrower_Outer(int32_t code)
{
    // The lookup is by name and parameter count, so the 1 must match the single System.Int32 that
    // Throw is registered with.
    const ScriptingMethod* inner = scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzTests_Thrower), "Throw", 1);
    // Arguments are passed as an array of pointers to the values. The object is null in the call
    // below because Throw is static.
    void* args[] = {&code};
    inner->invoker(inner, nullptr, args);
}

void Finalizable_Finalize(VuruzTests_Finalizable* self)
{
    // Linux thread names take at most 16 bytes with their terminator, so 32 is enough. The zero
    // fill leaves an empty name if the call fails.
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    std::lock_guard<std::mutex> lock(s_RecordsMutex);
    s_Records.push_back({self->id, name});
}

// Returns a value that differs from a circle's, so a call that lands here instead of in the
// override shows up: a circle of radius 2 gives 12, this gives 0.
double Shape_Area(VuruzTests_Shape*)
{
    return 0.0;
}

ScriptingString* Shape_Describe(VuruzTests_Shape*)
{
    return scripting_string_new("shape");
}

double Circle_Area(VuruzTests_Circle* self)
{
    // With 3 as the factor, small whole radii give exact doubles that can be compared for
    // equality.
    return 3.0 * self->radius * self->radius;
}

ScriptingString* Circle_Describe(VuruzTests_Circle*)
{
    return scripting_string_new("circle");
}

// An instance method of a value type gets a pointer to the bare fields, with no object header,
// while the argument comes by value. (1, 2) and (3, 4) give 3 + 8 = 11.
float Vector2_Dot(VuruzTests_Vector2* self, VuruzTests_Vector2 other)
{
    return self->x * other.x + self->y * other.y;
}

// The vector comes by reference, so the caller's own copy changes: (1, 2) scaled by 3 becomes (3,
// 6).
void Vector2_Scale(VuruzTests_Vector2* value, float factor)
{
    value->x *= factor;
    value->y *= factor;
}

void Counter_cctor()
{
    // Adding instead of assigning 1 makes a second run of the class constructor visible as 2.
    VO2ROD_STATICS(VuruzTests_Counter)->constructed += 1;
    VO2ROD_STATICS(VuruzTests_Counter)->label = scripting_string_new("counted");
}

int32_t Counter_GetConstructed()
{
    return VO2ROD_STATICS(VuruzTests_Counter)->constructed;
}
} // namespace

std::vector<FinalizerRecord> TakeFinalizerRecords()
{
    std::lock_guard<std::mutex> lock(s_RecordsMutex);
    std::vector<FinalizerRecord> records;
    // The swap empties the shared list under the lock, so a record is handed out once and later
    // finalizers count towards the next call.
    records.swap(s_Records);
    return records;
}

// In the method lines the return type comes first, then the parameter types separated by commas,
// or an empty string for none. These strings must agree with the C++ function's signature.
VO2ROD_CLASS_BEGIN(VuruzTests_Thrower, VUZ_TEST_IMAGE, "VuruzTests", "Thrower", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    VO2ROD_METHOD("Throw", Thrower_Throw, "System.Void", "System.Int32", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Twice", Thrower_Twice, "System.Int32", "System.Int32", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Outer", Thrower_Outer, "System.Void", "System.Int32", kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzTests_Finalizable, VUZ_TEST_IMAGE, "VuruzTests", "Finalizable", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    VO2ROD_FIELD(id, "System.Int32", kFieldAttrPublic);
    // Virtual without kMethodAttrNewSlot, so it overrides the Finalize of System.Object.
    VO2ROD_METHOD("Finalize", Finalizable_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_INTERFACE_BEGIN(VuruzTests_IArea, VUZ_TEST_IMAGE, "VuruzTests", "IArea", kTypeAttrPublic)
    VO2ROD_ABSTRACT_METHOD("Area", "System.Double", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzTests_Shape, VUZ_TEST_IMAGE, "VuruzTests", "Shape", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract)
    builder.Interface("VuruzTests.IArea");
    builder.Attribute("System.SerializableAttribute");
    VO2ROD_FIELD(name, "System.String", kFieldAttrPublic);
    // Has the name and signature of the Area in VuruzTests.IArea, and so implements the interface
    // for Shape and the classes derived from it.
    VO2ROD_METHOD("Area", Shape_Area, "System.Double", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("Describe", Shape_Describe, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzTests_Circle, VUZ_TEST_IMAGE, "VuruzTests", "Circle", VO2ROD_DEF(VuruzTests_Shape),
                   kTypeAttrPublic)
    VO2ROD_FIELD(radius, "System.Double", kFieldAttrPublic);
    VO2ROD_FIELD(samples, "System.Single[]", kFieldAttrPublic);
    // Without a new slot this replaces Shape's Area, so a call through Shape or the interface
    // reaches Circle_Area.
    VO2ROD_METHOD("Area", Circle_Area, "System.Double", "", kMethodAttrPublic | kMethodAttrVirtual);
    // A new slot hides the base's Describe instead of overriding it.
    VO2ROD_METHOD("Describe", Circle_Describe, "System.String", "",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrNewSlot);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzTests_Circle_Builder, VUZ_TEST_IMAGE, "", "Builder", VO2ROD_DEF(System_Object),
                   kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(VuruzTests_Circle));
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(VuruzTests_Vector2, VUZ_TEST_IMAGE, "VuruzTests", "Vector2", kTypeAttrPublic)
    VO2ROD_FIELD(x, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(y, "System.Single", kFieldAttrPublic);
    VO2ROD_METHOD("Dot", Vector2_Dot, "System.Single", "VuruzTests.Vector2", kMethodAttrPublic);
    // The & marks the by-reference parameter, which matches the pointer that Vector2_Scale takes.
    VO2ROD_METHOD("Scale", Vector2_Scale, "System.Void", "VuruzTests.Vector2&,System.Single",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzTests_Counter, VUZ_TEST_IMAGE, "VuruzTests", "Counter", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    VO2ROD_STATIC_FIELD(VuruzTests_Counter_StaticFields, constructed, "System.Int32", kFieldAttrPublic);
    VO2ROD_STATIC_FIELD(VuruzTests_Counter_StaticFields, label, "System.String", kFieldAttrPublic);
    // Label is set nowhere else, so it stays null until this constructor has run.
    builder.ClassConstructor(&Counter_cctor);
    VO2ROD_METHOD("GetConstructed", Counter_GetConstructed, "System.Int32", "", kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()

VO2ROD_DEFINE_CLASS_(VuruzTests_Box_1, ScriptingObject, VUZ_TEST_IMAGE, "VuruzTests", "Box`1", VO2ROD_DEF(System_Object),
                     kTypeAttrPublic, 0u, static_cast<uint32_t>(sizeof(ScriptingObject)))
    builder.GenericDefinition();
VO2ROD_CLASS_END()

namespace
{
// Describes the fields for both instantiations. S is the concrete struct, so the offsets follow
// its real layout: a pointer value may need padding after count where an int32_t does not. "!0"
// stands for the first type argument.
template <typename S>
void DescribeBox(ClassBuilder& builder)
{
    VO2ROD_FIELD_OF(S, count, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD_OF(S, value, "!0", kFieldAttrPublic);
}
typedef VuruzTests_Box<int32_t> BoxOfInt32;
typedef VuruzTests_Box<ScriptingString*> BoxOfString;
} // namespace

VO2ROD_GENERIC_INSTANCE(VuruzTests_Box_Int32, BoxOfInt32, VUZ_TEST_IMAGE, "VuruzTests", "Box`1", VO2ROD_DEF(System_Object),
                        kTypeAttrPublic, "System.Int32", DescribeBox)
VO2ROD_GENERIC_INSTANCE(VuruzTests_Box_String, BoxOfString, VUZ_TEST_IMAGE, "VuruzTests", "Box`1", VO2ROD_DEF(System_Object),
                        kTypeAttrPublic, "System.String", DescribeBox)

std::string MakeTemporaryFolder()
{
    return NewTemporaryFolder("vo2rod-test");
}

void OnShortLivedThread(const std::function<void()>& body)
{
    // Capturing by reference is enough, since the join below returns before body can go out of
    // scope. The thread is attached before the body uses managed objects.
    std::thread thread([&body] {
        scripting_thread_attach(scripting_domain_get());
        body();
    });
    thread.join();
}

// Out of line, so that the stretch is below the caller's frame. Far more than a collection or a test
// body uses before the collection.
__attribute__((noinline)) void ClearStackBelowCaller()
{
    char stretch[64 * 1024];
    // A plain memset of a buffer that is never read could be optimized away; explicit_bzero is
    // not.
    explicit_bzero(stretch, sizeof(stretch));
}

__attribute__((noinline)) void CollectOnClearedStack()
{
    // Both calls start from this same frame, so the collection's frames fall on the stretch just
    // zeroed. Inlining either helper would upset that layout.
    ClearStackBelowCaller();
    scripting_gc_collect();
}

// Does its work once per process; later calls return at once. A failed ASSERT leaves only this
// function, so the calling test goes on unless it checks for the failure.
void EnsureRuntimeStarted()
{
    if (vo2rod_is_initialized())
        return;
    std::string folder = MakeTemporaryFolder();
    ASSERT_FALSE(folder.empty());
    ASSERT_EQ(0, mkdir((folder + "/Metadata").c_str(), 0755));
    // The file has to be in place before vo2rod_init, which refuses to start without one that
    // matches the compiled images.
    ASSERT_TRUE(MetadataFile::Write(folder + "/" + MetadataFile::kRelativePath,
                                    MetadataFile::DescribeCompiledImages({"mscorlib.dll", VUZ_TEST_IMAGE})));
    vo2rod_set_data_dir(folder.c_str());
    ASSERT_TRUE(vo2rod_init("VO2ROD Root Domain")) << vo2rod_get_startup_error();
}

namespace
{
// Has no lock, so listeners are to be invoked and the list taken on one thread at a time.
std::vector<int32_t> s_Heard;

void Listener_Hear(VuruzTests_Listener* self, int32_t value)
{
    // The throw comes before the recording, so a deaf listener leaves no entry.
    if (self->id < 0)
        scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                    "InvalidOperationException", "deaf"));
    // Listener 2 hearing 5 records 2005. Id and value can be told apart only while the value stays
    // within 0 to 999.
    s_Heard.push_back(self->id * 1000 + value);
}
} // namespace

std::vector<int32_t> TakeHeard()
{
    std::vector<int32_t> heard;
    heard.swap(s_Heard);
    return heard;
}

// Adds no members of its own; its state is that of the System_MulticastDelegate base.
VO2ROD_CLASS_BEGIN(VuruzTests_Callback, VUZ_TEST_IMAGE, "VuruzTests", "Callback", VO2ROD_DEF(System_MulticastDelegate),
                   kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzTests_Listener, VUZ_TEST_IMAGE, "VuruzTests", "Listener", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    VO2ROD_FIELD(id, "System.Int32", kFieldAttrPublic);
    // A listener can refer to others singly through next or by array through friends, so tests can
    // build chains and cycles of objects.
    VO2ROD_FIELD(next, "VuruzTests.Listener", kFieldAttrPublic);
    VO2ROD_FIELD(friends, "VuruzTests.Listener[]", kFieldAttrPublic);
    VO2ROD_STATIC_FIELD(VuruzTests_Listener_StaticFields, favourite, "VuruzTests.Listener", kFieldAttrPublic | kFieldAttrStatic);
    VO2ROD_METHOD("Hear", Listener_Hear, "System.Void", "System.Int32", kMethodAttrPublic);
VO2ROD_CLASS_END()
