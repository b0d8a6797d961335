/*
 * Registers native functions under managed method names and checks which address the resolver
 * returns for a signature. Addresses are compared and the functions are not called, so the pointer
 * alone tells one registration from another. Entries stay in a shared map and no test removes
 * them, so each test registers names of its own.
 */
#include <gtest/gtest.h>
#include "Platform/VO2ROD/InternalCallMap.h"
#include "Platform/VO2ROD/VO2RODRuntime.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"

namespace
{
// Different return values keep a linker that folds identical bodies from giving two of these
// functions one address, which would blur the comparisons below.
int FirstFunction()
{
    return 1;
}
int SecondFunction()
{
    return 2;
}
int ThirdFunction()
{
    return 3;
}

void* Address(int (*function)())
{
    return reinterpret_cast<void*>(function);
}

// Registered during static initialisation, long before any test starts the runtime.
const bool s_RegisteredEarly = [] {
    vo2rod_add_internal_call("VuruzTests.Early::get_value", Address(&FirstFunction));
    return true;
}();
} // namespace

TEST(InternalCallMap, CallRegisteredBeforeStartUpIsFoundAfterIt)
{
    ASSERT_TRUE(s_RegisteredEarly);
    EnsureRuntimeStarted();
    ASSERT_TRUE(vo2rod_is_initialized());
    // The entry was registered without parentheses, so the whole text does not match it and the
    // name before "(" does.
    EXPECT_EQ(Address(&FirstFunction), runtime_resolve_internal_call("VuruzTests.Early::get_value()"));
}

TEST(InternalCallMap, NameRegisteredTwiceResolvesToTheLast)
{
    vo2rod_add_internal_call("VuruzTests.Twice::Call", Address(&SecondFunction));
    vo2rod_add_internal_call("VuruzTests.Twice::Call", Address(&ThirdFunction));
    EXPECT_EQ(Address(&ThirdFunction), runtime_resolve_internal_call("VuruzTests.Twice::Call"));
    EXPECT_EQ(Address(&ThirdFunction), runtime_resolve_internal_call("VuruzTests.Twice::Call(System.Single)"));
}

TEST(InternalCallMap, ResolutionTriesTheWholeSignatureThenTheNameBeforeTheFirstParenthesis)
{
    vo2rod_add_internal_call("NS.C::m", Address(&FirstFunction));
    vo2rod_add_internal_call("NS.C::m(System.String)", Address(&SecondFunction));
    // This entry keeps its parenthesis. "NS.D::n((" misses as a whole, and the cut at the first
    // "(" leaves "NS.D::n", which is not registered; a cut at the last "(" would find this entry
    // instead of null.
    vo2rod_add_internal_call("NS.D::n(", Address(&ThirdFunction));
    struct Case
    {
        const char* signature;
        void* expected;
    };
    const Case cases[] = {
        {"NS.C::m(System.Int32)", Address(&FirstFunction)},
        {"NS.C::m()", Address(&FirstFunction)},
        {"NS.C::m", Address(&FirstFunction)},
        {"NS.C::m(System.String)", Address(&SecondFunction)},
        // Only the first "(" cuts: the rest of the text plays no part.
        {"NS.C::m(System.Func(x))", Address(&FirstFunction)},
        {"NS.C::mm(System.Int32)", nullptr},
        {"NS.C::M(System.Int32)", nullptr},
        {"NS.D::n((", nullptr},
        {"NS.Unregistered::x(System.Int32)", nullptr},
        {"NS.Unregistered::x", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, runtime_resolve_internal_call(c.signature)) << c.signature;
    EXPECT_EQ(nullptr, runtime_resolve_internal_call(nullptr));
}
