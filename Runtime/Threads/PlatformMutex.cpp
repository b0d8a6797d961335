/*
 * Builds the recursive pthread mutex; the attributes are needed only until pthread_mutex_init
 * returns.
 */
#include "Runtime/Threads/PlatformMutex.h"

void PlatformMutex::Init()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_Mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}
