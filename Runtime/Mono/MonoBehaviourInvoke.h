#pragma once
// Calls of a behaviour's methods by name after a delay, once or repeatedly, through the delayed-call
// manager. Main thread only.

class MonoBehaviour;
class Object;

// A null name schedules a call that does nothing when it falls due.
void InvokeMethodDelayed(MonoBehaviour& behaviour, const char* methodName, float delaySeconds, float repeatRate);
// Pending calls of that name; a null name matches none.
void CancelInvokeMethod(MonoBehaviour& behaviour, const char* methodName);
void CancelInvokeAllMethods(MonoBehaviour& behaviour);
bool IsInvokingMethod(MonoBehaviour& behaviour, const char* methodName);
bool IsInvokingAnyMethod(MonoBehaviour& behaviour);

// The delayed call's callback: the method named by the user data, when the behaviour's managed
// instance is still alive. Always 1, so a one-shot call frees its name.
int InvokeMethodByNameCallback(Object* object, void* userData);
