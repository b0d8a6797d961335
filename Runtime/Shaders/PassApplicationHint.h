#pragma once

// What a caller that applies the same pass again and again keeps between applications, so the
// thread's remembered answer is found without a look-up. Starts empty; checked on every use.
struct PassApplicationHint
{
    const void* choice = nullptr;
};
