// A 16,000-digit paste into an integer input field against a plain loop that keeps the digits of the
// same characters. The paste is measured on both roads: typed in place (each character validated,
// inserted and announced, as the paste key does) and assigned through the text setter (validated in
// one pass). The field has no label, so no layout runs.
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "UI/InputFields/InputField.h"

namespace
{
constexpr int32_t kPasteLength = 16000;

struct Scene
{
    InputField* field = nullptr;
    ScriptingString* paste = nullptr;
    std::u16string units;
};

const char* s_Failure = "start-up";

// A desktop platform: the field edits in place.
int32_t DesktopPlatform()
{
    return 2;
}

// The platform's answer in its slot for each run; the files after this one get the engine's back.
std::unique_ptr<ScopedInternalCallSlot<Binding::Application_get_platform>> s_Platform;

void InstallPlatform(const benchmark::State&)
{
    s_Platform = std::make_unique<ScopedInternalCallSlot<Binding::Application_get_platform>>(&DesktopPlatform);
}

void RemovePlatform(const benchmark::State&)
{
    s_Platform.reset();
}

std::u16string Digits()
{
    std::u16string units;
    for (int32_t i = 0; i < kPasteLength; ++i)
        units.push_back(static_cast<char16_t>(i % 7 == 6 ? u'x' : u'0' + i % 10));
    return units;
}

// The runtime starts once per program, with the extra images every file declares.
const ManagedBenchmarkImages kImages{"VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll", "VuruzEngine.IMGUIModule.dll", "VuruzEngine.UI.dll"};

Scene* EnsureScene()
{
    static Scene* scene = []() -> Scene*
    {
        if (const char* failed = StartManagedBenchmarkRuntime(
                {"VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll", "VuruzEngine.IMGUIModule.dll",
                 "VuruzEngine.UI.dll"}))
        {
            s_Failure = failed;
            return nullptr;
        }
        SetIsPlaying(true);
        FinalizeEngineMessages();
        // The composition string comes from the engine's input.
        SetManagerPtrInContext(ManagerContext::kInputManager,
                               Produce(&TypeRecords::InputManager, &TypeRecords::InputManager, 0, kMemManager,
                                       kCreateObjectDefault));
        GameObject& gameObject = CreateGameObject("Field", "RectTransform", nullptr);
        auto* made = new Scene();
        made->field = reinterpret_cast<InputField*>(AddBenchmarkScript(gameObject, VO2ROD_CLASS(VuruzEngine_UI_InputField)));
        if (made->field == nullptr)
        {
            s_Failure = "the input field";
            return nullptr;
        }
        InputField_set_contentType(made->field, kContentIntegerNumber);
        made->units = Digits();
        made->paste = StringFromUTF16(made->units);
        scripting_gchandle_new(reinterpret_cast<ScriptingObjectPtr>(made->paste), true);
        return made;
    }();
    return scene;
}

void Empty(InputField* field)
{
    field->m_Text = StringEmpty();
    field->m_CaretPosition = field->m_CaretSelectPosition = 0;
}

void BM_InputFieldTypedPaste16000(benchmark::State& state)
{
    Scene* scene = EnsureScene();
    if (scene == nullptr)
        return state.SkipWithError(s_Failure);
    for (auto _ : state)
    {
        Empty(scene->field);
        InputField_AppendString(scene->field, scene->paste);
        benchmark::DoNotOptimize(scene->field->m_Text);
    }
    state.counters["kept"] = static_cast<double>(scripting_string_length(scene->field->m_Text));
}
BENCHMARK(BM_InputFieldTypedPaste16000)->Setup(InstallPlatform)->Teardown(RemovePlatform)->Unit(benchmark::kMicrosecond);

void BM_InputFieldTextSetter16000(benchmark::State& state)
{
    Scene* scene = EnsureScene();
    if (scene == nullptr)
        return state.SkipWithError(s_Failure);
    for (auto _ : state)
    {
        Empty(scene->field);
        InputField_set_text(scene->field, scene->paste);
        benchmark::DoNotOptimize(scene->field->m_Text);
    }
    state.counters["kept"] = static_cast<double>(scripting_string_length(scene->field->m_Text));
}
BENCHMARK(BM_InputFieldTextSetter16000)->Setup(InstallPlatform)->Teardown(RemovePlatform)->Unit(benchmark::kMicrosecond);

void BM_PlainDigitLoop16000(benchmark::State& state)
{
    Scene* scene = EnsureScene();
    if (scene == nullptr)
        return state.SkipWithError(s_Failure);
    for (auto _ : state)
    {
        std::u16string kept;
        for (char16_t c : scene->units)
            if (c >= u'0' && c <= u'9')
                kept.push_back(c);
        benchmark::DoNotOptimize(StringFromUTF16(kept));
    }
}
BENCHMARK(BM_PlainDigitLoop16000)->Setup(InstallPlatform)->Teardown(RemovePlatform)->Unit(benchmark::kMicrosecond);
} // namespace
