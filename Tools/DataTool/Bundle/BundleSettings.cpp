/*
 * Turns named settings into calls on engine objects. Tables pair a text key with one typed setter,
 * and a lookup by table and key yields the row's position, its value kind and its integer bounds.
 * The caller keeps that position with the parsed value, and the apply step later uses it to pick
 * the same row, cast the object to the row's class and call the setter. Position is thus the link
 * between the two steps, so both must see the same row order. Bounds are handed out by the lookup
 * and are not tested again when the value is applied.
 */
#include "Tools/DataTool/Bundle/BundleSettings.h"
#include <iterator>
#include <limits>
#include <type_traits>
#include "Modules/Audio/Public/AudioClip.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/AudioSource.h"
#include "Modules/Physics2D/HingeJoint2D.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/Rigidbody.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Modules/Physics2D/Public/CapsuleCollider2D.h"
#include "Modules/Physics2D/Public/CircleCollider2D.h"
#include "Modules/Physics2D/Public/PolygonCollider2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRenderer.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace
{
// One key and the setter of its value; exactly one setter is given, and it names the kind.
template <class T> struct Row
{
    using Class = T;
    // Compared as a whole, case-sensitive string, so a key has to be spelled exactly as in the
    // table. Keys need to be unique within one table, because the search stops at the first match;
    // the same key may appear in different tables with different kinds.
    const char* key;
    // The setters are plain function pointers, which a lambda converts to as long as it captures
    // nothing. Everything a setter needs must therefore come in through its two parameters.
    void (*number)(T&, float);
    void (*integer)(T&, int32_t);
    void (*boolean)(T&, bool);
    void (*vector)(T&, const Vector2f&);
    void (*color)(T&, const ColorRGBAf&);
    // Inclusive bounds of an integer row. Rows of the other kinds leave both at 0, which there
    // means no range rather than a range of 0 to 0, so read them only when the kind is integer.
    int32_t low;
    int32_t high;
    // Placed after the bounds, so in the positional initialisers below it is the ninth value,
    // behind the two numbers. Moving a member of this struct means reordering the braces in the
    // builder functions as well.
    void (*vector3)(T&, const Vector3f&);
};

// The builders fill one setter slot and null the rest, which keeps the rule of one setter per row
// out of the tables. Callers write the class out, as in Number<AM>, because a lambda does not
// match a function pointer during template deduction; with T given, it converts implicitly.
template <class T> constexpr Row<T> Number(const char* key, void (*set)(T&, float))
{
    return {key, set, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr};
}
// The bounds come before the setter and are both allowed values: 0 and 2 admit 0, 1 and 2. The
// setter receives the number as it is, so casts in the tables rely on bounds that fit the narrower
// type.
template <class T> constexpr Row<T> Integer(const char* key, int32_t low, int32_t high, void (*set)(T&, int32_t))
{
    return {key, nullptr, set, nullptr, nullptr, nullptr, low, high, nullptr};
}
// A boolean row is fed from the setting's own boolean field, not from its integer, so a switch has
// to be declared with this builder and not as an integer from 0 to 1.
template <class T> constexpr Row<T> Flag(const char* key, void (*set)(T&, bool))
{
    return {key, nullptr, nullptr, set, nullptr, nullptr, 0, 0, nullptr};
}
// The two components arrive as the first two floats of the setting. This kind also serves pairs
// that are not directions, such as the speed ranges of the particle modules.
template <class T> constexpr Row<T> Vector(const char* key, void (*set)(T&, const Vector2f&))
{
    return {key, nullptr, nullptr, nullptr, set, nullptr, 0, 0, nullptr};
}
// Separate from the two-component builder because the kind tells the caller how many floats to
// supply: three here.
template <class T> constexpr Row<T> Vector3(const char* key, void (*set)(T&, const Vector3f&))
{
    return {key, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, set};
}
// Takes four floats, passed on in the order red, green, blue, alpha. KindOf reports colour when no
// other setter is present, so this slot is the one that is not tested by name there.
template <class T> constexpr Row<T> Color(const char* key, void (*set)(T&, const ColorRGBAf&))
{
    return {key, nullptr, nullptr, nullptr, nullptr, set, 0, 0, nullptr};
}

// Upper bound for integers whose table sets no tighter limit than the type itself.
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

using AM = AudioManager;
// The setters write the manager's members directly, without clamping or notifying anything. The
// integer bounds count in the order of the comment above the row: for the speaker mode 1 is mono,
// 2 stereo and 6 is 7.1. The voice counts start at 1, so 0 lies outside their range.
const Row<AM> kAudioManagerRows[] = {
    Number<AM>("volume", [](AM& m, float v) { m.m_Volume = v; }),
    Number<AM>("rolloffScale", [](AM& m, float v) { m.m_RolloffScale = v; }),
    Number<AM>("dopplerFactor", [](AM& m, float v) { m.m_DopplerFactor = v; }),
    // Mono, stereo, quad, surround, 5.1, 7.1, prologic.
    Integer<AM>("defaultSpeakerMode", 1, 7, [](AM& m, int32_t v) { m.m_DefaultSpeakerMode = v; }),
    // 0 takes the device's rate.
    Integer<AM>("sampleRate", 0, 96000, [](AM& m, int32_t v) { m.m_SampleRate = v; }),
    Integer<AM>("dspBufferSize", 0, 8192, [](AM& m, int32_t v) { m.m_DSPBufferSize = v; }),
    Integer<AM>("requestedDSPBufferSize", 0, 8192, [](AM& m, int32_t v) { m.m_RequestedDSPBufferSize = v; }),
    Integer<AM>("virtualVoiceCount", 1, 4095, [](AM& m, int32_t v) { m.m_VirtualVoiceCount = v; }),
    Integer<AM>("realVoiceCount", 1, 255, [](AM& m, int32_t v) { m.m_RealVoiceCount = v; }),
    Flag<AM>("disableAudio", [](AM& m, bool v) { m.m_DisableAudio = v; }),
    Flag<AM>("virtualizeEffects", [](AM& m, bool v) { m.m_VirtualizeEffects = v; }),
};

using PS = Physics2DSettings;
// Direct writes into the settings object. Both iteration counts have a lower bound of 1, so a
// request for 0 is out of range, while the float rows carry no bounds at all. Gravity takes two
// components here, unlike the key of the same name in the 3D table.
const Row<PS> kPhysics2DSettingsRows[] = {
    Vector<PS>("gravity", [](PS& s, const Vector2f& v) { s.m_Gravity = v; }),
    Integer<PS>("velocityIterations", 1, kMaxInt, [](PS& s, int32_t v) { s.m_VelocityIterations = v; }),
    Integer<PS>("positionIterations", 1, kMaxInt, [](PS& s, int32_t v) { s.m_PositionIterations = v; }),
    Number<PS>("velocityThreshold", [](PS& s, float v) { s.m_VelocityThreshold = v; }),
    Number<PS>("maxLinearCorrection", [](PS& s, float v) { s.m_MaxLinearCorrection = v; }),
    Number<PS>("maxAngularCorrection", [](PS& s, float v) { s.m_MaxAngularCorrection = v; }),
    Number<PS>("maxTranslationSpeed", [](PS& s, float v) { s.m_MaxTranslationSpeed = v; }),
    Number<PS>("maxRotationSpeed", [](PS& s, float v) { s.m_MaxRotationSpeed = v; }),
    Number<PS>("defaultContactOffset", [](PS& s, float v) { s.m_DefaultContactOffset = v; }),
    Number<PS>("baumgarteScale", [](PS& s, float v) { s.m_BaumgarteScale = v; }),
    Number<PS>("baumgarteTimeOfImpactScale", [](PS& s, float v) { s.m_BaumgarteTimeOfImpactScale = v; }),
    Number<PS>("timeToSleep", [](PS& s, float v) { s.m_TimeToSleep = v; }),
    Number<PS>("linearSleepTolerance", [](PS& s, float v) { s.m_LinearSleepTolerance = v; }),
    Number<PS>("angularSleepTolerance", [](PS& s, float v) { s.m_AngularSleepTolerance = v; }),
    Flag<PS>("queriesHitTriggers", [](PS& s, bool v) { s.m_QueriesHitTriggers = v; }),
    Flag<PS>("queriesStartInColliders", [](PS& s, bool v) { s.m_QueriesStartInColliders = v; }),
    Flag<PS>("callbacksOnDisable", [](PS& s, bool v) { s.m_CallbacksOnDisable = v; }),
    Flag<PS>("reuseCollisionCallbacks", [](PS& s, bool v) { s.m_ReuseCollisionCallbacks = v; }),
    Flag<PS>("autoSyncTransforms", [](PS& s, bool v) { s.m_AutoSyncTransforms = v; }),
    Flag<PS>("autoSimulation", [](PS& s, bool v) { s.m_AutoSimulation = v; }),
};

using PM = PhysicsManager;
// GetSettings gives access to the manager's own settings, so the assignments stay in the manager.
// Gravity has three components here; a caller must go by the kind returned for this table and not
// by the key alone.
const Row<PM> kPhysicsManagerRows[] = {
    Vector3<PM>("gravity", [](PM& m, const Vector3f& v) { m.GetSettings().m_Gravity = v; }),
    Flag<PM>("autoSimulation", [](PM& m, bool v) { m.GetSettings().m_AutoSimulation = v; }),
};

// These rows go through the body's setter methods instead of its members. For the constraints,
// freezing all rotation is 16 + 32 + 64 = 112, and adding the three position bits, 2 + 4 + 8 = 14,
// gives the upper bound of 126.
const Row<Rigidbody> kRigidbodyRows[] = {
    Number<Rigidbody>("mass", [](Rigidbody& r, float v) { r.SetMass(v); }),
    Number<Rigidbody>("drag", [](Rigidbody& r, float v) { r.SetDrag(v); }),
    Flag<Rigidbody>("useGravity", [](Rigidbody& r, bool v) { r.SetUseGravity(v); }),
    Flag<Rigidbody>("isKinematic", [](Rigidbody& r, bool v) { r.SetIsKinematic(v); }),
    // Bits: freeze position x, y, z (2, 4, 8), rotation x, y, z (16, 32, 64).
    Integer<Rigidbody>("constraints", 0, 126, [](Rigidbody& r, int32_t v) { r.SetConstraints(uint32_t(v)); }),
};

using RB = Rigidbody2D;
// Values go straight into the members. The enumerations count from 0 in the order of the comment
// above the row, so body type 2 is static. The constraint bits are 1, 2 and 4: freezing x and
// rotation is 1 + 4 = 5, and 7 freezes everything. Note that the 3D body numbers its constraint
// bits differently, so values cannot be shared between the two.
const Row<RB> kRigidbody2DRows[] = {
    // Dynamic, kinematic, static.
    Integer<RB>("bodyType", 0, 2, [](RB& r, int32_t v) { r.m_BodyType = v; }),
    Flag<RB>("simulated", [](RB& r, bool v) { r.m_Simulated = v; }),
    Flag<RB>("useAutoMass", [](RB& r, bool v) { r.m_UseAutoMass = v; }),
    Flag<RB>("useFullKinematicContacts", [](RB& r, bool v) { r.m_UseFullKinematicContacts = v; }),
    Number<RB>("mass", [](RB& r, float v) { r.m_Mass = v; }),
    Number<RB>("linearDrag", [](RB& r, float v) { r.m_LinearDrag = v; }),
    Number<RB>("angularDrag", [](RB& r, float v) { r.m_AngularDrag = v; }),
    Number<RB>("gravityScale", [](RB& r, float v) { r.m_GravityScale = v; }),
    // None, interpolate, extrapolate.
    Integer<RB>("interpolate", 0, 2, [](RB& r, int32_t v) { r.m_Interpolate = v; }),
    // Never sleep, start awake, start asleep.
    Integer<RB>("sleepingMode", 0, 2, [](RB& r, int32_t v) { r.m_SleepingMode = v; }),
    // Discrete, continuous.
    Integer<RB>("collisionDetection", 0, 1, [](RB& r, int32_t v) { r.m_CollisionDetection = v; }),
    // Bits: freeze x, freeze y, freeze rotation.
    Integer<RB>("constraints", 0, 7, [](RB& r, int32_t v) { r.m_Constraints = v; }),
};

using CO = Collider2D;
// Settings common to the collider shapes. FindBundleSetting falls back to this table when a
// shape's own table lacks the key, so these rows need not be repeated in the circle, box and
// capsule tables. A shape table that did repeat a key would take precedence over the row here.
const Row<CO> kCollider2DRows[] = {
    Vector<CO>("offset", [](CO& c, const Vector2f& v) { c.m_Offset = v; }),
    Number<CO>("density", [](CO& c, float v) { c.m_Density = v; }),
    Flag<CO>("isTrigger", [](CO& c, bool v) { c.m_IsTrigger = v; }),
};

// Holds just what is particular to circles. Asking this table for "isTrigger" finds nothing here
// and ends in the shared collider table at row 2.
const Row<CircleCollider2D> kCircleCollider2DRows[] = {
    Number<CircleCollider2D>("radius", [](CircleCollider2D& c, float v) { c.m_Radius = v; }),
};

// Size is one two-component value, so width and height are set together; one of them cannot be
// given alone.
const Row<BoxCollider2D> kBoxCollider2DRows[] = {
    Vector<BoxCollider2D>("size", [](BoxCollider2D& c, const Vector2f& v) { c.m_Size = v; }),
    Number<BoxCollider2D>("edgeRadius", [](BoxCollider2D& c, float v) { c.m_EdgeRadius = v; }),
};

using CC = CapsuleCollider2D;
// Has the same "size" key as the box, but the setter casts to a different class, so a row found
// for one shape must not be applied to the other.
const Row<CC> kCapsuleCollider2DRows[] = {
    Vector<CC>("size", [](CC& c, const Vector2f& v) { c.m_Size = v; }),
    // Vertical, horizontal.
    Integer<CC>("direction", 0, 1, [](CC& c, int32_t v) { c.m_Direction = v; }),
};

using HJ = HingeJoint2D;
// The switches and the values they govern are independent rows. Giving a motor speed does not turn
// the motor on, and giving angles does not turn the limits on; "useMotor" and "useLimits" have to
// be set as well. Motor and limit values are written field by field into their nested structs, so
// setting the lower angle leaves the upper one as it was.
const Row<HJ> kHingeJoint2DRows[] = {
    Flag<HJ>("enableCollision", [](HJ& j, bool v) { j.m_EnableCollision = v; }),
    Number<HJ>("breakForce", [](HJ& j, float v) { j.m_BreakForce = v; }),
    Number<HJ>("breakTorque", [](HJ& j, float v) { j.m_BreakTorque = v; }),
    Flag<HJ>("autoConfigureConnectedAnchor", [](HJ& j, bool v) { j.m_AutoConfigureConnectedAnchor = v; }),
    Vector<HJ>("anchor", [](HJ& j, const Vector2f& v) { j.m_Anchor = v; }),
    Vector<HJ>("connectedAnchor", [](HJ& j, const Vector2f& v) { j.m_ConnectedAnchor = v; }),
    Flag<HJ>("useMotor", [](HJ& j, bool v) { j.m_UseMotor = v; }),
    Number<HJ>("motorSpeed", [](HJ& j, float v) { j.m_Motor.m_MotorSpeed = v; }),
    Number<HJ>("maximumMotorForce", [](HJ& j, float v) { j.m_Motor.m_MaximumMotorForce = v; }),
    Flag<HJ>("useLimits", [](HJ& j, bool v) { j.m_UseLimits = v; }),
    Number<HJ>("lowerAngle", [](HJ& j, float v) { j.m_AngleLimits.m_LowerAngle = v; }),
    Number<HJ>("upperAngle", [](HJ& j, float v) { j.m_AngleLimits.m_UpperAngle = v; }),
};

using AS = AudioSource;
// Keys are the names offered to the caller and may differ from the member behind them: "panStereo"
// writes m_Pan2D. Priority includes both ends, 0 and 256. Spatial blend is the one row that goes
// through a method, since its value lives inside a curve and not in a plain float.
const Row<AS> kAudioSourceRows[] = {
    Flag<AS>("playOnAwake", [](AS& s, bool v) { s.m_PlayOnAwake = v; }),
    Flag<AS>("loop", [](AS& s, bool v) { s.m_Loop = v; }),
    Flag<AS>("mute", [](AS& s, bool v) { s.m_Mute = v; }),
    Number<AS>("volume", [](AS& s, float v) { s.m_Volume = v; }),
    Number<AS>("pitch", [](AS& s, float v) { s.m_Pitch = v; }),
    Integer<AS>("priority", 0, 256, [](AS& s, int32_t v) { s.m_Priority = v; }),
    Number<AS>("panStereo", [](AS& s, float v) { s.m_Pan2D = v; }),
    // Into the spatial-blend curve, which holds it as its one key.
    Number<AS>("spatialBlend", [](AS& s, float v) { s.SetSpatialBlend(v); }),
    Number<AS>("dopplerLevel", [](AS& s, float v) { s.m_DopplerLevel = v; }),
    Number<AS>("minDistance", [](AS& s, float v) { s.m_MinDistance = v; }),
    Number<AS>("maxDistance", [](AS& s, float v) { s.m_MaxDistance = v; }),
    // Logarithmic, linear, custom.
    Integer<AS>("rolloffMode", 0, 2, [](AS& s, int32_t v) { s.m_RolloffMode = v; }),
};

using AC = AudioClip;
// Changes how the clip's data is to be loaded, not the data itself. Load type 0 decompresses on
// load, 1 keeps the clip compressed in memory and 2 streams it.
const Row<AC> kAudioClipRows[] = {
    // Decompress on load, compressed in memory, streaming.
    Integer<AC>("loadType", 0, 2, [](AC& c, int32_t v) { c.m_LoadType = v; }),
    Flag<AC>("preloadAudioData", [](AC& c, bool v) { c.m_PreloadAudioData = v; }),
    Flag<AC>("loadInBackground", [](AC& c, bool v) { c.m_LoadInBackground = v; }),
};

// Uses the camera's setters throughout. Clear flags start at 1, so skybox is 1 and nothing is 4.
// The rendering path starts at -1 for the tier's choice, which makes vertex lit 0, forward 1 and
// deferred 3. Near and far planes are separate rows and are set one after the other, in the order
// in which the settings come.
const Row<Camera> kCameraRows[] = {
    Flag<Camera>("orthographic", [](Camera& c, bool v) { c.SetOrthographic(v); }),
    Number<Camera>("orthographicSize", [](Camera& c, float v) { c.SetOrthographicSize(v); }),
    Number<Camera>("fieldOfView", [](Camera& c, float v) { c.SetFov(v); }),
    Number<Camera>("nearClipPlane", [](Camera& c, float v) { c.SetNear(v); }),
    Number<Camera>("farClipPlane", [](Camera& c, float v) { c.SetFar(v); }),
    Number<Camera>("depth", [](Camera& c, float v) { c.SetDepth(v); }),
    // Skybox, solid colour, depth only, nothing.
    Integer<Camera>("clearFlags", 1, 4, [](Camera& c, int32_t v) { c.SetClearFlags(v); }),
    Color<Camera>("backgroundColor", [](Camera& c, const ColorRGBAf& v) { c.SetBackgroundColor(v); }),
    // The tier's, vertex lit, forward, legacy light pre-pass, deferred.
    Integer<Camera>("renderingPath", -1, 3, [](Camera& c, int32_t v) { c.SetRenderingPath(v); }),
};

// A canvas's stored values, changed one field at a time.
template <class V> void SetCanvasValue(UI::Canvas& canvas, V UI::Canvas::StoredValues::*field, V value)
{
    // The canvas hands over its values as one struct and takes them back the same way, so one
    // field is changed in a local copy and the whole is stored again. The untouched fields keep
    // what they held, which lets several settings be applied in turn without one resetting
    // another.
    UI::Canvas::StoredValues values = canvas.GetStoredValues();
    // V is deduced from both the member pointer and the value, so the two types have to match
    // exactly. That is why the rows for the sorting order and the target display cast their
    // integers first: without the cast the call would not compile.
    values.*field = value;
    canvas.SetStoredValues(values);
}

using CV = UI::Canvas;
// Each row reads and stores the complete set of values through SetCanvasValue. The shader channel
// bits are 1, 2, 4, 8 and 16, so uv1 with normal is 1 + 8 = 9 and all five give 31. The sorting
// order's bounds are those of int16_t and the display's 0 to 7 fits int8_t, so the narrowing casts
// lose nothing for values in range.
const Row<CV> kCanvasRows[] = {
    // Screen-space overlay, screen-space camera, world space.
    Integer<CV>("renderMode", 0, 2, [](CV& c, int32_t v) { SetCanvasValue(c, &CV::StoredValues::renderMode, v); }),
    Number<CV>("planeDistance", [](CV& c, float v) { SetCanvasValue(c, &CV::StoredValues::planeDistance, v); }),
    Flag<CV>("pixelPerfect", [](CV& c, bool v) { SetCanvasValue(c, &CV::StoredValues::pixelPerfect, v); }),
    Flag<CV>("receivesEvents", [](CV& c, bool v) { SetCanvasValue(c, &CV::StoredValues::receivesEvents, v); }),
    Flag<CV>("overrideSorting", [](CV& c, bool v) { SetCanvasValue(c, &CV::StoredValues::overrideSorting, v); }),
    Flag<CV>("overridePixelPerfect",
             [](CV& c, bool v) { SetCanvasValue(c, &CV::StoredValues::overridePixelPerfect, v); }),
    Number<CV>("sortingBucketNormalizedSize",
               [](CV& c, float v) { SetCanvasValue(c, &CV::StoredValues::sortingBucketNormalizedSize, v); }),
    // Bits: uv1, uv2, uv3, normal, tangent.
    Integer<CV>("additionalShaderChannels", 0, 31,
                [](CV& c, int32_t v) { SetCanvasValue(c, &CV::StoredValues::additionalShaderChannels, v); }),
    Integer<CV>("sortingOrder", -32768, 32767,
                [](CV& c, int32_t v) { SetCanvasValue(c, &CV::StoredValues::sortingOrder, static_cast<int16_t>(v)); }),
    Integer<CV>("targetDisplay", 0, 7,
                [](CV& c, int32_t v) { SetCanvasValue(c, &CV::StoredValues::targetDisplay, static_cast<int8_t>(v)); }),
};

using CR = UI::CanvasRenderer;
// A table of one row is still an array, because the lookup takes its length with std::size.
const Row<CR> kCanvasRendererRows[] = {
    Flag<CR>("cullTransparentMesh", [](CR& r, bool v) { r.SetCullTransparentMesh(v); }),
};

using CG = UI::CanvasGroup;
// Alpha is a float row and so has no bounds in the table; the number is passed to the group
// unchanged.
const Row<CG> kCanvasGroupRows[] = {
    Number<CG>("alpha", [](CG& g, float v) { g.SetStoredAlpha(v); }),
    Flag<CG>("interactable", [](CG& g, bool v) { g.SetInteractable(v); }),
    Flag<CG>("blocksRaycasts", [](CG& g, bool v) { g.SetBlocksRaycasts(v); }),
    Flag<CG>("ignoreParentGroups", [](CG& g, bool v) { g.SetIgnoreParentGroups(v); }),
};

using MR = MeshRenderer;
// Shadow casting counts from 0: 0 is off, 1 on, 2 two-sided and 3 shadows only. The lower bound of
// 0 also matters for the cast, since a negative number would turn into a very large unsigned one.
const Row<MR> kMeshRendererRows[] = {
    // Off, on, two-sided, shadows only.
    Integer<MR>("castShadows", 0, 3, [](MR& r, int32_t v) { r.SetShadowCastingMode(uint32_t(v)); }),
    Flag<MR>("receiveShadows", [](MR& r, bool v) { r.SetReceiveShadows(v); }),
};

using PSys = ParticleSystem;
// Settings of the system as a whole; those of its modules are in the tables below. Most rows write
// into the state returned by GetReadOnlyState, which is writable here despite its name, while the
// simulation speed has a setter. A seed does not switch off "autoRandomSeed", which is a row of
// its own. Seeds are read as signed integers, so they run from 0 to 2147483647 although the field
// is unsigned.
const Row<PSys> kParticleSystemRows[] = {
    Number<PSys>("lengthInSec", [](PSys& p, float v) { p.GetReadOnlyState().lengthInSec = v; }),
    Number<PSys>("simulationSpeed", [](PSys& p, float v) { p.SetSimulationSpeed(v); }),
    // None, disable, destroy, callback.
    Integer<PSys>("stopAction", 0, 3, [](PSys& p, int32_t v) { p.GetReadOnlyState().stopAction = v; }),
    // Automatic, pause and catch up, pause, always simulate.
    Integer<PSys>("cullingMode", 0, 3, [](PSys& p, int32_t v) { p.GetReadOnlyState().cullingMode = v; }),
    // Off, pause until replaced, loop until replaced.
    Integer<PSys>("ringBufferMode", 0, 2, [](PSys& p, int32_t v) { p.GetReadOnlyState().ringBufferMode = v; }),
    Vector<PSys>("ringBufferLoopRange",
                 [](PSys& p, const Vector2f& v) { p.GetReadOnlyState().ringBufferLoopRange = v; }),
    Flag<PSys>("looping", [](PSys& p, bool v) { p.GetReadOnlyState().looping = v; }),
    Flag<PSys>("prewarm", [](PSys& p, bool v) { p.GetReadOnlyState().prewarm = v; }),
    Flag<PSys>("playOnAwake", [](PSys& p, bool v) { p.GetReadOnlyState().playOnAwake = v; }),
    Flag<PSys>("useUnscaledTime", [](PSys& p, bool v) { p.GetReadOnlyState().useUnscaledTime = v; }),
    Flag<PSys>("autoRandomSeed", [](PSys& p, bool v) { p.GetReadOnlyState().autoRandomSeed = v; }),
    Flag<PSys>("useRigidbodyForVelocity", [](PSys& p, bool v) { p.GetReadOnlyState().useRigidbodyForVelocity = v; }),
    // A constant delay.
    Number<PSys>("startDelay", [](PSys& p, float v) { p.GetReadOnlyState().startDelay.Reset(kMinMaxCurveScalar, v); }),
    // Local, world, custom.
    Integer<PSys>("moveWithTransform", 0, 2, [](PSys& p, int32_t v) { p.GetReadOnlyState().moveWithTransform = v; }),
    // Hierarchy, local, shape only.
    Integer<PSys>("scalingMode", 0, 2, [](PSys& p, int32_t v) { p.GetReadOnlyState().scalingMode = v; }),
    Integer<PSys>("randomSeed", 0, kMaxInt,
                  [](PSys& p, int32_t v) { p.GetReadOnlyState().randomSeed = static_cast<uint32_t>(v); }),
};

// A row type of its own: tables of one element type would be folded into one by the compiler, which
// then warns that the shorter one is read past its end.
struct ShapeRow : Row<PSys>
{
};
// The extra pair of braces in each row initialises the Row base inside ShapeRow. Radius and arc
// are structs in the module, and just their value member is written, so their other members stay
// as they are. The largest type is the count less one, so the range follows the constant when
// shapes are added.
const ShapeRow kShapeModuleRows[] = {
    {Flag<PSys>("enabled", [](PSys& p, bool v) { p.GetModules().shape.SetEnabled(v); })},
    {Integer<PSys>("type", 0, kShapeTypeCount - 1, [](PSys& p, int32_t v) { p.GetModules().shape.type = v; })},
    {Number<PSys>("angle", [](PSys& p, float v) { p.GetModules().shape.angle = v; })},
    {Number<PSys>("length", [](PSys& p, float v) { p.GetModules().shape.length = v; })},
    {Number<PSys>("radius", [](PSys& p, float v) { p.GetModules().shape.radius.value = v; })},
    {Number<PSys>("radiusThickness", [](PSys& p, float v) { p.GetModules().shape.radiusThickness = v; })},
    {Number<PSys>("arc", [](PSys& p, float v) { p.GetModules().shape.arc.value = v; })},
    {Number<PSys>("donutRadius", [](PSys& p, float v) { p.GetModules().shape.donutRadius = v; })},
    {Number<PSys>("randomDirectionAmount", [](PSys& p, float v) { p.GetModules().shape.randomDirectionAmount = v; })},
    {Number<PSys>("sphericalDirectionAmount",
                  [](PSys& p, float v) { p.GetModules().shape.sphericalDirectionAmount = v; })},
    {Number<PSys>("randomPositionAmount", [](PSys& p, float v) { p.GetModules().shape.randomPositionAmount = v; })},
    {Flag<PSys>("alignToDirection", [](PSys& p, bool v) { p.GetModules().shape.alignToDirection = v; })},
};

// A constant curve of a module setting.
void SetConstant(MinMaxCurve& curve, float value)
{
    // Sets mode and number in one call, so the curve reads as a constant whatever mode it had
    // before. A constant applied after a stored curve replaces that curve, and of two constants
    // for the same curve the later one stays.
    curve.Reset(kMinMaxCurveScalar, value);
}

// Adds no members; it just makes the element type distinct, for the reason given at ShapeRow, and
// a new module table should bring a type of its own too. The influence mask is cast bit for bit: 5
// sets bits 0 and 2, -1 becomes 0xFFFFFFFF, and the lowest integer, -2147483648, sets bit 31
// alone. That is why its range covers the whole signed type.
struct ExternalForcesRow : Row<PSys>
{
};
// The mask as a signed number: -1 takes every layer.
const ExternalForcesRow kExternalForcesModuleRows[] = {
    {Flag<PSys>("enabled", [](PSys& p, bool v) { p.GetModules().externalForces.SetEnabled(v); })},
    {Number<PSys>("multiplier", [](PSys& p, float v) { p.GetModules().externalForces.multiplier = v; })},
    // By layer mask, by list, by both.
    {Integer<PSys>("influenceFilter", 0, 2, [](PSys& p, int32_t v) { p.GetModules().externalForces.influenceFilter = v; })},
    {Integer<PSys>("influenceMask", std::numeric_limits<int32_t>::min(), kMaxInt,
                   [](PSys& p, int32_t v) { p.GetModules().externalForces.influenceMask = static_cast<uint32_t>(v); })},
};

struct ClampVelocityRow : Row<PSys>
{
};
// The switch is spelled "separateAxis" here, while the size, rotation and noise tables use
// "separateAxes"; since keys must match exactly, the other spelling is not found. Setting x, y or
// z does not turn the switch on. Drag and the speed limits are curves set to a constant, whereas
// "dampen" is a plain float.
const ClampVelocityRow kClampVelocityModuleRows[] = {
    {Flag<PSys>("enabled", [](PSys& p, bool v) { p.GetModules().clampVelocity.SetEnabled(v); })},
    {Number<PSys>("x", [](PSys& p, float v) { SetConstant(p.GetModules().clampVelocity.x, v); })},
    {Number<PSys>("y", [](PSys& p, float v) { SetConstant(p.GetModules().clampVelocity.y, v); })},
    {Number<PSys>("z", [](PSys& p, float v) { SetConstant(p.GetModules().clampVelocity.z, v); })},
    {Number<PSys>("magnitude", [](PSys& p, float v) { SetConstant(p.GetModules().clampVelocity.magnitude, v); })},
    {Number<PSys>("drag", [](PSys& p, float v) { SetConstant(p.GetModules().clampVelocity.drag, v); })},
    {Flag<PSys>("separateAxis", [](PSys& p, bool v) { p.GetModules().clampVelocity.separateAxis = v; })},
    {Flag<PSys>("inWorldSpace", [](PSys& p, bool v) { p.GetModules().clampVelocity.inWorldSpace = v; })},
    {Flag<PSys>("multiplyDragByParticleSize",
                [](PSys& p, bool v) { p.GetModules().clampVelocity.multiplyDragByParticleSize = v; })},
    {Flag<PSys>("multiplyDragByParticleVelocity",
                [](PSys& p, bool v) { p.GetModules().clampVelocity.multiplyDragByParticleVelocity = v; })},
    {Number<PSys>("dampen", [](PSys& p, float v) { p.GetModules().clampVelocity.dampen = v; })},
};

// The size curves take constants here; the stored records keep whole curves.
struct SizeRow : Row<PSys>
{
};
// The three curves are named "curve", "y" and "z"; there is no "x" key. Setting y or z leaves
// "separateAxes" as it was, so that flag has to be given on its own.
const SizeRow kSizeModuleRows[] = {
    {Flag<PSys>("enabled", [](PSys& p, bool v) { p.GetModules().size.SetEnabled(v); })},
    {Number<PSys>("curve", [](PSys& p, float v) { SetConstant(p.GetModules().size.curve, v); })},
    {Number<PSys>("y", [](PSys& p, float v) { SetConstant(p.GetModules().size.y, v); })},
    {Number<PSys>("z", [](PSys& p, float v) { SetConstant(p.GetModules().size.z, v); })},
    {Flag<PSys>("separateAxes", [](PSys& p, bool v) { p.GetModules().size.separateAxes = v; })},
};

struct SizeBySpeedRow : Row<PSys>
{
};
// Same keys as the size table plus a speed range. The range's two numbers are stored as given,
// first into x and second into y, with no check of their order.
const SizeBySpeedRow kSizeBySpeedModuleRows[] = {
    {Flag<PSys>("enabled", [](PSys& p, bool v) { p.GetModules().sizeBySpeed.SetEnabled(v); })},
    {Number<PSys>("curve", [](PSys& p, float v) { SetConstant(p.GetModules().sizeBySpeed.curve, v); })},
    {Number<PSys>("y", [](PSys& p, float v) { SetConstant(p.GetModules().sizeBySpeed.y, v); })},
    {Number<PSys>("z", [](PSys& p, float v) { SetConstant(p.GetModules().sizeBySpeed.z, v); })},
    {Vector<PSys>("range", [](PSys& p, const Vector2f& v) { p.GetModules().sizeBySpeed.range = v; })},
    {Flag<PSys>("separateAxes", [](PSys& p, bool v) { p.GetModules().sizeBySpeed.separateAxes = v; })},
};

struct ForceRow : Row<PSys>
{
};
// The three components are separate constant curves, so setting one leaves the others untouched.
// The two flags are plain members and independent of them.
const ForceRow kForceModuleRows[] = {
    {Flag<PSys>("enabled", [](PSys& p, bool v) { p.GetModules().force.SetEnabled(v); })},
    {Number<PSys>("x", [](PSys& p, float v) { SetConstant(p.GetModules().force.x, v); })},
    {Number<PSys>("y", [](PSys& p, float v) { SetConstant(p.GetModules().force.y, v); })},
    {Number<PSys>("z", [](PSys& p, float v) { SetConstant(p.GetModules().force.z, v); })},
    {Flag<PSys>("inWorldSpace", [](PSys& p, bool v) { p.GetModules().force.inWorldSpace = v; })},
    {Flag<PSys>("randomizePerFrame", [](PSys& p, bool v) { p.GetModules().force.randomizePerFrame = v; })},
};

// Spins in radians per second.
struct RotationRow : Row<PSys>
{
};
// No conversion takes place, so an angle in degrees has to be converted before it gets here: 90
// degrees per second is about 1.5708. The curves are named "x", "y" and "curve", and "z" is not a
// key of this table.
const RotationRow kRotationModuleRows[] = {
    {Flag<PSys>("enabled", [](PSys& p, bool v) { p.GetModules().rotation.SetEnabled(v); })},
    {Number<PSys>("x", [](PSys& p, float v) { SetConstant(p.GetModules().rotation.x, v); })},
    {Number<PSys>("y", [](PSys& p, float v) { SetConstant(p.GetModules().rotation.y, v); })},
    {Number<PSys>("curve", [](PSys& p, float v) { SetConstant(p.GetModules().rotation.curve, v); })},
    {Flag<PSys>("separateAxes", [](PSys& p, bool v) { p.GetModules().rotation.separateAxes = v; })},
};

struct RotationBySpeedRow : Row<PSys>
{
};
// Follows the naming of the rotation table, with "curve" in place of a "z" key, and adds the range
// as one two-component value.
const RotationBySpeedRow kRotationBySpeedModuleRows[] = {
    {Flag<PSys>("enabled", [](PSys& p, bool v) { p.GetModules().rotationBySpeed.SetEnabled(v); })},
    {Number<PSys>("x", [](PSys& p, float v) { SetConstant(p.GetModules().rotationBySpeed.x, v); })},
    {Number<PSys>("y", [](PSys& p, float v) { SetConstant(p.GetModules().rotationBySpeed.y, v); })},
    {Number<PSys>("curve", [](PSys& p, float v) { SetConstant(p.GetModules().rotationBySpeed.curve, v); })},
    {Flag<PSys>("separateAxes", [](PSys& p, bool v) { p.GetModules().rotationBySpeed.separateAxes = v; })},
    {Vector<PSys>("range", [](PSys& p, const Vector2f& v) { p.GetModules().rotationBySpeed.range = v; })},
};

// This module's table has no "enabled" row, unlike the other module tables, so a lookup of that
// key fails here. "randomizeRotationDirection" is a float and not a switch. The curve rows call
// Reset themselves, with the same effect as SetConstant.
struct InitialRow : Row<PSys>
{
};
// Curves are set as constants.
const InitialRow kInitialModuleRows[] = {
    {Number<PSys>("startLifetime",
                  [](PSys& p, float v) { p.GetModules().initial.startLifetime.Reset(kMinMaxCurveScalar, v); })},
    {Number<PSys>("startSpeed", [](PSys& p, float v) { p.GetModules().initial.startSpeed.Reset(kMinMaxCurveScalar, v); })},
    {Number<PSys>("startSize", [](PSys& p, float v) { p.GetModules().initial.startSize.Reset(kMinMaxCurveScalar, v); })},
    {Number<PSys>("startRotation",
                  [](PSys& p, float v) { p.GetModules().initial.startRotation.Reset(kMinMaxCurveScalar, v); })},
    {Number<PSys>("gravityModifier",
                  [](PSys& p, float v) { p.GetModules().initial.gravityModifier.Reset(kMinMaxCurveScalar, v); })},
    {Number<PSys>("randomizeRotationDirection",
                  [](PSys& p, float v) { p.GetModules().initial.randomizeRotationDirection = v; })},
    {Integer<PSys>("maxNumParticles", 0, kMaxInt, [](PSys& p, int32_t v) { p.GetModules().initial.maxNumParticles = v; })},
    {Flag<PSys>("size3D", [](PSys& p, bool v) { p.GetModules().initial.size3D = v; })},
    {Flag<PSys>("rotation3D", [](PSys& p, bool v) { p.GetModules().initial.rotation3D = v; })},
};

struct EmissionRow : Row<PSys>
{
};
// The rates live one level deeper than in the other modules, in m_Data, while the enabled state is
// set on the module itself. Both rates are independent curves, so a system can have a rate over
// time and one over distance at once.
const EmissionRow kEmissionModuleRows[] = {
    {Flag<PSys>("enabled", [](PSys& p, bool v) { p.GetModules().emission.SetEnabled(v); })},
    {Number<PSys>("rateOverTime",
                  [](PSys& p, float v) { p.GetModules().emission.m_Data.rateOverTime.Reset(kMinMaxCurveScalar, v); })},
    {Number<PSys>("rateOverDistance", [](PSys& p, float v) {
         p.GetModules().emission.m_Data.rateOverDistance.Reset(kMinMaxCurveScalar, v);
     })},
};

// The colour is one row of four floats, so a channel cannot be set alone. As with the curves, it
// takes the place of the gradient the module held before.
struct ColorRow : Row<PSys>
{
};
// A constant colour; the stored records keep whole gradients.
const ColorRow kColorModuleRows[] = {
    {Flag<PSys>("enabled", [](PSys& p, bool v) { p.GetModules().color.SetEnabled(v); })},
    {Color<PSys>("gradient", [](PSys& p, const ColorRGBAf& v) {
         // Taken by reference so that the changes land in the module; a copy would be altered and
         // then dropped.
         MinMaxGradient& gradient = p.GetModules().color.gradient;
         // The mode is reset before the colour is written. With the order turned round, the reset
         // would run on top of the new colour and could overwrite it.
         gradient.Reset(kMinMaxGradientColor);
         gradient.maxColor = v;
     })},
};

// The module has two slots, and the digits in a key are the array indices: "vector1_2" writes
// vector[1][2], the third curve of the second slot. A slot's mode, component count, colour and
// curves are separate rows, so setting "vector0_3" does not raise the first slot's count to 4, and
// setting a colour does not change its mode.
struct CustomDataRow : Row<PSys>
{
};
// The curves take constants and the colours are constant; the stored records keep whole curves and gradients.
const CustomDataRow kCustomDataModuleRows[] = {
    {Flag<PSys>("enabled", [](PSys& p, bool v) { p.GetModules().customData.SetEnabled(v); })},
    {Integer<PSys>("mode0", 0, 2, [](PSys& p, int32_t v) { p.GetModules().customData.mode[0] = v; })},
    {Integer<PSys>("vectorComponentCount0", 1, 4,
                   [](PSys& p, int32_t v) { p.GetModules().customData.vectorComponentCount[0] = v; })},
    {Color<PSys>("color0", [](PSys& p, const ColorRGBAf& v) {
         // Index 0 has to agree with the digit in the key "color0"; the rows of the two slots are
         // otherwise alike.
         MinMaxGradient& gradient = p.GetModules().customData.color[0];
         // Puts the gradient into constant colour mode first, so that the colour assigned next is
         // what remains.
         gradient.Reset(kMinMaxGradientColor);
         gradient.maxColor = v;
     })},
    {Number<PSys>("vector0_0", [](PSys& p, float v) { SetConstant(p.GetModules().customData.vector[0][0], v); })},
    {Number<PSys>("vector0_1", [](PSys& p, float v) { SetConstant(p.GetModules().customData.vector[0][1], v); })},
    {Number<PSys>("vector0_2", [](PSys& p, float v) { SetConstant(p.GetModules().customData.vector[0][2], v); })},
    {Number<PSys>("vector0_3", [](PSys& p, float v) { SetConstant(p.GetModules().customData.vector[0][3], v); })},
    {Integer<PSys>("mode1", 0, 2, [](PSys& p, int32_t v) { p.GetModules().customData.mode[1] = v; })},
    {Integer<PSys>("vectorComponentCount1", 1, 4,
                   [](PSys& p, int32_t v) { p.GetModules().customData.vectorComponentCount[1] = v; })},
    {Color<PSys>("color1", [](PSys& p, const ColorRGBAf& v) {
         // The second slot's gradient, handled like the first; changing how one is written means
         // changing the other too.
         MinMaxGradient& gradient = p.GetModules().customData.color[1];
         gradient.Reset(kMinMaxGradientColor);
         gradient.maxColor = v;
     })},
    {Number<PSys>("vector1_0", [](PSys& p, float v) { SetConstant(p.GetModules().customData.vector[1][0], v); })},
    {Number<PSys>("vector1_1", [](PSys& p, float v) { SetConstant(p.GetModules().customData.vector[1][1], v); })},
    {Number<PSys>("vector1_2", [](PSys& p, float v) { SetConstant(p.GetModules().customData.vector[1][2], v); })},
    {Number<PSys>("vector1_3", [](PSys& p, float v) { SetConstant(p.GetModules().customData.vector[1][3], v); })},
};

// Tiles have a lower bound of 1, so a sheet cannot be given with no columns or rows: 4 by 2 tiles
// make eight cells. The channel mask may be -1, which has all bits set, but no lower negative
// number. "fps", "frameOverTime" and "speedRange" are stored side by side, and setting one of them
// does not change "timeMode".
struct UVRow : Row<PSys>
{
};
// The frame curves as constants; the sprites come by scene name beside the rows.
const UVRow kUVModuleRows[] = {
    {Flag<PSys>("enabled", [](PSys& p, bool v) { p.GetModules().uv.SetEnabled(v); })},
    // Grid, sprites.
    {Integer<PSys>("mode", 0, 1, [](PSys& p, int32_t v) { p.GetModules().uv.mode = v; })},
    // Lifetime, speed, frames per second.
    {Integer<PSys>("timeMode", 0, 2, [](PSys& p, int32_t v) { p.GetModules().uv.timeMode = v; })},
    {Number<PSys>("fps", [](PSys& p, float v) { p.GetModules().uv.fps = v; })},
    {Number<PSys>("frameOverTime", [](PSys& p, float v) { p.GetModules().uv.frameOverTime.Reset(kMinMaxCurveScalar, v); })},
    {Number<PSys>("startFrame", [](PSys& p, float v) { p.GetModules().uv.startFrame.Reset(kMinMaxCurveScalar, v); })},
    {Vector<PSys>("speedRange", [](PSys& p, const Vector2f& v) { p.GetModules().uv.speedRange = v; })},
    {Integer<PSys>("tilesX", 1, kMaxInt, [](PSys& p, int32_t v) { p.GetModules().uv.tilesX = v; })},
    {Integer<PSys>("tilesY", 1, kMaxInt, [](PSys& p, int32_t v) { p.GetModules().uv.tilesY = v; })},
    // Whole sheet, single row.
    {Integer<PSys>("animationType", 0, 1, [](PSys& p, int32_t v) { p.GetModules().uv.animationType = v; })},
    {Integer<PSys>("rowIndex", 0, kMaxInt, [](PSys& p, int32_t v) { p.GetModules().uv.rowIndex = v; })},
    {Number<PSys>("cycles", [](PSys& p, float v) { p.GetModules().uv.cycles = v; })},
    {Integer<PSys>("uvChannelMask", -1, kMaxInt, [](PSys& p, int32_t v) { p.GetModules().uv.uvChannelMask = v; })},
    {Flag<PSys>("randomRow", [](PSys& p, bool v) { p.GetModules().uv.randomRow = v; })},
};

struct InheritVelocityRow : Row<PSys>
{
};
// The keys "m_Mode" and "m_Curve" carry the prefix as part of their name, so "mode" or "curve" is
// not found in this table.
const InheritVelocityRow kInheritVelocityModuleRows[] = {
    {Flag<PSys>("enabled", [](PSys& p, bool v) { p.GetModules().inheritVelocity.SetEnabled(v); })},
    // Initial, current.
    {Integer<PSys>("m_Mode", 0, 1, [](PSys& p, int32_t v) { p.GetModules().inheritVelocity.m_Mode = v; })},
    {Number<PSys>("m_Curve", [](PSys& p, float v) { SetConstant(p.GetModules().inheritVelocity.m_Curve, v); })},
};

// Differs from the colour table above in its "range" row, which holds the two speeds as one value
// and is set apart from the gradient.
struct ColorBySpeedRow : Row<PSys>
{
};
// A constant colour; the stored records keep whole gradients.
const ColorBySpeedRow kColorBySpeedModuleRows[] = {
    {Flag<PSys>("enabled", [](PSys& p, bool v) { p.GetModules().colorBySpeed.SetEnabled(v); })},
    {Color<PSys>("gradient", [](PSys& p, const ColorRGBAf& v) {
         // A reference into this module; the colour module has a gradient of its own that stays
         // untouched.
         MinMaxGradient& gradient = p.GetModules().colorBySpeed.gradient;
         gradient.Reset(kMinMaxGradientColor);
         gradient.maxColor = v;
     })},
    {Vector<PSys>("range", [](PSys& p, const Vector2f& v) { p.GetModules().colorBySpeed.range = v; })},
};

// Two sorts of number are mixed here. Strengths, scroll speed and the three amounts are curves and
// become constants, while the frequency and the octave multiplier and scale are plain floats.
// Octaves run from 1 to 4, and quality counts up with the dimensions, so 0 is one and 2 is three.
// "strength" stands beside "strengthY" and "strengthZ"; there is no "strengthX" key.
struct NoiseRow : Row<PSys>
{
};
// The curves take constants; the remap curves keep their default line.
const NoiseRow kNoiseModuleRows[] = {
    {Flag<PSys>("enabled", [](PSys& p, bool v) { p.GetModules().noise.SetEnabled(v); })},
    {Number<PSys>("strength", [](PSys& p, float v) { SetConstant(p.GetModules().noise.strength, v); })},
    {Number<PSys>("strengthY", [](PSys& p, float v) { SetConstant(p.GetModules().noise.strengthY, v); })},
    {Number<PSys>("strengthZ", [](PSys& p, float v) { SetConstant(p.GetModules().noise.strengthZ, v); })},
    {Flag<PSys>("separateAxes", [](PSys& p, bool v) { p.GetModules().noise.separateAxes = v; })},
    {Number<PSys>("frequency", [](PSys& p, float v) { p.GetModules().noise.frequency = v; })},
    {Flag<PSys>("damping", [](PSys& p, bool v) { p.GetModules().noise.damping = v; })},
    {Integer<PSys>("octaves", 1, 4, [](PSys& p, int32_t v) { p.GetModules().noise.octaves = v; })},
    {Number<PSys>("octaveMultiplier", [](PSys& p, float v) { p.GetModules().noise.octaveMultiplier = v; })},
    {Number<PSys>("octaveScale", [](PSys& p, float v) { p.GetModules().noise.octaveScale = v; })},
    // One, two, three dimensions.
    {Integer<PSys>("quality", 0, 2, [](PSys& p, int32_t v) { p.GetModules().noise.quality = v; })},
    {Number<PSys>("scrollSpeed", [](PSys& p, float v) { SetConstant(p.GetModules().noise.scrollSpeed, v); })},
    {Flag<PSys>("remapEnabled", [](PSys& p, bool v) { p.GetModules().noise.remapEnabled = v; })},
    {Number<PSys>("positionAmount", [](PSys& p, float v) { SetConstant(p.GetModules().noise.positionAmount, v); })},
    {Number<PSys>("rotationAmount", [](PSys& p, float v) { SetConstant(p.GetModules().noise.rotationAmount, v); })},
    {Number<PSys>("sizeAmount", [](PSys& p, float v) { SetConstant(p.GetModules().noise.sizeAmount, v); })},
};

// Velocities in units and radians per second, all as constants.
struct VelocityRow : Row<PSys>
{
};
// The numbers are passed on without conversion, so one full turn per second of orbital speed is
// given as about 6.2832 and not as 360. Every float here is a curve and goes through SetConstant,
// the speed modifier included, so a setting replaces a curve stored earlier.
const VelocityRow kVelocityModuleRows[] = {
    {Flag<PSys>("enabled", [](PSys& p, bool v) { p.GetModules().velocity.SetEnabled(v); })},
    {Number<PSys>("x", [](PSys& p, float v) { SetConstant(p.GetModules().velocity.x, v); })},
    {Number<PSys>("y", [](PSys& p, float v) { SetConstant(p.GetModules().velocity.y, v); })},
    {Number<PSys>("z", [](PSys& p, float v) { SetConstant(p.GetModules().velocity.z, v); })},
    {Number<PSys>("orbitalX", [](PSys& p, float v) { SetConstant(p.GetModules().velocity.orbitalX, v); })},
    {Number<PSys>("orbitalY", [](PSys& p, float v) { SetConstant(p.GetModules().velocity.orbitalY, v); })},
    {Number<PSys>("orbitalZ", [](PSys& p, float v) { SetConstant(p.GetModules().velocity.orbitalZ, v); })},
    {Number<PSys>("orbitalOffsetX", [](PSys& p, float v) { SetConstant(p.GetModules().velocity.orbitalOffsetX, v); })},
    {Number<PSys>("orbitalOffsetY", [](PSys& p, float v) { SetConstant(p.GetModules().velocity.orbitalOffsetY, v); })},
    {Number<PSys>("orbitalOffsetZ", [](PSys& p, float v) { SetConstant(p.GetModules().velocity.orbitalOffsetZ, v); })},
    {Number<PSys>("radial", [](PSys& p, float v) { SetConstant(p.GetModules().velocity.radial, v); })},
    {Number<PSys>("speedModifier", [](PSys& p, float v) { SetConstant(p.GetModules().velocity.speedModifier, v); })},
    {Flag<PSys>("inWorldSpace", [](PSys& p, bool v) { p.GetModules().velocity.inWorldSpace = v; })},
};

// The four events share one numbering, 0 ignore, 1 kill, 2 callback, and are set independently:
// "outside" at 1 with the others at 0 kills just the particles outside. The numbering applies to
// those rows alone; the radius scale is a plain float.
struct TriggerRow : Row<PSys>
{
};
// Ignore, kill, callback; the collision shapes come by game-object name beside the rows.
const TriggerRow kTriggerModuleRows[] = {
    {Flag<PSys>("enabled", [](PSys& p, bool v) { p.GetModules().trigger.SetEnabled(v); })},
    {Integer<PSys>("inside", 0, 2, [](PSys& p, int32_t v) { p.GetModules().trigger.inside = v; })},
    {Integer<PSys>("outside", 0, 2, [](PSys& p, int32_t v) { p.GetModules().trigger.outside = v; })},
    {Integer<PSys>("enter", 0, 2, [](PSys& p, int32_t v) { p.GetModules().trigger.enter = v; })},
    {Integer<PSys>("exit", 0, 2, [](PSys& p, int32_t v) { p.GetModules().trigger.exit = v; })},
    {Number<PSys>("radiusScale", [](PSys& p, float v) { p.GetModules().trigger.radiusScale = v; })},
};

// Lifetime and width are curves and become constants, whereas the ratio, the vertex distance and
// the shadow bias are plain floats. The two colours are separate gradients, one over the lifetime
// and one along the trail, and setting one does not affect the other. At least one ribbon is
// required by the bounds, even though the count is a row apart from the mode.
struct TrailRow : Row<PSys>
{
};
// The curves take constants, the gradients constant colours.
const TrailRow kTrailModuleRows[] = {
    {Flag<PSys>("enabled", [](PSys& p, bool v) { p.GetModules().trail.SetEnabled(v); })},
    // Per particle, ribbon.
    {Integer<PSys>("mode", 0, 1, [](PSys& p, int32_t v) { p.GetModules().trail.mode = v; })},
    {Number<PSys>("ratio", [](PSys& p, float v) { p.GetModules().trail.ratio = v; })},
    {Number<PSys>("lifetime", [](PSys& p, float v) { SetConstant(p.GetModules().trail.lifetime, v); })},
    {Number<PSys>("minVertexDistance", [](PSys& p, float v) { p.GetModules().trail.minVertexDistance = v; })},
    {Integer<PSys>("textureMode", 0, 3, [](PSys& p, int32_t v) { p.GetModules().trail.textureMode = v; })},
    {Integer<PSys>("ribbonCount", 1, kMaxInt, [](PSys& p, int32_t v) { p.GetModules().trail.ribbonCount = v; })},
    {Number<PSys>("shadowBias", [](PSys& p, float v) { p.GetModules().trail.shadowBias = v; })},
    {Flag<PSys>("worldSpace", [](PSys& p, bool v) { p.GetModules().trail.worldSpace = v; })},
    {Flag<PSys>("dieWithParticles", [](PSys& p, bool v) { p.GetModules().trail.dieWithParticles = v; })},
    {Flag<PSys>("sizeAffectsWidth", [](PSys& p, bool v) { p.GetModules().trail.sizeAffectsWidth = v; })},
    {Flag<PSys>("sizeAffectsLifetime", [](PSys& p, bool v) { p.GetModules().trail.sizeAffectsLifetime = v; })},
    {Flag<PSys>("inheritParticleColor", [](PSys& p, bool v) { p.GetModules().trail.inheritParticleColor = v; })},
    {Flag<PSys>("generateLightingData", [](PSys& p, bool v) { p.GetModules().trail.generateLightingData = v; })},
    {Flag<PSys>("splitSubEmitterRibbons", [](PSys& p, bool v) { p.GetModules().trail.splitSubEmitterRibbons = v; })},
    {Flag<PSys>("attachRibbonsToTransform",
                [](PSys& p, bool v) { p.GetModules().trail.attachRibbonsToTransform = v; })},
    {Color<PSys>("colorOverLifetime", [](PSys& p, const ColorRGBAf& v) {
         MinMaxGradient& gradient = p.GetModules().trail.colorOverLifetime;
         // Constant colour mode first, then the colour, as in the other gradient rows.
         gradient.Reset(kMinMaxGradientColor);
         gradient.maxColor = v;
     })},
    {Number<PSys>("widthOverTrail", [](PSys& p, float v) { SetConstant(p.GetModules().trail.widthOverTrail, v); })},
    {Color<PSys>("colorOverTrail", [](PSys& p, const ColorRGBAf& v) {
         // The gradient along the trail, distinct from the one over the lifetime; the two setters
         // differ just in this line.
         MinMaxGradient& gradient = p.GetModules().trail.colorOverTrail;
         gradient.Reset(kMinMaxGradientColor);
         gradient.maxColor = v;
     })},
};

// "color", "range" and "intensity" are switches in this table, and the numbers are in "rangeCurve"
// and "intensityCurve". The speed modules use "range" for a pair of floats, so the kind depends on
// the table as well as on the key.
struct LightsRow : Row<PSys>
{
};
// The template light comes by game-object name beside the rows.
const LightsRow kLightsModuleRows[] = {
    {Flag<PSys>("enabled", [](PSys& p, bool v) { p.GetModules().lights.SetEnabled(v); })},
    {Number<PSys>("ratio", [](PSys& p, float v) { p.GetModules().lights.ratio = v; })},
    {Flag<PSys>("randomDistribution", [](PSys& p, bool v) { p.GetModules().lights.randomDistribution = v; })},
    {Flag<PSys>("color", [](PSys& p, bool v) { p.GetModules().lights.color = v; })},
    {Flag<PSys>("range", [](PSys& p, bool v) { p.GetModules().lights.range = v; })},
    {Flag<PSys>("intensity", [](PSys& p, bool v) { p.GetModules().lights.intensity = v; })},
    {Number<PSys>("rangeCurve", [](PSys& p, float v) { SetConstant(p.GetModules().lights.rangeCurve, v); })},
    {Number<PSys>("intensityCurve", [](PSys& p, float v) { SetConstant(p.GetModules().lights.intensityCurve, v); })},
    {Integer<PSys>("maxLights", 0, kMaxInt, [](PSys& p, int32_t v) { p.GetModules().lights.maxLights = v; })},
};

// The list itself comes from "subEmitters", each entry naming its system's game object.
struct SubRow : Row<PSys>
{
};
// Switches the module and nothing more, so enabling it here does not by itself add a sub-emitter.
const SubRow kSubModuleRows[] = {
    {Flag<PSys>("enabled", [](PSys& p, bool v) { p.GetModules().sub.SetEnabled(v); })},
};

// The curves take constants; the planes come from "planes", transforms by game object name.
struct CollisionRow : Row<PSys>
{
};
// Some keys carry the "m_" prefix and have to be given with it; those three are curves and become
// constants, while the other floats are plain members. Quality counts downwards, with 0 as high
// and 2 as low. The layer mask is cast bit for bit, so -1 becomes 0xFFFFFFFF and 5 sets bits 0 and
// 2.
const CollisionRow kCollisionModuleRows[] = {
    {Flag<PSys>("enabled", [](PSys& p, bool v) { p.GetModules().collision.SetEnabled(v); })},
    // Planes, world.
    {Integer<PSys>("type", 0, 1, [](PSys& p, int32_t v) { p.GetModules().collision.type = v; })},
    // 3D, 2D.
    {Integer<PSys>("collisionMode", 0, 1, [](PSys& p, int32_t v) { p.GetModules().collision.collisionMode = v; })},
    {Number<PSys>("colliderForce", [](PSys& p, float v) { p.GetModules().collision.colliderForce = v; })},
    {Flag<PSys>("multiplyColliderForceByCollisionAngle", [](PSys& p, bool v) { p.GetModules().collision.multiplyColliderForceByCollisionAngle = v; })},
    {Flag<PSys>("multiplyColliderForceByParticleSpeed", [](PSys& p, bool v) { p.GetModules().collision.multiplyColliderForceByParticleSpeed = v; })},
    {Flag<PSys>("multiplyColliderForceByParticleSize", [](PSys& p, bool v) { p.GetModules().collision.multiplyColliderForceByParticleSize = v; })},
    {Number<PSys>("m_Dampen", [](PSys& p, float v) { SetConstant(p.GetModules().collision.m_Dampen, v); })},
    {Number<PSys>("m_Bounce", [](PSys& p, float v) { SetConstant(p.GetModules().collision.m_Bounce, v); })},
    {Number<PSys>("m_EnergyLossOnCollision", [](PSys& p, float v) { SetConstant(p.GetModules().collision.m_EnergyLossOnCollision, v); })},
    {Number<PSys>("minKillSpeed", [](PSys& p, float v) { p.GetModules().collision.minKillSpeed = v; })},
    {Number<PSys>("maxKillSpeed", [](PSys& p, float v) { p.GetModules().collision.maxKillSpeed = v; })},
    {Number<PSys>("radiusScale", [](PSys& p, float v) { p.GetModules().collision.radiusScale = v; })},
    {Flag<PSys>("collidesWithDynamic", [](PSys& p, bool v) { p.GetModules().collision.collidesWithDynamic = v; })},
    {Integer<PSys>("maxCollisionShapes", 0, kMaxInt, [](PSys& p, int32_t v) { p.GetModules().collision.maxCollisionShapes = v; })},
    {Flag<PSys>("interiorCollisions", [](PSys& p, bool v) { p.GetModules().collision.interiorCollisions = v; })},
    // The layer mask's bits as a signed word: -1 is every layer.
    {Integer<PSys>("collidesWith", std::numeric_limits<int32_t>::min(), kMaxInt, [](PSys& p, int32_t v) { p.GetModules().collision.collidesWith = static_cast<uint32_t>(v); })},
    // High, medium, low.
    {Integer<PSys>("quality", 0, 2, [](PSys& p, int32_t v) { p.GetModules().collision.quality = v; })},
    {Number<PSys>("voxelSize", [](PSys& p, float v) { p.GetModules().collision.voxelSize = v; })},
    {Flag<PSys>("collisionMessages", [](PSys& p, bool v) { p.GetModules().collision.collisionMessages = v; })},
};

// The renderer's fields go through SetFields, so its vertex layout follows a new render mode.
using PSR = ParticleSystemRenderer;
// Works like SetCanvasValue: copy the fields, change one, store them all. The value's type has to
// equal the field's, so the two mode rows name uint16_t and cast to it; their small ranges, 0 to 5
// and 0 to 3, fit without loss.
template <class V> void SetRendererField(PSR& r, V ParticleRendererFields::*field, V value)
{
    // Starts from the current fields, since SetFields below takes the full struct and would
    // otherwise overwrite the rest with defaults.
    ParticleRendererFields fields = r.GetFields();
    fields.*field = value;
    r.SetFields(fields);
}
// One SetFields call is made for each setting that names a field, so three such settings mean
// three calls. Mask interaction and sorting order are not among those fields here and go through
// setters of the renderer. The sorting order's bounds are exactly those of int16_t, so the cast
// keeps any value in range.
const Row<PSR> kParticleSystemRendererRows[] = {
    // Billboard, stretch, horizontal, vertical, mesh, none.
    Integer<PSR>("renderMode", 0, 5, [](PSR& r, int32_t v) { SetRendererField<uint16_t>(r, &ParticleRendererFields::renderMode, uint16_t(v)); }),
    // None, distance, oldest in front, youngest in front.
    Integer<PSR>("sortMode", 0, 3, [](PSR& r, int32_t v) { SetRendererField<uint16_t>(r, &ParticleRendererFields::sortMode, uint16_t(v)); }),
    Number<PSR>("minParticleSize", [](PSR& r, float v) { SetRendererField(r, &ParticleRendererFields::minParticleSize, v); }),
    Number<PSR>("maxParticleSize", [](PSR& r, float v) { SetRendererField(r, &ParticleRendererFields::maxParticleSize, v); }),
    Number<PSR>("cameraVelocityScale", [](PSR& r, float v) { SetRendererField(r, &ParticleRendererFields::cameraVelocityScale, v); }),
    Number<PSR>("velocityScale", [](PSR& r, float v) { SetRendererField(r, &ParticleRendererFields::velocityScale, v); }),
    Number<PSR>("lengthScale", [](PSR& r, float v) { SetRendererField(r, &ParticleRendererFields::lengthScale, v); }),
    Number<PSR>("sortingFudge", [](PSR& r, float v) { SetRendererField(r, &ParticleRendererFields::sortingFudge, v); }),
    Number<PSR>("normalDirection", [](PSR& r, float v) { SetRendererField(r, &ParticleRendererFields::normalDirection, v); }),
    // View, world, local, facing, velocity.
    Integer<PSR>("renderAlignment", 0, 4, [](PSR& r, int32_t v) { SetRendererField(r, &ParticleRendererFields::renderAlignment, v); }),
    Vector3<PSR>("pivot", [](PSR& r, const Vector3f& v) { SetRendererField(r, &ParticleRendererFields::pivot, v); }),
    Vector3<PSR>("flip", [](PSR& r, const Vector3f& v) { SetRendererField(r, &ParticleRendererFields::flip, v); }),
    Flag<PSR>("enableGPUInstancing", [](PSR& r, bool v) { SetRendererField(r, &ParticleRendererFields::enableGPUInstancing, v); }),
    Flag<PSR>("allowRoll", [](PSR& r, bool v) { SetRendererField(r, &ParticleRendererFields::allowRoll, v); }),
    // None, visible inside, visible outside.
    Integer<PSR>("maskInteraction", 0, 2, [](PSR& r, int32_t v) { r.SetMaskInteraction(v); }),
    Integer<PSR>("sortingOrder", -32768, 32767, [](PSR& r, int32_t v) { r.SetSortingOrder(int16_t(v)); }),
};

// Calls visit with the rows of the table.
template <class Visit> void VisitRows(BundleSettingTable table, Visit&& visit)
{
    // The tables have different element types, so visit must be a generic callable, and it is
    // compiled once per row type. The array itself is passed, not a pointer, which keeps its
    // length available to std::size. There is no default case: for a value not listed, visit is
    // not called, so a lookup reports no match and an apply does nothing. A new table needs a case
    // here to be reachable.
    switch (table)
    {
        case BundleSettingTable::kAudioManager:
            return visit(kAudioManagerRows);
        case BundleSettingTable::kPhysics2DSettings:
            return visit(kPhysics2DSettingsRows);
        case BundleSettingTable::kRigidbody2D:
            return visit(kRigidbody2DRows);
        // Reached when a caller asks for it directly and as the fallback for the three shape
        // tables that follow.
        case BundleSettingTable::kCollider2D:
            return visit(kCollider2DRows);
        case BundleSettingTable::kCircleCollider2D:
            return visit(kCircleCollider2DRows);
        case BundleSettingTable::kBoxCollider2D:
            return visit(kBoxCollider2DRows);
        case BundleSettingTable::kCapsuleCollider2D:
            return visit(kCapsuleCollider2DRows);
        case BundleSettingTable::kHingeJoint2D:
            return visit(kHingeJoint2DRows);
        case BundleSettingTable::kAudioSource:
            return visit(kAudioSourceRows);
        case BundleSettingTable::kAudioClip:
            return visit(kAudioClipRows);
        case BundleSettingTable::kCamera:
            return visit(kCameraRows);
        case BundleSettingTable::kCanvas:
            return visit(kCanvasRows);
        case BundleSettingTable::kCanvasRenderer:
            return visit(kCanvasRendererRows);
        case BundleSettingTable::kCanvasGroup:
            return visit(kCanvasGroupRows);
        case BundleSettingTable::kPhysicsManager:
            return visit(kPhysicsManagerRows);
        case BundleSettingTable::kRigidbody:
            return visit(kRigidbodyRows);
        case BundleSettingTable::kParticleSystem:
            return visit(kParticleSystemRows);
        // From here to the collision module, the tables act on a ParticleSystem and reach the
        // module through it. The object given to ApplyBundleSettings is therefore the system
        // itself, so its own settings and those of its modules can go in one list.
        case BundleSettingTable::kShapeModule:
            return visit(kShapeModuleRows);
        case BundleSettingTable::kExternalForcesModule:
            return visit(kExternalForcesModuleRows);
        case BundleSettingTable::kClampVelocityModule: return visit(kClampVelocityModuleRows); case BundleSettingTable::kSizeModule: return visit(kSizeModuleRows); case BundleSettingTable::kSizeBySpeedModule: return visit(kSizeBySpeedModuleRows); case BundleSettingTable::kForceModule: return visit(kForceModuleRows); case BundleSettingTable::kRotationModule: return visit(kRotationModuleRows); case BundleSettingTable::kRotationBySpeedModule: return visit(kRotationBySpeedModuleRows);
        case BundleSettingTable::kInitialModule:
            return visit(kInitialModuleRows);
        case BundleSettingTable::kEmissionModule:
            return visit(kEmissionModuleRows);
        case BundleSettingTable::kColorModule:
            return visit(kColorModuleRows);
        case BundleSettingTable::kCustomDataModule:
            return visit(kCustomDataModuleRows);
        case BundleSettingTable::kUVModule:
            return visit(kUVModuleRows);
        case BundleSettingTable::kInheritVelocityModule:
            return visit(kInheritVelocityModuleRows);
        case BundleSettingTable::kColorBySpeedModule:
            return visit(kColorBySpeedModuleRows);
        case BundleSettingTable::kNoiseModule:
            return visit(kNoiseModuleRows);
        case BundleSettingTable::kVelocityModule:
            return visit(kVelocityModuleRows);
        case BundleSettingTable::kTriggerModule:
            return visit(kTriggerModuleRows);
        case BundleSettingTable::kTrailModule:
            return visit(kTrailModuleRows);
        case BundleSettingTable::kLightsModule:
            return visit(kLightsModuleRows);
        case BundleSettingTable::kSubModule:
            return visit(kSubModuleRows);
        case BundleSettingTable::kCollisionModule:
            return visit(kCollisionModuleRows);
        // The renderer is an object of its own, so its settings belong in a separate call from
        // those of the particle system.
        case BundleSettingTable::kParticleSystemRenderer:
            return visit(kParticleSystemRendererRows);
        case BundleSettingTable::kMeshRenderer:
            return visit(kMeshRendererRows);
    }
}

// The first setter that is present decides, and a row without one of the earlier setters is
// reported as colour. The module rows, such as ShapeRow, fit this parameter as well, because T is
// deduced from their Row base. A new kind needs a test here, before the last line, and a matching
// branch in ApplyBundleSettings.
template <class T> BundleSettingKind KindOf(const Row<T>& row)
{
    if (row.number != nullptr)
        return BundleSettingKind::kNumber;
    if (row.integer != nullptr)
        return BundleSettingKind::kInteger;
    if (row.boolean != nullptr)
        return BundleSettingKind::kBoolean;
    if (row.vector3 != nullptr)
        return BundleSettingKind::kVector3;
    // The last two kinds share one test: whatever is not a two-component vector by now has to be a
    // colour.
    return row.vector != nullptr ? BundleSettingKind::kVector2 : BundleSettingKind::kColor;
}

// Searches a single table from its start and returns whether the key is there. On failure found is
// left untouched, which lets FindBundleSetting pass the same variable on to a second search.
bool FindInTable(BundleSettingTable table, const std::string& key, BundleSettingRow& found)
{
    // Lives outside the lambda because the result cannot come back through VisitRows, which
    // returns nothing. It stays false for a table without a case there.
    bool known = false;
    VisitRows(table, [&](const auto& rows) {
        // The flag in the condition ends the loop at the first match, so i is not advanced past
        // the row that was recorded.
        for (size_t i = 0; i < std::size(rows) && !known; ++i)
            if (key == rows[i].key)
            {
                // Records the table that was searched along with the position in it, since an
                // index means nothing without its table. The bounds are copied for rows of any
                // kind and are 0 and 0 for those that are not integers.
                found = BundleSettingRow{table, i, KindOf(rows[i]), rows[i].low, rows[i].high};
                known = true;
            }
    });
    return known;
}

// Names the tables whose class derives from Collider2D and which may therefore borrow its rows. A
// new shape table has to be added here, or its common keys such as "offset" will not be found.
bool IsColliderKind(BundleSettingTable table)
{
    return table == BundleSettingTable::kCircleCollider2D || table == BundleSettingTable::kBoxCollider2D ||
           table == BundleSettingTable::kCapsuleCollider2D;
}
} // namespace

// The returned row may belong to another table than the one asked for, so the caller has to keep
// found.table and not its own argument. Asking the box table for "density" misses "size" and
// "edgeRadius" and then finds row 1 of the shared collider table, a number. When the key is
// unknown the result is false and found is unchanged. Checking a value against the bounds is left
// to the caller.
bool FindBundleSetting(BundleSettingTable table, const std::string& key, BundleSettingRow& found)
{
    if (FindInTable(table, key, found))
        return true;
    // The shape's own table has been tried by now, so its rows win over shared ones. For tables
    // that are not shapes the first operand is false and no second search takes place.
    return IsColliderKind(table) && FindInTable(BundleSettingTable::kCollider2D, key, found);
}

// Applies the settings in list order, so a later one for the same key overrides an earlier one,
// and an empty list changes nothing. The object must be of the class that the table of each
// setting belongs to, and each row index must come from a lookup in that same table. One list may
// mix tables that share an object, as "radius" and "offset" do for a circle collider.
void ApplyBundleSettings(Object& object, const std::vector<BundleSetting>& settings)
{
    // The table is looked up afresh for each setting, because neighbouring settings may come from
    // different ones. The lambda runs before VisitRows returns, so capturing the setting by
    // reference is enough.
    for (const BundleSetting& setting : settings)
        VisitRows(setting.table, [&](const auto& rows) {
            // The index is used as it stands, without a search or a bounds check, so it has to be
            // a position that FindBundleSetting returned for this table.
            const auto& row = rows[setting.row];
            // The row's type tells which class to cast to. Decay strips the reference and const so
            // that Class can be named, and the module rows inherit it from Row. The cast is static
            // and does no check at run time, so a mismatched object would not be noticed here.
            auto& target = static_cast<typename std::decay_t<decltype(row)>::Class&>(object);
            // The floats are shared by four kinds, and the row decides how many are read: one for
            // a number, two or three for the vectors, four for a colour. Integers and booleans
            // have fields of their own. The kind is taken from the row and not from the setting,
            // so the caller has to fill the field that matches the kind it was given by the
            // lookup.
            const float* n = setting.numbers;
            // Since a row has one setter, the order of these tests does not matter, and it need
            // not match the order in KindOf. The last branch assumes a colour without testing for
            // it, just as KindOf does.
            if (row.number != nullptr)
                row.number(target, n[0]);
            else if (row.integer != nullptr)
                row.integer(target, setting.integer);
            else if (row.boolean != nullptr)
                row.boolean(target, setting.boolean);
            else if (row.vector != nullptr)
                row.vector(target, Vector2f(n[0], n[1]));
            else if (row.vector3 != nullptr)
                row.vector3(target, Vector3f(n[0], n[1], n[2]));
            else
                row.color(target, ColorRGBAf(n[0], n[1], n[2], n[3]));
        });
}
