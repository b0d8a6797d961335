#include "Tests/Game/PieceSceneFixture.h"
#include <sstream>
#include "Game/GameImage.h"
#include "Platform/SoundToolkit/SoundToolkitImage.h"
#include "Platform/Tweens/Tween.h"
#include "Platform/Tweens/TweenManager.h"
#include "Platform/Tweens/TweenRunner.h"
#include "Platform/Tweens/TweensImage.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "VuruzEngine/AnimationModule/AnimationModuleImage.h"
#include "VuruzEngine/AudioModule/AudioModuleImage.h"
#include "VuruzEngine/CoreModule/Transform.h"

std::vector<const char*> PieceSceneFixture::Images() const
{
    return {VUZ_AUDIO_MODULE_IMAGE, VUZ_ANIMATION_MODULE_IMAGE, VUZ_SOUND_TOOLKIT_IMAGE, VUZ_TWEENS_IMAGE, VUZ_GAME_IMAGE};
}

void PieceSceneFixture::SetUp()
{
    SteppedBehaviourFixture::SetUp();
    if (HasFatalFailure())
        return;
    m_Input.reset(new TestInputManagerScope());
    TweenManager::Get().Clear();
    Load(NewGameObject("Tween Runner"), VO2ROD_CLASS(Tweens_TweenRunner));
    SoundRecording_SetEnabled(true);
    SoundRecording_Take();
    LevelProbe_TakeCalls();
}

void PieceSceneFixture::TearDown()
{
    for (int32_t id : m_Assets)
        if (Object* asset = InstanceIDToObjectMap::find(id))
            DestroyObjectChecked(asset, false);
    m_Assets.clear();
    SoundRecording_SetEnabled(false);
    TweenManager::Get().Clear();
    SteppedBehaviourFixture::TearDown();
    m_Input.reset();
}

VuruzEngine_Transform* PieceSceneFixture::NewTransform(const char* name, VuruzEngine_Vector3 position)
{
    GameObject& gameObject = NewGameObject(name);
    auto* transform = reinterpret_cast<VuruzEngine_Transform*>(
        GetOrCreateScriptingWrapper(gameObject.QueryComponent<Transform>()));
    Transform_set_position(transform, position);
    return transform;
}

GameTests_LevelProbe* PieceSceneFixture::NewProbe()
{
    return Add<GameTests_LevelProbe>(NewGameObject("Level"), VO2ROD_CLASS(GameTests_LevelProbe));
}

VuruzEngine_SpriteRenderer* PieceSceneFixture::NewSprite(const char* name)
{
    GameObject& gameObject = NewGameObject(name);
    AddComponent(gameObject, &TypeRecords::SpriteRenderer, nullptr, nullptr);
    return reinterpret_cast<VuruzEngine_SpriteRenderer*>(
        GetOrCreateScriptingWrapper(gameObject.QueryComponent<SpriteRenderer>()));
}

Tweens_TweenAnimation* PieceSceneFixture::NewSceneTween(GameObject& gameObject, const char* id)
{
    auto* animation = Add<Tweens_TweenAnimation>(gameObject, VO2ROD_CLASS(Tweens_TweenAnimation));
    animation->endValue = VuruzEngine_Vector3{50.0f, 0.0f, 0.0f};
    animation->duration = 100.0f;
    animation->id = scripting_string_new(id);
    animation->autoPlay = false;
    return animation;
}

bool PieceSceneFixture::Playing(Tweens_TweenAnimation* animation)
{
    Tween* tween = TweenAnimation_GetTween(animation);
    return tween != nullptr && tween->IsPlaying();
}

void PieceSceneFixture::SetAxis(const char* name, float value)
{
    for (InputAxis& axis : m_Input->Get()->GetAxes())
        if (axis.GetName() == name)
        {
            axis.SetValue(value);
            return;
        }
    InputAxis axis(name);
    axis.type = InputAxis::kMouseMovement;
    axis.SetValue(value);
    m_Input->Get()->AddAxis(axis);
}

std::vector<std::string> PieceSceneFixture::TakeSounds()
{
    std::vector<std::string> lines;
    for (const SoundRecord& record : SoundRecording_Take())
    {
        std::ostringstream line;
        if (record.kind == SoundRecord::kStop)
            line << "stop " << record.audioID << " " << record.fadeOut;
        else
            line << "play " << record.audioID;
        lines.push_back(line.str());
    }
    return lines;
}

VuruzEngine_Sprite* PieceSceneFixture::NewSpriteAsset()
{
    auto* sprite = static_cast<Sprite*>(Produce(&TypeRecords::Sprite, &TypeRecords::Sprite, 0, kMemBaseObject, kCreateObjectDefault));
    sprite->Initialize(nullptr, Rectf{0, 0, 16, 16}, Vector2f(0.0f, 0.0f), 0, kSpriteMeshTypeFullRect, Vector4f(0, 0, 0, 0),
                       false, 100.0f, 0.0f, nullptr, nullptr, false);
    m_Assets.push_back(sprite->GetInstanceID());
    return reinterpret_cast<VuruzEngine_Sprite*>(GetOrCreateScriptingWrapper(sprite));
}

VuruzEngine_Sprite* PieceSceneFixture::Shown(VuruzEngine_SpriteRenderer* view)
{
    auto* renderer = static_cast<SpriteRenderer*>(GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObject*>(view)));
    Object* sprite = InstanceIDToObjectMap::find(renderer->GetSpriteID());
    return sprite != nullptr ? reinterpret_cast<VuruzEngine_Sprite*>(GetOrCreateScriptingWrapper(sprite)) : nullptr;
}

ScriptingArray* PieceSceneFixture::SpriteArray(std::initializer_list<VuruzEngine_Sprite*> sprites)
{
    ScriptingArray* array = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Sprite), sizeof(void*), sprites.size());
    uintptr_t i = 0;
    for (VuruzEngine_Sprite* sprite : sprites)
        *static_cast<VuruzEngine_Sprite**>(scripting_array_element_address(array, sizeof(void*), i++)) = sprite;
    return array;
}
