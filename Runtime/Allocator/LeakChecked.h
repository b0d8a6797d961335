#pragma once
// VURUZ_LEAK_CHECKED: this build runs under a leak checker, which must see our blocks as its own.
#if defined(__SANITIZE_ADDRESS__)
#define VURUZ_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define VURUZ_LEAK_CHECKED 1
#endif
#endif
#ifdef VURUZ_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif
