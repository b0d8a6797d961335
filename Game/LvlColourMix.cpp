/*
 * Lets the player mix up to two of four paints into a colour and compare it with a list of
 * targets. Added paints set flags; mixing turns the flags into a colour index, tints the blob and,
 * after a delay, shows it and empties the flags. Dropping the blob on the picture paints it, and
 * dropping it on the sink throws the mix away. The result check is a separate call that advances
 * the target or ends the level. The input gate goes off when mixing starts and comes back on only
 * when the used paints are respawned.
 */
#include "Game/LvlColourMix.h"
#include "Game/DelayedAction.h"
#include "Game/DelayedActionRoutine.h"
#include "Game/DragToTarget.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystem.h"

VO2ROD_MANAGED_TYPE(VuruzEngine_GameObject*, "VuruzEngine.GameObject", VuruzEngine_GameObject);

namespace
{
// The four paint keys must stay together in the order A to D, because AddPaint reaches them as
// kPaintA plus an index.
#define COLOUR_MIX_LITERALS(X)                                                                                         \
    X(kPaintA, "paint key A", "A")                                                                                    \
    X(kPaintB, "paint key B", "B")                                                                                    \
    X(kPaintC, "paint key C", "C")                                                                                    \
    X(kPaintD, "paint key D", "D")                                                                                    \
    X(kPictureName, "picture name", "Canvas")                                                                         \
    X(kSinkName, "sink name", "Sink")                                                                                 \
    X(kPaintTween, "paint tween id", "PaintStroke")                                                                   \
    X(kStirSound, "stir sound", "Stir")                                                                               \
    X(kPaintSound, "paint sound", "Brush")                                                                            \
    X(kSplashSound, "splash sound", "Splash")
enum ColourMixLiteral { COLOUR_MIX_LITERALS(LEVEL_LITERAL_ID) };
const LevelLiteralRow kRows[] = {COLOUR_MIX_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("LvlColourMix", kRows);
const float kSwatchSeconds = 1.0f;
const float kMixSeconds = 0.5f;
const float kSplashAlpha = 0.5f;

// The bowl's colour: the first pair in table order, else the first single paint; -1 with none. The
// paints that made it are the ones respawned later.
struct Mixture
{
    // Index into colours: 0 to 3 are the single paints, 4 to 9 the pairs.
    int32_t colour;
    // Indexes into paintPrefabs; unused places hold -1, and paintCount keeps them from being read.
    int32_t paints[2];
    int32_t paintCount;
};

// Pairs are numbered AB 4, AC 5, AD 6, BC 7, BD 8 and CD 9. The colour counter goes up for each
// pair passed over, so it names the pair being tested. With B, C and D set, the first match is BC:
// colour 7 with paints 1 and 2.
Mixture Choose(const Game_LvlColourMix* self)
{
    const bool has[4] = {self->hasA, self->hasB, self->hasC, self->hasD};
    int32_t colour = 4;
    for (int32_t a = 0; a < 4; ++a)
        for (int32_t b = a + 1; b < 4; ++b, ++colour)
            if (has[a] && has[b])
                return Mixture{colour, {a, b}, 2};
    // Reached only when no two flags are set, so at most one paint can match.
    for (int32_t a = 0; a < 4; ++a)
        if (has[a])
            return Mixture{a, {a, -1}, 1};
    return Mixture{-1, {-1, -1}, 0};
}

// Only notes the prefabs; Respawn creates the new objects later. paintPrefabs must be in the same
// A to D order as the flags.
void KeepUsed(Game_LvlColourMix* self, const Mixture& mixture)
{
    for (int32_t i = 0; i < mixture.paintCount; ++i)
        List_Add(Need(self->usedPaints), ArrayItem<VuruzEngine_GameObject*>(self->paintPrefabs, mixture.paints[i]));
}

// Resets the flags only. The paint objects in the bowl stay until Respawn destroys them.
void ClearBowl(Game_LvlColourMix* self)
{
    self->hasA = self->hasB = self->hasC = self->hasD = false;
}

// Brings back the paints noted by KeepUsed and makes the level ready for another mix. The bowl's
// children are the used-up paints and are destroyed here.
void Respawn(Game_LvlColourMix* self)
{
    for (int32_t i = 0; i < List_get_Count(Need(self->usedPaints)); ++i)
        EngineObject_Instantiate(reinterpret_cast<VuruzEngine_Object*>(Need(List_get_Item(self->usedPaints, i))));
    // Emptied after use, or the next respawn would create these paints a second time.
    List_Clear(self->usedPaints);
    ChildSlots_DestroyChildren(Need(self->bowlSlots));
    SetEnabled(self->inputGate, true);
}

VuruzEngine_GameObject* BlobObject(Game_LvlColourMix* self)
{
    return GameObjectOf(self->blob);
}

// The drag component's target serves as the blob's home, so the blob is back in place, still
// hidden, before the next mix shows it.
void SendBlobHome(Game_LvlColourMix* self)
{
    SetActive(BlobObject(self), false);
    auto* drag = Need(static_cast<Game_DragToTarget*>(SiblingOf(self->blob, VO2ROD_CLASS(Game_DragToTarget))));
    Transform_set_position(TransformOf(self->blob), Transform_get_position(Need(drag->target)));
}

void LvlColourMix_ctor(Game_LvlColourMix* self)
{
    // A zero here would be the index of paint A, and a check made before any mix could then match
    // a target of 0.
    self->mixedColour = kColourMixNone;
    self->usedPaints = List_New<VuruzEngine_GameObject*>();
}
} // namespace

void LvlColourMix_Start(Game_LvlColourMix* self)
{
    LevelSceneController_Start(&self->base);
    self->blockingObject = BlobObject(self);
    // targets needs at least one entry, since its first is read at once.
    self->currentTarget = ArrayItem<int32_t>(self->targets, self->targetPosition);
    LvlColourMix_ShowTarget(self);
    ListenToDrop(Need(static_cast<Game_DragToTarget*>(SiblingOf(self->blob, VO2ROD_CLASS(Game_DragToTarget))))->dropped,
                 reinterpret_cast<ScriptingObject*>(self), "OnBlobDropped");
}

// A target outside the colour range fades the swatch to fully transparent instead of reading past
// the colours.
void LvlColourMix_ShowTarget(Game_LvlColourMix* self)
{
    const bool known = self->currentTarget >= 0 && self->currentTarget < kColourMixNone;
    const VuruzEngine_Color colour =
        known ? ArrayItem<VuruzEngine_Color>(self->colours, self->currentTarget) : VuruzEngine_Color{0.0f, 0.0f, 0.0f, 0.0f};
    Tweens_Color(Need(self->swatch), colour, kSwatchSeconds);
}

void LvlColourMix_AddPaint(Game_LvlColourMix* self, ScriptingString* key)
{
    bool* const flags[] = {&self->hasA, &self->hasB, &self->hasC, &self->hasD};
    // A null key is not converted but compared as empty text.
    const std::string text = key != nullptr ? scripting_string_to_utf8(key) : std::string();
    // flags and the key ids run in the same order. Flags are only ever set here, so adding the
    // same paint twice changes nothing.
    for (size_t i = 0; i < 4; ++i)
        if (text == g_Literals.Text(kPaintA + i))
            *flags[i] = true;
}

void LvlColourMix_StartMix(Game_LvlColourMix* self)
{
    // With an empty bowl nothing starts, so the input gate is not switched off without a mix to
    // follow.
    if (Choose(self).paintCount == 0)
        return;
    PlayLevelSound(g_Literals, kStirSound, 1.0f, 0.5f, 0.0f);
    SetActive(self->idle, false);
    SetActive(self->stirring, true);
    SetEnabled(self->inputGate, false);
}

// Sets the colour at once and returns a routine that calls FinishMix after half a second. With no
// paint in the bowl, the blob and mixedColour keep their earlier values, but the splash and the
// routine still come.
ScriptingObject* LvlColourMix_Mix(Game_LvlColourMix* self)
{
    const Mixture mixture = Choose(self);
    if (mixture.colour >= 0)
    {
        SpriteRenderer_set_color(Need(self->blob), ArrayItem<VuruzEngine_Color>(self->colours, mixture.colour));
        // Noted now because FinishMix clears the flags from which the paints are chosen.
        KeepUsed(self, mixture);
        self->mixedColour = mixture.colour;
    }
    // Read back from the blob, so the tint above has to come first.
    ParticleSystem_set_startColor(Need(self->mixSplash), SpriteRenderer_get_color(Need(self->blob)));
    ParticleSystem_Play(self->mixSplash);
    Game_DelayedAction* finish = DelayedAction_New(reinterpret_cast<ScriptingObject*>(self), "FinishMix");
    return &DelayedActionRoutine_New(finish, kMixSeconds)->base.header;
}

// The bowl's paints are only hidden here; Respawn destroys them. The input gate stays off until
// then, so the blob has to be used or discarded before another mix.
void LvlColourMix_FinishMix(Game_LvlColourMix* self)
{
    SetActive(BlobObject(self), true);
    ChildSlots_SetChildrenActive(Need(self->bowlSlots), false);
    SetEnabled(self->inputGate, false);
    SetActive(self->idle, true);
    SetActive(self->stirring, false);
    ClearBowl(self);
}

void LvlColourMix_OnBlobDropped(Game_LvlColourMix* self, VuruzEngine_Transform* place)
{
    // Anywhere else the blob stays where it was dropped.
    if (NameIs(place, g_Literals, kPictureName))
        LvlColourMix_Paint(self);
    else if (NameIs(place, g_Literals, kSinkName))
        LvlColourMix_Discard(self);
}

void LvlColourMix_Paint(Game_LvlColourMix* self)
{
    // A hidden blob means there is no mix to paint with. Since painting hides it, a repeated call
    // does nothing until the next mix.
    if (!ActiveInHierarchy(BlobObject(self)))
        return;
    PlayLevelSound(g_Literals, kPaintSound);
    const VuruzEngine_Color c = SpriteRenderer_get_color(self->blob);
    SendBlobHome(self);
    SpriteRenderer_set_color(Need(self->picture), c);
    SetActive(GameObjectOf(self->picture), true);
    // Rewound first so that the stroke plays from its beginning for each painting, not just the
    // first.
    RewindTweensById(g_Literals, kPaintTween);
    PlayTweensById(g_Literals, kPaintTween);
    // The splashes take the blob's colour at half opacity, while the picture keeps the colour's
    // own alpha.
    const VuruzEngine_Color splash{c.r, c.g, c.b, kSplashAlpha};
    ParticleSystem_set_startColor(Need(self->splashA), splash);
    ParticleSystem_set_startColor(Need(self->splashB), splash);
    ParticleSystem_Play(self->splashA);
    ParticleSystem_Play(self->splashB);
    PlayLevelSound(g_Literals, kSplashSound);
}

// A match moves on to the next target; a wrong colour keeps the current one. Both then respawn the
// paints for another try. With three targets, a match at position 0 leads to position 1, and one
// at position 2 ends the level.
void LvlColourMix_CheckResult(Game_LvlColourMix* self)
{
    if (self->mixedColour == self->currentTarget)
    {
        if (self->targetPosition + 1 == scripting_array_length32(Need(self->targets)))
        {
            LevelSceneController_ClearLevelAfter(&self->base, kColourMixClearSeconds);
            SetActive(self->successObject, true);
            // Leaves before Respawn, so after the last target no paints return and the input gate
            // stays off.
            return;
        }
        ++self->targetPosition;
        self->currentTarget = ArrayItem<int32_t>(self->targets, self->targetPosition);
        LvlColourMix_ShowTarget(self);
    }
    Respawn(self);
    // Forgotten after each check so that one mix counts once. With targets 4 and 4 in a row, a
    // kept 4 would pass the second without a new mix.
    self->mixedColour = kColourMixNone;
}

// Handles two states. With the blob in sight, Mix has already noted the used paints, so they only
// need respawning. Otherwise the bowl is still unmixed, and its paints are chosen and noted here
// first.
void LvlColourMix_Discard(Game_LvlColourMix* self)
{
    if (ActiveInHierarchy(BlobObject(self)))
    {
        SendBlobHome(self);
        Respawn(self);
        self->mixedColour = kColourMixNone;
        return;
    }
    const Mixture mixture = Choose(self);
    // An empty bowl is left alone.
    if (mixture.paintCount == 0)
        return;
    KeepUsed(self, mixture);
    // Cleared here because FinishMix, which otherwise does it, does not run for an unmixed bowl.
    ClearBowl(self);
    Respawn(self);
}

VO2ROD_CLASS_BEGIN(Game_LvlColourMix, VUZ_GAME_IMAGE, "", "LvlColourMix", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    const uint32_t pub = kFieldAttrPublic;
    const uint32_t own = kFieldAttrPrivate;
    VO2ROD_FIELD(targets, "System.Int32[]", pub);
    VO2ROD_FIELD(blob, "VuruzEngine.SpriteRenderer", pub);
    VO2ROD_FIELD(picture, "VuruzEngine.SpriteRenderer", pub);
    VO2ROD_FIELD(swatch, "VuruzEngine.SpriteRenderer", pub);
    VO2ROD_FIELD(bowlSlots, "ChildSlots", pub);
    VO2ROD_FIELD(splashA, "VuruzEngine.ParticleSystem", pub);
    VO2ROD_FIELD(splashB, "VuruzEngine.ParticleSystem", pub);
    VO2ROD_FIELD(stirring, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(idle, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(successObject, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(inputGate, "VuruzEngine.Behaviour", pub);
    VO2ROD_FIELD(paintPrefabs, "VuruzEngine.GameObject[]", pub);
    VO2ROD_FIELD(mixSplash, "VuruzEngine.ParticleSystem", pub);
    VO2ROD_FIELD(colours, "VuruzEngine.Color[]", pub);
    VO2ROD_FIELD(paintTween, "Tweens.TweenAnimation", pub);
    VO2ROD_FIELD(hasA, "System.Boolean", own);
    VO2ROD_FIELD(hasB, "System.Boolean", own);
    VO2ROD_FIELD(hasC, "System.Boolean", own);
    VO2ROD_FIELD(hasD, "System.Boolean", own);
    VO2ROD_FIELD(targetPosition, "System.Int32", own);
    VO2ROD_FIELD(currentTarget, "System.Int32", own);
    VO2ROD_FIELD(mixedColour, "System.Int32", own);
    VO2ROD_FIELD(usedPaints, "System.Collections.Generic.List`1<VuruzEngine.GameObject>", own);
    VO2ROD_FIELD(blockingObject, "VuruzEngine.GameObject", own);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", LvlColourMix_ctor, "System.Void", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("Start", LvlColourMix_Start, "System.Void", "", kMethodAttrFamily);
    VO2ROD_METHOD("ShowTarget", LvlColourMix_ShowTarget, "System.Void", "", api);
    VO2ROD_METHOD("AddPaint", LvlColourMix_AddPaint, "System.Void", "System.String", api);
    VO2ROD_METHOD("StartMix", LvlColourMix_StartMix, "System.Void", "", api);
    // Registered as returning an enumerator: the delayed FinishMix depends on the caller running
    // the returned routine.
    VO2ROD_METHOD("Mix", LvlColourMix_Mix, "System.Collections.IEnumerator", "", api);
    // Private to scripts, but registered because Mix names it in its delayed action.
    VO2ROD_METHOD("FinishMix", LvlColourMix_FinishMix, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnBlobDropped", LvlColourMix_OnBlobDropped, "System.Void", "VuruzEngine.Transform", api);
    VO2ROD_METHOD("Paint", LvlColourMix_Paint, "System.Void", "", api);
    VO2ROD_METHOD("CheckResult", LvlColourMix_CheckResult, "System.Void", "", api);
    VO2ROD_METHOD("Discard", LvlColourMix_Discard, "System.Void", "", api);
VO2ROD_CLASS_END()
