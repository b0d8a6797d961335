// A level piece's report to its main script by operation name against a direct call of the same
// operation; and a frame of 60 dragged pieces that each run a snap script, against the same frame
// (the drag moves and the behaviour pass) without game scripts, for the scripts' share of it.
#include <benchmark/benchmark.h>
#include <vector>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Game/FaceTile.h"
#include "Game/GameImage.h"
#include "Game/SnapWhenNear.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"

#define BENCH_IMAGE "PieceBench.dll"

namespace
{
constexpr int kPieceCount = 60;

struct PieceBench_Level
{
    Game_LevelSceneController base;
};

int64_t s_Chosen = 0;
__attribute__((noinline)) void Level_FaceChosen(PieceBench_Level*, int32_t value, int32_t kind)
{
    s_Chosen += value + kind;
    benchmark::ClobberMemory();
}
} // namespace

VO2ROD_DECLARE_CLASS(PieceBench_Level);
VO2ROD_CLASS_BEGIN(PieceBench_Level, BENCH_IMAGE, "Bench", "Level", VO2ROD_DEF(Game_LevelSceneController), kTypeAttrPublic)
VO2ROD_METHOD("FaceChosen", Level_FaceChosen, "System.Void", "System.Int32,System.Int32", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
bool DropOutput(LogType, const char*, va_list)
{
    return false;
}

const char* s_Failure = "scene start-up";
PieceBench_Level* s_Level = nullptr;
Game_FaceTile* s_Tile = nullptr;
std::vector<Transform*> s_Scripted;
std::vector<Transform*> s_Plain;

bool Fail(const char* step)
{
    s_Failure = step;
    SetPrintHook(nullptr);
    return false;
}

// Pieces far from their places, so every frame runs the whole distance check and no snap.
std::vector<Transform*> NewPieces(const char* name, bool scripted, Transform* place)
{
    std::vector<Transform*> pieces;
    for (int i = 0; i < kPieceCount; ++i)
    {
        GameObject& piece = CreateGameObject(name, "Transform", nullptr);
        if (scripted)
        {
            auto* snap = reinterpret_cast<Game_SnapWhenNear*>(AddBenchmarkScript(piece, VO2ROD_CLASS(Game_SnapWhenNear)));
            if (snap == nullptr)
                return {};
            snap->place = reinterpret_cast<VuruzEngine_Transform*>(GetOrCreateScriptingWrapper(place));
            snap->radius = 0.5f;
        }
        pieces.push_back(piece.QueryComponent<Transform>());
    }
    return pieces;
}

bool StartScene()
{
    static const bool started = []
    {
        SetPrintHook(&DropOutput);
        if (const char* step = StartManagedBenchmarkRuntime(std::vector<const char*>{VUZ_GAME_IMAGE, BENCH_IMAGE}))
            return Fail(step);
        SetPrintHook(&DropOutput);
        GameObject& levelObject = CreateGameObject("Level", "Transform", nullptr);
        s_Level = reinterpret_cast<PieceBench_Level*>(AddBenchmarkScript(levelObject, VO2ROD_CLASS(PieceBench_Level)));
        GameObject& tileObject = CreateGameObject("Tile", "Transform", nullptr);
        s_Tile = reinterpret_cast<Game_FaceTile*>(AddBenchmarkScript(tileObject, VO2ROD_CLASS(Game_FaceTile)));
        if (s_Level == nullptr || s_Tile == nullptr)
            return Fail("script creation");
        s_Tile->level = &s_Level->base;
        s_Tile->value = 1;
        s_Tile->slot = 2;
        GameObject& place = CreateGameObject("Place", "Transform", nullptr);
        place.QueryComponent<Transform>()->SetPosition(Vector3f(100.0f, 100.0f, 0.0f));
        s_Plain = NewPieces("Plain", false, place.QueryComponent<Transform>());
        s_Scripted = NewPieces("Snapping", true, place.QueryComponent<Transform>());
        if (s_Scripted.empty())
            return Fail("piece creation");
        // The first pass runs every start step.
        GetBehaviourManager().Update();
        SetPrintHook(nullptr);
        return true;
    }();
    return started;
}

void BM_PieceReportByName(benchmark::State& state)
{
    if (!StartScene())
    {
        state.SkipWithError(s_Failure);
        return;
    }
    const int64_t before = s_Chosen;
    for (auto _ : state)
        FaceTile_Tap(s_Tile);
    if (s_Chosen - before != 3 * static_cast<int64_t>(state.iterations()))
        state.SkipWithError("the level did not hear the report");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PieceReportByName)->Unit(benchmark::kNanosecond);

// The fair reference: the main script's member called directly through a pointer.
void BM_DirectMemberCall(benchmark::State& state)
{
    if (!StartScene())
    {
        state.SkipWithError(s_Failure);
        return;
    }
    void (*volatile chosen)(PieceBench_Level*, int32_t, int32_t) = &Level_FaceChosen;
    for (auto _ : state)
        chosen(s_Level, s_Tile->value, s_Tile->slot);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirectMemberCall)->Unit(benchmark::kNanosecond);

// One frame: the drag moves every piece, then the behaviour pass runs.
void Frame(const std::vector<Transform*>& pieces, float& x)
{
    x = x > 10.0f ? 0.0f : x + 0.01f;
    for (Transform* piece : pieces)
        piece->SetPosition(Vector3f(x, 1.0f, 0.0f));
    GetBehaviourManager().Update();
}

void BM_FrameOf60SnappingPieces(benchmark::State& state)
{
    if (!StartScene())
    {
        state.SkipWithError(s_Failure);
        return;
    }
    float x = 0.0f;
    for (auto _ : state)
        Frame(s_Scripted, x);
    state.SetItemsProcessed(state.iterations() * kPieceCount);
}
BENCHMARK(BM_FrameOf60SnappingPieces)->Unit(benchmark::kMicrosecond);

void BM_FrameOf60PlainPieces(benchmark::State& state)
{
    if (!StartScene())
    {
        state.SkipWithError(s_Failure);
        return;
    }
    // The scripted pieces are in the scene too; their behaviours are switched off for this frame.
    for (Transform* piece : s_Scripted)
        piece->GetGameObject().SetActive(false);
    float x = 0.0f;
    for (auto _ : state)
        Frame(s_Plain, x);
    for (Transform* piece : s_Scripted)
        piece->GetGameObject().SetActive(true);
    state.SetItemsProcessed(state.iterations() * kPieceCount);
}
BENCHMARK(BM_FrameOf60PlainPieces)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
