/*
 * Connects the managed social platform class to the native Game Center bindings in both
 * directions. Requests such as loading friends or reporting a score first check authentication; a
 * refused one is logged and answered at once with false or an empty array, while the others pass
 * their callback to a binding. Answers return through private static methods: for lists, a Clear
 * call sizes a static array, Set calls fill it by index and a Trigger call hands it over.
 * Authentication and reset keep their callback in a static field instead. Methods use no instance
 * state, so all platform objects share the same data.
 */
#include "VuruzEngine/GameCenterModule/GameCenterPlatform.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/GameCenterModule/Achievement.h"
#include "VuruzEngine/GameCenterModule/GameCenterModuleImage.h"
#include "VuruzEngine/GameCenterModule/GcAchievementData.h"
#include "VuruzEngine/GameCenterModule/GcScoreData.h"

// The callback of the one-argument Authenticate: the success flag only, the error text dropped.
struct GameCenterAuthenticateWithoutError
{
    // First member, so that its address can serve as the target object of the delegate made in
    // GameCenterPlatform_Authenticate.
    ScriptingObject header;
    System_MulticastDelegate* callback; // Action<bool>
};
VO2ROD_DECLARE_CLASS(GameCenterAuthenticateWithoutError);

namespace
{
typedef VuruzEngine_SocialPlatforms_GameCenter_GameCenterPlatform_StaticFields Statics;
typedef VuruzEngine_SocialPlatforms_GameCenter_GcLeaderboard GcLeaderboard;
typedef VuruzEngine_SocialPlatforms_Leaderboard Leaderboard;

// For a generic instance that has no members of its own to register.
template <typename S> void DescribeNothing(ClassBuilder&) {}

// Elements are pointer-sized, so this suits arrays of object references; an array of structs would
// need the struct's size.
ScriptingArray* NewArray(ScriptingClass* elementClass, int32_t length)
{
    return scripting_array_new(elementClass, sizeof(void*), static_cast<uintptr_t>(length));
}

void Log(const char* message)
{
    Debug_Log(reinterpret_cast<ScriptingObject*>(scripting_string_new(message)));
}

// An exception thrown by the callback comes back through the out parameter and is raised again
// here, so that it is not lost. The callback must not be null; the callers test that first.
void Invoke(System_MulticastDelegate* callback, void** arguments)
{
    ScriptingObject* exception = nullptr;
    ManagedDelegate::Invoke(callback, arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
}

// A null callback means that nobody wants the answer, so it is skipped without an error.
void InvokeWithFlag(System_MulticastDelegate* callback, bool flag)
{
    if (callback == nullptr)
        return;
    // A value argument is passed by address; flag is this call's own copy and lives until the
    // callback returns.
    void* arguments[] = {&flag};
    Invoke(callback, arguments);
}

void InvokeWithArray(System_MulticastDelegate* callback, ScriptingArray* array)
{
    if (callback == nullptr)
        return;
    // A reference argument is passed as the object pointer itself, not as the address of a
    // variable holding it.
    void* arguments[] = {array};
    Invoke(callback, arguments);
}

// The gate for requests that need a signed-in player. Reading the local user has side effects: the
// getter may create the user and fill it from the platform, so the flag tested here can become
// true during this very call.
bool VerifyAuthentication(GameCenterPlatform* self)
{
    if (LocalUser_get_authenticated(GameCenterPlatform_get_localUser(self)))
        return true;
    Log("Not authenticated to Game Center: the request is not sent.");
    return false;
}

// Stands between the two delegate shapes: the engine's answer of flag and error text arrives here,
// and the flag goes on to the script's callback. A null callback is ignored by InvokeWithFlag.
void GameCenterAuthenticateWithoutError_Invoke(GameCenterAuthenticateWithoutError* self, bool success, ScriptingString*)
{
    InvokeWithFlag(self->callback, success);
}

// Acts like a managed cast: null passes through, a Leaderboard or a class derived from it is
// accepted, and another type raises InvalidCastException. Callers that need a board must still
// test for null.
Leaderboard* AsLeaderboard(ScriptingObject* board)
{
    if (board != nullptr &&
        !scripting_class_is_subclass_of(board->klass, VO2ROD_CLASS(VuruzEngine_SocialPlatforms_Leaderboard)) &&
        board->klass != VO2ROD_CLASS(VuruzEngine_SocialPlatforms_Leaderboard))
    {
        const std::string message = "Unable to cast object of type '" + board->klass->fullName +
                                    "' to type 'VuruzEngine.SocialPlatforms.Leaderboard'.";
        RaiseCorlibException("System", "InvalidCastException", message.c_str());
    }
    return reinterpret_cast<Leaderboard*>(board);
}

// Does no range check: the index must be below the list's _size, as the backing array may be
// longer than the part in use. The array is fetched on each call because a growing list replaces
// it.
GcLeaderboard* LoadingBoardAt(int32_t index)
{
    return vo2rod_collections::Elements<GcLeaderboard*>(GameCenterPlatform_Statics()->s_LoadingBoards->_items)[index];
}

// Makes a new array when there is none or the length differs. With length 3 and size 3 the array
// stays, old entries included, until the Set calls overwrite them; with size 5 it is replaced. It
// creates UserProfile elements, so it fits the friends and users arrays but not the descriptions.
void SafeClearArray(ScriptingArray** array, int32_t size)
{
    if (*array == nullptr || scripting_array_length32(*array) != size)
        *array = NewArray(VO2ROD_CLASS(VuruzEngine_SocialPlatforms_UserProfile), size);
}

// The getter's first step alone: populating from here would come back to it.
VuruzEngine_SocialPlatforms_LocalUser* EnsureLocalUser()
{
    Statics* statics = GameCenterPlatform_Statics();
    if (statics->s_LocalUser == nullptr)
        statics->s_LocalUser = LocalUser_New();
    return statics->s_LocalUser;
}

// The static overload for one board and time scope. It goes straight to the binding, without the
// authentication check of GameCenterPlatform_ShowLeaderboardUI.
void ShowLeaderboardUIFor(ScriptingString* leaderboardID, int32_t timeScope)
{
    Binding::SocialPlatforms_GameCenter_GameCenterPlatform_ShowSpecificLeaderboardUI::Call(leaderboardID, timeScope);
}

void ShowDefaultAchievementCompletionBanner(bool value)
{
    Binding::SocialPlatforms_GameCenter_GameCenterPlatform_ShowDefaultAchievementBanner::Call(value);
}

// The unnamed platform parameter has to stay: the method is registered as an instance method, so
// the object arrives as its first argument.
ScriptingObject* CreateAchievement(GameCenterPlatform*)
{
    return &Achievement_New()->header;
}

ScriptingObject* CreateLeaderboard(GameCenterPlatform*)
{
    return &Leaderboard_New()->header;
}

// Starts the lists empty rather than null, so that a Trigger call that comes before its Clear call
// finds an array. The callback slots and the local user are left null until first use.
void ClassConstructor()
{
    // Asks for class initialisation from inside the class constructor; this relies on the managed
    // rule that a nested request on the same thread returns at once.
    Statics* statics = GameCenterPlatform_Statics();
    statics->s_AchievementDescriptions = NewArray(VO2ROD_CLASS(VuruzEngine_SocialPlatforms_AchievementDescription), 0);
    statics->s_Friends = NewArray(VO2ROD_CLASS(VuruzEngine_SocialPlatforms_UserProfile), 0);
    statics->s_Users = NewArray(VO2ROD_CLASS(VuruzEngine_SocialPlatforms_UserProfile), 0);
    statics->s_LoadingBoards = List_New<GcLeaderboard*>();
}
} // namespace

VO2ROD_MANAGED_TYPE(GcLeaderboard*, "VuruzEngine.SocialPlatforms.GameCenter.GcLeaderboard",
                    VuruzEngine_SocialPlatforms_GameCenter_GcLeaderboard);

// No constructor follows the allocation, since the methods here keep their state in the static
// fields.
GameCenterPlatform* GameCenterPlatform_New()
{
    return reinterpret_cast<GameCenterPlatform*>(
        scripting_object_new(VO2ROD_CLASS(VuruzEngine_SocialPlatforms_GameCenter_GameCenterPlatform)));
}

Statics* GameCenterPlatform_Statics()
{
    // Engine entry points may be the first touch, before any instance was made.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_SocialPlatforms_GameCenter_GameCenterPlatform));
    return VO2ROD_STATICS(VuruzEngine_SocialPlatforms_GameCenter_GameCenterPlatform);
}

// Returns the one shared user, made on first use. It is filled from the platform when the platform
// reports a sign-in but the user still has the placeholder id, which covers a player who was
// signed in before any script called Authenticate. Once a real id is stored, later reads skip the
// refill and its binding calls.
VuruzEngine_SocialPlatforms_LocalUser* GameCenterPlatform_get_localUser(GameCenterPlatform*)
{
    VuruzEngine_SocialPlatforms_LocalUser* user = EnsureLocalUser();
    if (Binding::SocialPlatforms_GameCenter_GameCenterPlatform_GetAuthenticated::Call() &&
        StringEquals(user->base.m_ID, UserProfile_PlaceholderId()))
        GameCenterPlatform_PopulateLocalUser();
    // PopulateLocalUser works on the same object, so the pointer fetched above already shows the
    // new values.
    return user;
}

// Wraps the flag-only callback in a two-argument delegate, so that both Authenticate overloads
// share one path. For an answer of 1, AuthenticateCallbackWrapper calls the wrapper with true and
// the error text, and the adapter calls the script's callback with true.
void GameCenterPlatform_Authenticate(GameCenterPlatform* self, ScriptingObject* user,
                                     System_MulticastDelegate* callback)
{
    auto* adapter = reinterpret_cast<GameCenterAuthenticateWithoutError*>(
        scripting_object_new(VO2ROD_CLASS(GameCenterAuthenticateWithoutError)));
    adapter->callback = callback;
    // The target method is looked up by the name "Invoke" and its two parameters; the registration
    // of the adapter class near the end must keep both.
    System_MulticastDelegate* wrapped = ManagedDelegate::Create(
        VO2ROD_CLASS(System_Action_2_Boolean_String), &adapter->header,
        scripting_class_get_method_from_name(VO2ROD_CLASS(GameCenterAuthenticateWithoutError), "Invoke", 2));
    GameCenterPlatform_AuthenticateWithError(self, user, wrapped);
}

void GameCenterPlatform_AuthenticateWithError(GameCenterPlatform*, ScriptingObject*, System_MulticastDelegate* callback)
{
    // Stored before the binding is called, so that an answer arriving during the call finds it.
    // There is a single slot: a second request made before the answer replaces the first callback.
    GameCenterPlatform_Statics()->s_PendingAuthenticateCallback = callback;
    Binding::SocialPlatforms_GameCenter_GameCenterPlatform_Authenticate::Call();
}

// The user argument is ignored, as there is one local user. The callback travels with the request
// instead of being kept in a static field.
void GameCenterPlatform_LoadFriends(GameCenterPlatform* self, ScriptingObject*, System_MulticastDelegate* callback)
{
    if (!VerifyAuthentication(self))
        InvokeWithFlag(callback, false);
    else
        Binding::SocialPlatforms_GameCenter_GameCenterPlatform_LoadFriends::Call(
            reinterpret_cast<ScriptingObject*>(callback));
}

// A refused request answers with an empty profile array, so to the callback it looks the same as a
// search without matches; the log message tells them apart.
void GameCenterPlatform_LoadUsers(GameCenterPlatform* self, ScriptingArray* userIDs, System_MulticastDelegate* callback)
{
    if (!VerifyAuthentication(self))
        InvokeWithArray(callback, NewArray(VO2ROD_CLASS(VuruzEngine_SocialPlatforms_UserProfile), 0));
    else
        Binding::SocialPlatforms_GameCenter_GameCenterPlatform_Internal_LoadUsers::Call(
            userIDs, reinterpret_cast<ScriptingObject*>(callback));
}

// The progress value goes to the binding as it is, without a limit to any range.
void GameCenterPlatform_ReportProgress(GameCenterPlatform* self, ScriptingString* id, double progress,
                                       System_MulticastDelegate* callback)
{
    if (!VerifyAuthentication(self))
        InvokeWithFlag(callback, false);
    else
        Binding::SocialPlatforms_GameCenter_GameCenterPlatform_InternalReportProgress::Call(
            id, progress, reinterpret_cast<ScriptingObject*>(callback));
}

void GameCenterPlatform_LoadAchievementDescriptions(GameCenterPlatform* self, System_MulticastDelegate* callback)
{
    if (!VerifyAuthentication(self))
        InvokeWithArray(callback, NewArray(VO2ROD_CLASS(VuruzEngine_SocialPlatforms_AchievementDescription), 0));
    else
        Binding::SocialPlatforms_GameCenter_GameCenterPlatform_InternalLoadAchievementDescriptions::Call(
            reinterpret_cast<ScriptingObject*>(callback));
}

// The refused answer is an array of Achievement, the same element type that
// AchievementCallbackWrapper builds from the platform's data, so callbacks see one type in both
// cases.
void GameCenterPlatform_LoadAchievements(GameCenterPlatform* self, System_MulticastDelegate* callback)
{
    if (!VerifyAuthentication(self))
        InvokeWithArray(callback, NewArray(VO2ROD_CLASS(VuruzEngine_SocialPlatforms_Achievement), 0));
    else
        Binding::SocialPlatforms_GameCenter_GameCenterPlatform_InternalLoadAchievements::Call(
            reinterpret_cast<ScriptingObject*>(callback));
}

void GameCenterPlatform_ReportScore(GameCenterPlatform* self, int64_t score, ScriptingString* board,
                                    System_MulticastDelegate* callback)
{
    if (!VerifyAuthentication(self))
        InvokeWithFlag(callback, false);
    else
        Binding::SocialPlatforms_GameCenter_GameCenterPlatform_InternalReportScore::Call(
            score, board, reinterpret_cast<ScriptingObject*>(callback));
}

// Has its own native name because both overloads are called LoadScores on the managed side. This
// one answers with an array of scores; the overload that takes a board answers with a flag.
void GameCenterPlatform_LoadScoresById(GameCenterPlatform* self, ScriptingString* category,
                                       System_MulticastDelegate* callback)
{
    if (!VerifyAuthentication(self))
        InvokeWithArray(callback, NewArray(VO2ROD_CLASS(VuruzEngine_SocialPlatforms_Score), 0));
    else
        Binding::SocialPlatforms_GameCenter_GameCenterPlatform_InternalLoadScores::Call(
            category, reinterpret_cast<ScriptingObject*>(callback));
}

// Loads scores into a board object. A GcLeaderboard stands for the running request and is listed
// in s_LoadingBoards, where GetLoading looks for it and from where LeaderboardCallbackWrapper
// removes it when it has finished.
void GameCenterPlatform_LoadScores(GameCenterPlatform* self, ScriptingObject* board, System_MulticastDelegate* callback)
{
    if (!VerifyAuthentication(self))
    {
        InvokeWithFlag(callback, false);
        return;
    }
    Leaderboard* leaderboard = AsLeaderboard(board);
    GcLeaderboard* load = GcLeaderboard_New(leaderboard);
    // Listed before the request starts, so that the load can be found from the outset; the static
    // list also keeps it reachable while it runs.
    List_Add(GameCenterPlatform_Statics()->s_LoadingBoards, load);
    if (leaderboard == nullptr)
        vo2rod_collections::RaiseNullReference();
    ScriptingArray* filter = leaderboard->m_UserIDs;
    // An empty user filter is passed as null, the same as no filter: an m_UserIDs array of length
    // 0 gives null, one with two ids is passed on itself.
    GcLeaderboard_Internal_LoadScores(load, leaderboard->id, leaderboard->range.from, leaderboard->range.count,
                                      filter != nullptr && scripting_array_length(filter) > 0 ? filter : nullptr,
                                      leaderboard->userScope, leaderboard->timeScope, callback);
}

// False has several meanings here: the player is not authenticated, no listed load holds the
// board, or the load that does has finished. The first load in the list that contains the board
// decides the result.
bool GameCenterPlatform_GetLoading(GameCenterPlatform* self, ScriptingObject* board)
{
    if (!VerifyAuthentication(self))
        return false;
    Leaderboard* leaderboard = AsLeaderboard(board);
    // Read once, which holds because nothing in the loop adds or removes loads.
    const int32_t count = GameCenterPlatform_Statics()->s_LoadingBoards->_size;
    for (int32_t i = 0; i < count; ++i)
    {
        GcLeaderboard* load = LoadingBoardAt(i);
        // The result is not used; the call is there for its type check, which raises when the
        // load's board is not a Leaderboard.
        AsLeaderboard(reinterpret_cast<ScriptingObject*>(load->m_GenericLeaderboard));
        if (GcLeaderboard_Contains(load, leaderboard))
            return GcLeaderboard_Loading(load);
    }
    return false;
}

// Has no callback, so a refusal shows up in the log alone.
void GameCenterPlatform_ShowAchievementsUI(GameCenterPlatform* self)
{
    if (VerifyAuthentication(self))
        Binding::SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ShowAchievementsUI::Call();
}

void GameCenterPlatform_ShowLeaderboardUI(GameCenterPlatform* self)
{
    if (VerifyAuthentication(self))
        Binding::SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ShowLeaderboardUI::Call();
}

// A static method without an authentication check. The callback is stored first, so that
// TriggerResetAchievementCallback finds it even if the answer comes during the binding call;
// passing null clears an earlier one.
void GameCenterPlatform_ResetAllAchievements(System_MulticastDelegate* callback)
{
    GameCenterPlatform_Statics()->s_PendingResetCallback = callback;
    Binding::SocialPlatforms_GameCenter_GameCenterPlatform_ResetAllAchievements::Call();
}

// Receives the platform's answer to Authenticate. The local user is refreshed first, so that the
// script's callback already sees the new name, id and state, and this happens even when no
// callback is waiting.
void GameCenterPlatform_AuthenticateCallbackWrapper(int32_t result, ScriptingString* error)
{
    GameCenterPlatform_PopulateLocalUser();
    Statics* statics = GameCenterPlatform_Statics();
    System_MulticastDelegate* callback = statics->s_PendingAuthenticateCallback;
    if (callback == nullptr)
        return;
    // Emptied before the call: the callback may start a new Authenticate, whose callback would be
    // wiped if the slot were cleared afterwards. It also keeps a second answer from calling the
    // same callback again.
    statics->s_PendingAuthenticateCallback = nullptr;
    // Exactly 1 means success; 0, 2 or a negative result all give false.
    bool success = result == 1;
    void* arguments[] = {&success, error};
    Invoke(callback, arguments);
}

// Copies the sign-in state, name, id, underage flag and picture from the bindings into the shared
// user. It does so whatever the sign-in state is, so an answer that reports a failed sign-in
// updates the user too.
void GameCenterPlatform_PopulateLocalUser()
{
    // An answer may come before any script asked for the local user, so it is made here too.
    VuruzEngine_SocialPlatforms_LocalUser* user = EnsureLocalUser();
    LocalUser_SetAuthenticated(user,
                               Binding::SocialPlatforms_GameCenter_GameCenterPlatform_GetAuthenticated::Call() != 0);
    UserProfile_SetUserName(&user->base,
                            Binding::SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserName::Call());
    // Replacing the placeholder id is what stops GameCenterPlatform_get_localUser from calling
    // this method on each read.
    UserProfile_SetUserID(&user->base, Binding::SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserID::Call());
    LocalUser_SetUnderage(user, Binding::SocialPlatforms_GameCenter_GameCenterPlatform_GetIsUnderage::Call() != 0);
    UserProfile_SetImage(&user->base, reinterpret_cast<VuruzEngine_Texture2D*>(
                                          Binding::SocialPlatforms_GameCenter_GameCenterPlatform_GetUserImage::Call()));
}

// First step of a friends answer. For two friends the order is ClearFriends(2), SetFriends at 0
// and 1, images by the same indexes, then TriggerFriendsCallbackWrapper.
void GameCenterPlatform_ClearFriends(int32_t size)
{
    SafeClearArray(&GameCenterPlatform_Statics()->s_Friends, size);
}

void GameCenterPlatform_SetFriends(VuruzEngine_SocialPlatforms_GameCenter_GcUserProfileData data, int32_t index)
{
    GcUserProfileData_AddToArray(data, GameCenterPlatform_Statics()->s_Friends, index);
}

// Passes the address of the static slot because the shared helper takes the array by reference;
// the users array goes through the same helper.
void GameCenterPlatform_SetFriendImage(VuruzEngine_Texture2D* texture, int32_t index)
{
    GameCenterPlatform_SafeSetUserImage(&GameCenterPlatform_Statics()->s_Friends, texture, index);
}

// Last step of a friends answer. The friends array is given to the local user whatever the result
// is, and before the callback runs, so that the callback can read the new friends from the user.
void GameCenterPlatform_TriggerFriendsCallbackWrapper(System_MulticastDelegate* callback, int32_t result)
{
    Statics* statics = GameCenterPlatform_Statics();
    // s_LocalUser is read without creating it: the authentication check in LoadFriends has already
    // made it by the time an answer to that request arrives.
    if (statics->s_Friends != nullptr)
        LocalUser_SetFriends(statics->s_LocalUser, statics->s_Friends);
    InvokeWithFlag(callback, result == 1);
}

void GameCenterPlatform_ClearUsers(int32_t size)
{
    SafeClearArray(&GameCenterPlatform_Statics()->s_Users, size);
}

// The index refers to the array sized by ClearUsers, so that call must come first.
void GameCenterPlatform_SetUser(VuruzEngine_SocialPlatforms_GameCenter_GcUserProfileData data, int32_t index)
{
    GcUserProfileData_AddToArray(data, GameCenterPlatform_Statics()->s_Users, index);
}

void GameCenterPlatform_SetUserImage(VuruzEngine_Texture2D* texture, int32_t index)
{
    GameCenterPlatform_SafeSetUserImage(&GameCenterPlatform_Statics()->s_Users, texture, index);
}

// Passes the static array itself, not a copy. A later ClearUsers with the same size keeps using
// that array, so a script that holds on to it will see its entries change.
void GameCenterPlatform_TriggerUsersCallbackWrapper(System_MulticastDelegate* callback)
{
    InvokeWithArray(callback, GameCenterPlatform_Statics()->s_Users);
}

void GameCenterPlatform_ClearAchievementDescriptions(int32_t size)
{
    // A reference to the static slot, so that the assignment below replaces the array which the
    // other description methods read.
    ScriptingArray*& descriptions = GameCenterPlatform_Statics()->s_AchievementDescriptions;
    if (descriptions == nullptr || scripting_array_length32(descriptions) != size)
        descriptions = NewArray(VO2ROD_CLASS(VuruzEngine_SocialPlatforms_AchievementDescription), size);
}

// Converts the platform's struct into a managed description and stores it. The slot must lie
// inside the array made by ClearAchievementDescriptions.
void GameCenterPlatform_SetAchievementDescription(
    VuruzEngine_SocialPlatforms_GameCenter_GcAchievementDescriptionData data, int32_t index)
{
    ScriptingArray* descriptions = GameCenterPlatform_Statics()->s_AchievementDescriptions;
    if (descriptions == nullptr)
        vo2rod_collections::RaiseNullReference();
    // The elements are written through a raw pointer below, which checks nothing itself. With
    // three descriptions, indexes 0 to 2 pass and 3 raises.
    if (index < 0 || index >= scripting_array_length32(descriptions))
        RaiseCorlibException("System", "IndexOutOfRangeException", "Index was outside the bounds of the array.");
    vo2rod_collections::Elements<VuruzEngine_SocialPlatforms_AchievementDescription*>(descriptions)[index] =
        GcAchievementDescriptionData_ToAchievementDescription(data);
}

// A picture with a bad index is logged and dropped, whereas a bad index for the description itself
// raises. The description must be stored before its picture, as AchievementDescription_SetImage
// raises on an empty slot.
void GameCenterPlatform_SetAchievementDescriptionImage(VuruzEngine_Texture2D* texture, int32_t index)
{
    ScriptingArray* descriptions = GameCenterPlatform_Statics()->s_AchievementDescriptions;
    if (descriptions == nullptr)
        vo2rod_collections::RaiseNullReference();
    if (index < 0 || index >= scripting_array_length32(descriptions))
    {
        Log("Achievement description image index out of range of the loaded descriptions.");
        return;
    }
    AchievementDescription_SetImage(
        vo2rod_collections::Elements<VuruzEngine_SocialPlatforms_AchievementDescription*>(descriptions)[index],
        texture);
}

// An empty list is logged but still delivered, so the callback gets its answer; with no array at
// all the callback is not called.
void GameCenterPlatform_TriggerAchievementDescriptionCallback(System_MulticastDelegate* callback)
{
    ScriptingArray* descriptions = GameCenterPlatform_Statics()->s_AchievementDescriptions;
    if (callback == nullptr || descriptions == nullptr)
        return;
    if (scripting_array_length(descriptions) == 0)
        Log("No achievement descriptions returned.");
    InvokeWithArray(callback, descriptions);
}

// Turns the platform's achievement structs into managed Achievement objects for the script. A null
// callback returns before any conversion, while null results with a callback raise; an empty
// result is logged and delivered as an empty array.
void GameCenterPlatform_AchievementCallbackWrapper(System_MulticastDelegate* callback, ScriptingArray* results)
{
    if (callback == nullptr)
        return;
    if (results == nullptr)
        vo2rod_collections::RaiseNullReference();
    const int32_t count = scripting_array_length32(results);
    if (count == 0)
        Log("No achievements returned.");
    // A new array for each answer, unlike the friends, users and descriptions, which are gathered
    // in static arrays.
    ScriptingArray* achievements = NewArray(VO2ROD_CLASS(VuruzEngine_SocialPlatforms_Achievement), count);
    // The source holds structs side by side and the target holds references, so each element is
    // read by value and replaced by a new object at the same index.
    for (int32_t i = 0; i < count; ++i)
        vo2rod_collections::Elements<VuruzEngine_SocialPlatforms_Achievement*>(achievements)[i] =
            GcAchievementData_ToAchievement(
                vo2rod_collections::Elements<VuruzEngine_SocialPlatforms_GameCenter_GcAchievementData>(results)[i]);
    InvokeWithArray(callback, achievements);
}

void GameCenterPlatform_ScoreLoaderCallbackWrapper(System_MulticastDelegate* callback, ScriptingArray* results)
{
    // InvokeWithArray would ignore a null callback as well; testing here saves converting scores
    // that nobody receives.
    if (callback == nullptr)
        return;
    InvokeWithArray(callback, GcScoreData_ToScores(results));
}

// No state is kept for a progress report, so the answer is simply forwarded; a null callback is
// ignored.
void GameCenterPlatform_ProgressCallbackWrapper(System_MulticastDelegate* callback, bool success)
{
    InvokeWithFlag(callback, success);
}

void GameCenterPlatform_ScoreCallbackWrapper(System_MulticastDelegate* callback, bool success)
{
    InvokeWithFlag(callback, success);
}

// Finishes a LoadScores request for a board: at most one finished load is taken off the list and
// disposed, then the callback gets the result. The callback is called even when no load matches.
void GameCenterPlatform_LeaderboardCallbackWrapper(System_MulticastDelegate* callback, bool success)
{
    // The oldest load of this callback that the platform has finished; a load still running keeps
    // its board.
    ManagedList<GcLeaderboard*>* loads = GameCenterPlatform_Statics()->s_LoadingBoards;
    for (int32_t i = 0; i < loads->_size; ++i)
    {
        GcLeaderboard* load = LoadingBoardAt(i);
        // Loads are matched by callback, which several may share. If loads 0 and 1 have the same
        // callback and 0 is still running, 0 is skipped and 1 is taken.
        if (load->m_Callback != callback || GcLeaderboard_Loading(load))
            continue;
        // Shifts the later loads down by one, which does no harm as the loop ends right after. The
        // local pointer still refers to the load for the disposal below.
        List_RemoveAt(loads, i);
        GcLeaderboard_Dispose(load);
        // The load has just been disposed by hand, so its finalizer has nothing left to do.
        scripting_gc_suppress_finalize(&load->header);
        break;
    }
    // Runs after the list is updated, so a callback that calls GetLoading or starts another load
    // no longer meets the finished one.
    InvokeWithFlag(callback, success);
}

// The slot is not emptied here, unlike the one for authentication; the callback stays until the
// next ResetAllAchievements replaces it.
void GameCenterPlatform_TriggerResetAchievementCallback(bool result)
{
    InvokeWithFlag(GameCenterPlatform_Statics()->s_PendingResetCallback, result);
}

// Shared by friends and users. A missing array raises, but an index outside it is logged and the
// picture dropped, so one stray picture does not stop the rest of the answer.
void GameCenterPlatform_SafeSetUserImage(ScriptingArray** array, VuruzEngine_Texture2D* texture, int32_t index)
{
    if (*array == nullptr)
        vo2rod_collections::RaiseNullReference();
    if (index < 0 || index >= scripting_array_length32(*array))
    {
        Log("Failed to set user image: index out of range of the loaded profiles.");
        Log("The user image is dropped.");
        return;
    }
    UserProfile_SetImage(vo2rod_collections::Elements<VuruzEngine_SocialPlatforms_UserProfile*>(*array)[index],
                         texture);
}

// The delegate type that GameCenterPlatform_Authenticate creates around its adapter; the argument
// list must match the flag and text that AuthenticateCallbackWrapper passes.
VO2ROD_GENERIC_INSTANCE(System_Action_2_Boolean_String, System_MulticastDelegate, VO2ROD_CORLIB, "System", "Action`2",
                        VO2ROD_DEF(System_MulticastDelegate), kTypeAttrPublic | kTypeAttrSealed,
                        "System.Boolean,System.String", DescribeNothing)

VO2ROD_CLASS_BEGIN(GameCenterAuthenticateWithoutError, VUZ_GAME_CENTER_MODULE_IMAGE,
                   "VuruzEngine.SocialPlatforms.GameCenter", "AuthenticateWithoutError", VO2ROD_DEF(System_Object),
                   kTypeAttrSealed)
    VO2ROD_FIELD(callback, "System.Action`1<System.Boolean>", kFieldAttrPublic);
    // The two listed types leave out self; together with the name they are what the lookup in
    // GameCenterPlatform_Authenticate searches for.
    VO2ROD_METHOD("Invoke", GameCenterAuthenticateWithoutError_Invoke, "System.Void", "System.Boolean,System.String",
                  kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_SocialPlatforms_GameCenter_GameCenterPlatform, VUZ_GAME_CENTER_MODULE_IMAGE,
                   "VuruzEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    builder.Interface("VuruzEngine.SocialPlatforms.ISocialPlatform");
    const uint32_t staticField = kFieldAttrPrivate | kFieldAttrStatic;
    VO2ROD_STATIC_FIELD(Statics, s_PendingAuthenticateCallback, "System.Action`2<System.Boolean,System.String>",
                        staticField);
    VO2ROD_STATIC_FIELD(Statics, s_AchievementDescriptions, "VuruzEngine.SocialPlatforms.AchievementDescription[]",
                        staticField);
    VO2ROD_STATIC_FIELD(Statics, s_Friends, "VuruzEngine.SocialPlatforms.UserProfile[]", staticField);
    VO2ROD_STATIC_FIELD(Statics, s_Users, "VuruzEngine.SocialPlatforms.UserProfile[]", staticField);
    VO2ROD_STATIC_FIELD(Statics, s_PendingResetCallback, "System.Action`1<System.Boolean>", staticField);
    VO2ROD_STATIC_FIELD(Statics, s_LocalUser, "VuruzEngine.SocialPlatforms.LocalUser", staticField);
    VO2ROD_STATIC_FIELD(Statics, s_LoadingBoards,
                        "System.Collections.Generic.List`1<VuruzEngine.SocialPlatforms.GameCenter.GcLeaderboard>",
                        staticField);
    // Run through scripting_runtime_class_init, which GameCenterPlatform_Statics calls before it
    // hands out the static fields.
    builder.ClassConstructor(&ClassConstructor);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t pubStatic = pub | kMethodAttrStatic;
    // For the methods that bring the platform's answers back: private, so scripts cannot call them
    // as ordinary members, and static, so no platform object is needed.
    const uint32_t engine = kMethodAttrPrivate | kMethodAttrStatic;
    const char* flag = "System.Action`1<System.Boolean>";
    VO2ROD_METHOD("get_localUser", GameCenterPlatform_get_localUser, "VuruzEngine.SocialPlatforms.ILocalUser", "",
                  pub | kMethodAttrSpecialName);
    // Both overloads have the same name and first parameter; the delegate type in second place
    // tells them apart.
    VO2ROD_METHOD("Authenticate", GameCenterPlatform_Authenticate, "System.Void",
                  "VuruzEngine.SocialPlatforms.ILocalUser,System.Action`1<System.Boolean>", pub);
    VO2ROD_METHOD("Authenticate", GameCenterPlatform_AuthenticateWithError, "System.Void",
                  "VuruzEngine.SocialPlatforms.ILocalUser,System.Action`2<System.Boolean,System.String>", pub);
    VO2ROD_METHOD("LoadFriends", GameCenterPlatform_LoadFriends, "System.Void",
                  "VuruzEngine.SocialPlatforms.ILocalUser,System.Action`1<System.Boolean>", pub);
    VO2ROD_METHOD("LoadUsers", GameCenterPlatform_LoadUsers, "System.Void", "System.String[],System.MulticastDelegate",
                  pub);
    VO2ROD_METHOD("ReportProgress", GameCenterPlatform_ReportProgress, "System.Void",
                  "System.String,System.Double,System.Action`1<System.Boolean>", pub);
    VO2ROD_METHOD("LoadAchievementDescriptions", GameCenterPlatform_LoadAchievementDescriptions, "System.Void",
                  "System.MulticastDelegate", pub);
    VO2ROD_METHOD("LoadAchievements", GameCenterPlatform_LoadAchievements, "System.Void", "System.MulticastDelegate",
                  pub);
    VO2ROD_METHOD("CreateAchievement", CreateAchievement, "VuruzEngine.SocialPlatforms.IAchievement", "", pub);
    VO2ROD_METHOD("ReportScore", GameCenterPlatform_ReportScore, "System.Void",
                  "System.Int64,System.String,System.Action`1<System.Boolean>", pub);
    VO2ROD_METHOD("LoadScores", GameCenterPlatform_LoadScoresById, "System.Void",
                  "System.String,System.MulticastDelegate", pub);
    VO2ROD_METHOD("LoadScores", GameCenterPlatform_LoadScores, "System.Void",
                  "VuruzEngine.SocialPlatforms.ILeaderboard,System.Action`1<System.Boolean>", pub);
    VO2ROD_METHOD("CreateLeaderboard", CreateLeaderboard, "VuruzEngine.SocialPlatforms.ILeaderboard", "", pub);
    VO2ROD_METHOD("ShowAchievementsUI", GameCenterPlatform_ShowAchievementsUI, "System.Void", "", pub);
    VO2ROD_METHOD("ShowLeaderboardUI", GameCenterPlatform_ShowLeaderboardUI, "System.Void", "", pub);
    VO2ROD_METHOD("GetLoading", GameCenterPlatform_GetLoading, "System.Boolean",
                  "VuruzEngine.SocialPlatforms.ILeaderboard", pub);
    VO2ROD_METHOD("ResetAllAchievements", GameCenterPlatform_ResetAllAchievements, "System.Void", flag, pubStatic);
    VO2ROD_METHOD("ShowDefaultAchievementCompletionBanner", ShowDefaultAchievementCompletionBanner, "System.Void",
                  "System.Boolean", pubStatic);
    // Shares its managed name with the instance method that takes no arguments. The time scope is
    // an enum on the managed side and a plain int32_t in the native function.
    VO2ROD_METHOD("ShowLeaderboardUI", ShowLeaderboardUIFor, "System.Void",
                  "System.String,VuruzEngine.SocialPlatforms.TimeScope", pubStatic);
    VO2ROD_METHOD("AuthenticateCallbackWrapper", GameCenterPlatform_AuthenticateCallbackWrapper, "System.Void",
                  "System.Int32,System.String", engine);
    VO2ROD_METHOD("PopulateLocalUser", GameCenterPlatform_PopulateLocalUser, "System.Void", "", engine);
    VO2ROD_METHOD("ClearFriends", GameCenterPlatform_ClearFriends, "System.Void", "System.Int32", engine);
    VO2ROD_METHOD("SetFriends", GameCenterPlatform_SetFriends, "System.Void",
                  "VuruzEngine.SocialPlatforms.GameCenter.GcUserProfileData,System.Int32", engine);
    VO2ROD_METHOD("SetFriendImage", GameCenterPlatform_SetFriendImage, "System.Void",
                  "VuruzEngine.Texture2D,System.Int32", engine);
    VO2ROD_METHOD("TriggerFriendsCallbackWrapper", GameCenterPlatform_TriggerFriendsCallbackWrapper, "System.Void",
                  "System.Action`1<System.Boolean>,System.Int32", engine);
    VO2ROD_METHOD("ClearUsers", GameCenterPlatform_ClearUsers, "System.Void", "System.Int32", engine);
    VO2ROD_METHOD("SetUser", GameCenterPlatform_SetUser, "System.Void",
                  "VuruzEngine.SocialPlatforms.GameCenter.GcUserProfileData,System.Int32", engine);
    VO2ROD_METHOD("SetUserImage", GameCenterPlatform_SetUserImage, "System.Void", "VuruzEngine.Texture2D,System.Int32",
                  engine);
    VO2ROD_METHOD("TriggerUsersCallbackWrapper", GameCenterPlatform_TriggerUsersCallbackWrapper, "System.Void",
                  "System.MulticastDelegate", engine);
    VO2ROD_METHOD("ClearAchievementDescriptions", GameCenterPlatform_ClearAchievementDescriptions, "System.Void",
                  "System.Int32", engine);
    VO2ROD_METHOD("SetAchievementDescription", GameCenterPlatform_SetAchievementDescription, "System.Void",
                  "VuruzEngine.SocialPlatforms.GameCenter.GcAchievementDescriptionData,System.Int32", engine);
    VO2ROD_METHOD("SetAchievementDescriptionImage", GameCenterPlatform_SetAchievementDescriptionImage, "System.Void",
                  "VuruzEngine.Texture2D,System.Int32", engine);
    VO2ROD_METHOD("TriggerAchievementDescriptionCallback", GameCenterPlatform_TriggerAchievementDescriptionCallback,
                  "System.Void", "System.MulticastDelegate", engine);
    VO2ROD_METHOD("AchievementCallbackWrapper", GameCenterPlatform_AchievementCallbackWrapper, "System.Void",
                  "System.MulticastDelegate,VuruzEngine.SocialPlatforms.GameCenter.GcAchievementData[]", engine);
    VO2ROD_METHOD("ScoreLoaderCallbackWrapper", GameCenterPlatform_ScoreLoaderCallbackWrapper, "System.Void",
                  "System.MulticastDelegate,VuruzEngine.SocialPlatforms.GameCenter.GcScoreData[]", engine);
    VO2ROD_METHOD("ProgressCallbackWrapper", GameCenterPlatform_ProgressCallbackWrapper, "System.Void",
                  "System.Action`1<System.Boolean>,System.Boolean", engine);
    VO2ROD_METHOD("ScoreCallbackWrapper", GameCenterPlatform_ScoreCallbackWrapper, "System.Void",
                  "System.Action`1<System.Boolean>,System.Boolean", engine);
    VO2ROD_METHOD("LeaderboardCallbackWrapper", GameCenterPlatform_LeaderboardCallbackWrapper, "System.Void",
                  "System.Action`1<System.Boolean>,System.Boolean", engine);
    VO2ROD_METHOD("TriggerResetAchievementCallback", GameCenterPlatform_TriggerResetAchievementCallback, "System.Void",
                  "System.Boolean", engine);
    // The & marks a parameter passed by reference, which matches the pointer to an array pointer
    // in the native signature.
    VO2ROD_METHOD("SafeSetUserImage", GameCenterPlatform_SafeSetUserImage, "System.Void",
                  "VuruzEngine.SocialPlatforms.UserProfile[]&,VuruzEngine.Texture2D,System.Int32", engine);
VO2ROD_CLASS_END()
