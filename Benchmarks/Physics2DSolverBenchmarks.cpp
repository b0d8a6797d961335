// The 2D solver's serial step on piles of boxes, its task-split step against the serial one on the same
// scenes, its pair search against a brute-force scan, and its block allocator against the C heap.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2BodyOwner.h"
#include "Modules/Physics2D/Solver/p2BroadPhase.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2PolygonShape.h"
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Modules/Physics2D/Solver/p2World.h"
#include "Runtime/Jobs/JobSystem.h"

namespace
{
// Builds reproducible solver scenes and block sequences, from grids or fixed seeds, and times one
// part of the solver on each. The step benchmarks fill a world with boxes in static bins and run
// 600 steps per iteration, with building and teardown outside the timed part. Every box body is
// given a pointer to its own AutoMassOwner, so the owners are declared before the world and
// outlive it. The task benchmarks set the global p2_jobOptions, and call p2ResetGlobals before and
// after so that the switches do not carry over into later benchmarks. The pair search and
// allocator benchmarks each share one data set with their baseline.
class AutoMassOwner final : public p2BodyOwner
{
public:
    float GetMassSetting() const override { return m_mass; }
    void SetMassSetting(float mass) override { m_mass = mass; }
    bool GetUseAutoMass() const override { return true; }
    void OnMassChanged() override {}
    float m_mass = 1.0f;
};

// Advances a linear congruential generator modulo 2^32 through the caller's state, so the same
// seed gives the same sequence.
uint32_t NextRandom(uint32_t* state)
{
    *state = *state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat with short periods, so they are dropped; the result
    // lies in 0..16777215.
    return *state >> 8;
}

// A static bin (floor and two walls) with columns x rows unit boxes dropped into it as a grid.
void BuildBin(p2World* world, int columns, int rows, std::vector<AutoMassOwner>* owners)
{
    // Half of the grid width at 1.2 units per column, plus a margin of 1: 25 columns give 15 + 1 =
    // 16.
    float halfWidth = 0.5f * columns * 1.2f + 1.0f;
    p2BodyDef binDef;
    p2Body* bin = world->CreateBody(&binDef);
    p2PolygonShape wall;
    p2FixtureDef wallFixture;
    wallFixture.shape = &wall;
    // The floor spans y = -1 to 1 and reaches 1 unit past each inner side, under the walls. The
    // lowest boxes are centred at y = 3, so they start above it and fall.
    wall.SetAsBox(halfWidth + 1.0f, 1.0f);
    bin->CreateFixture(&wallFixture, false);
    // The walls grow with the rows so that the grid starts inside them: 40 rows give a wall top of
    // 90, while the highest box centre is 3 + 39 * 1.2 = 49.8.
    const p2Vec2 left[4] = {p2Vec2(-halfWidth - 1.0f, 0.0f), p2Vec2(-halfWidth, 0.0f), p2Vec2(-halfWidth, 2.0f * rows + 10.0f),
                            p2Vec2(-halfWidth - 1.0f, 2.0f * rows + 10.0f)};
    // wallFixture points at wall, so refilling wall is enough to give the next CreateFixture call
    // the new outline.
    wall.Set(left, 4);
    bin->CreateFixture(&wallFixture, false);
    const p2Vec2 right[4] = {p2Vec2(halfWidth, 0.0f), p2Vec2(halfWidth + 1.0f, 0.0f), p2Vec2(halfWidth + 1.0f, 2.0f * rows + 10.0f),
                             p2Vec2(halfWidth, 2.0f * rows + 10.0f)};
    wall.Set(right, 4);
    bin->CreateFixture(&wallFixture, false);

    // Sized in full before any address is taken: the bodies get pointers to elements, and a later
    // growth of the vector would move them.
    owners->assign(static_cast<size_t>(columns * rows), AutoMassOwner());
    p2PolygonShape box;
    // Half extents of 0.5 make unit boxes; at a spacing of 1.2 they start 0.2 apart and do not
    // overlap.
    box.SetAsBox(0.5f, 0.5f);
    p2FixtureDef boxFixture;
    boxFixture.shape = &box;
    boxFixture.density = 1.0f;
    for (int row = 0; row < rows; ++row)
    {
        for (int column = 0; column < columns; ++column)
        {
            p2BodyDef def;
            def.type = p2_dynamicBody;
            // Every other row shifted so the pile does not stay a perfect grid.
            def.position.Set(-halfWidth + 1.0f + column * 1.2f + (row & 1) * 0.3f, 3.0f + row * 1.2f);
            def.owner = &(*owners)[static_cast<size_t>(row * columns + column)];
            world->CreateBody(&def)->CreateFixture(&boxFixture, true);
        }
    }
}

// Steps a fresh world in each iteration and reads the clock around every single step, because the
// worst step cannot be had from the library's total. The times add up over all iterations, while
// the awake and contact counts are those of the last one.
void BM_BoxesInBin(benchmark::State& state)
{
    const int columns = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    const int steps = 600;
    const int bodies = columns * rows;
    double totalSeconds = 0.0;
    double worstStep = 0.0;
    int awake = 0;
    int contacts = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<AutoMassOwner> owners;
        p2World* world = new p2World(p2Vec2(0.0f, -9.81f));
        BuildBin(world, columns, rows, &owners);
        state.ResumeTiming();
        for (int i = 0; i < steps; ++i)
        {
            auto start = std::chrono::steady_clock::now();
            world->Step(1.0f / 60.0f, 8, 3);
            double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            totalSeconds += seconds;
            worstStep = std::max(worstStep, seconds);
        }
        state.PauseTiming();
        // Counted before the world is deleted and with the timer paused, so the walk over the
        // bodies costs the result nothing.
        awake = 0;
        for (p2Body* b = world->GetBodyList(); b; b = b->GetNext())
            awake += b->IsAwake() ? 1 : 0;
        contacts = world->GetContactCount();
        delete world;
        state.ResumeTiming();
    }
    // For 25 x 40 boxes and 2 iterations this is 2 * 600 * 1000 = 1,200,000; the static bin is not
    // counted as a body.
    double bodySteps = static_cast<double>(state.iterations()) * steps * bodies;
    state.counters["us_per_body_step"] = totalSeconds * 1e6 / bodySteps;
    state.counters["mean_step_ms"] = totalSeconds * 1e3 / (static_cast<double>(state.iterations()) * steps);
    state.counters["worst_step_ms"] = worstStep * 1e3;
    state.counters["awake_at_end"] = awake;
    state.counters["contacts_at_end"] = contacts;
    state.SetItemsProcessed(static_cast<int64_t>(bodySteps));
}
// These are 1,000 boxes, then 4,000 in a tall bin and 4,000 in a wide one. The iteration count is
// fixed because each iteration is already 600 steps.
BENCHMARK(BM_BoxesInBin)->Args({25, 40})->Args({50, 80})->Args({100, 40})->Unit(benchmark::kMillisecond)->Iterations(2);

// A job queue for one benchmark run; 0 workers means no job system.
class BenchJobQueue
{
public:
    // m_created remembers whether a queue was made, so the destructor destroys only what this
    // object created.
    explicit BenchJobQueue(int workers) : m_created(workers > 0)
    {
        if (m_created)
            CreateJobQueue("Job", "Worker", workers);
    }
    ~BenchJobQueue()
    {
        if (m_created)
            DestroyJobQueue();
    }
    // A copy would destroy the same queue a second time.
    BenchJobQueue(const BenchJobQueue&) = delete;
    BenchJobQueue& operator=(const BenchJobQueue&) = delete;

private:
    bool m_created;
};

// piles x (columns x rows) boxes, each pile in a bin of its own: one island per pile once they settle.
void BuildPiles(p2World* world, int piles, int columns, int rows, std::vector<std::unique_ptr<AutoMassOwner>>* owners)
{
    // The outer width of one bin, walls included: 5 columns give 6 + 4 = 10, which matches twice
    // the half width of 4 plus 1 for the wall. With the 2 added below, bins stand 12 apart and
    // leave a gap of 2, so piles do not touch.
    const float pileWidth = columns * 1.2f + 4.0f;
    p2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    p2FixtureDef boxFixture;
    boxFixture.shape = &box;
    boxFixture.density = 1.0f;
    for (int pile = 0; pile < piles; ++pile)
    {
        const float centre = pile * (pileWidth + 2.0f);
        const float halfWidth = 0.5f * columns * 1.2f + 1.0f;
        p2BodyDef binDef;
        binDef.position.Set(centre, 0.0f);
        p2Body* bin = world->CreateBody(&binDef);
        p2PolygonShape wall;
        p2FixtureDef wallFixture;
        wallFixture.shape = &wall;
        wall.SetAsBox(halfWidth + 1.0f, 1.0f);
        bin->CreateFixture(&wallFixture, false);
        const float top = 2.0f * rows + 10.0f;
        // Wall corners are relative to the bin body, which already sits at the pile's centre; the
        // box positions further down are world coordinates and add the centre themselves.
        const p2Vec2 left[4] = {p2Vec2(-halfWidth - 1.0f, 0.0f), p2Vec2(-halfWidth, 0.0f), p2Vec2(-halfWidth, top),
                                p2Vec2(-halfWidth - 1.0f, top)};
        wall.Set(left, 4);
        bin->CreateFixture(&wallFixture, false);
        const p2Vec2 right[4] = {p2Vec2(halfWidth, 0.0f), p2Vec2(halfWidth + 1.0f, 0.0f), p2Vec2(halfWidth + 1.0f, top),
                                 p2Vec2(halfWidth, top)};
        wall.Set(right, 4);
        bin->CreateFixture(&wallFixture, false);
        for (int row = 0; row < rows; ++row)
        {
            for (int column = 0; column < columns; ++column)
            {
                // Each owner is its own heap object because this vector grows while bodies already
                // hold pointers; growth moves the unique_ptrs, not the owners.
                owners->emplace_back(new AutoMassOwner());
                p2BodyDef def;
                def.type = p2_dynamicBody;
                def.position.Set(centre - halfWidth + 1.0f + column * 1.2f + (row & 1) * 0.3f, 3.0f + row * 1.2f);
                def.owner = owners->back().get();
                world->CreateBody(&def)->CreateFixture(&boxFixture, true);
            }
        }
    }
}

// Task path against the serial path on the same scene: args (piles, columns, rows, workers, tasks).
void BM_TaskStep(benchmark::State& state)
{
    const int piles = static_cast<int>(state.range(0));
    const int columns = static_cast<int>(state.range(1));
    const int rows = static_cast<int>(state.range(2));
    const int workers = static_cast<int>(state.range(3));
    const bool tasks = state.range(4) != 0;
    const int steps = 600;
    // The piled scenes hold equal totals, 20 * 5 * 10 = 1 * 40 * 25 = 1000, so their times per
    // body can be compared directly.
    const int bodies = piles * columns * rows;
    // Declared ahead of the worlds, so the workers exist for every step and go away only after the
    // last world is deleted.
    BenchJobQueue queue(workers);
    // The reset comes first so that the two switches are set on top of a known state.
    p2ResetGlobals();
    p2_jobOptions.useMultithreading = tasks;
    // On for the serial runs too, so the arguments change only the task switch and the number of
    // workers.
    p2_jobOptions.useConsistencySorting = true;
    double totalSeconds = 0.0;
    int awake = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<std::unique_ptr<AutoMassOwner>> owners;
        p2World* world = new p2World(p2Vec2(0.0f, -9.81f));
        BuildPiles(world, piles, columns, rows, &owners);
        state.ResumeTiming();
        // One clock reading spans all 600 steps, which keeps the clock's own cost out of the
        // single steps.
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < steps; ++i)
            world->Step(1.0f / 60.0f, 8, 3);
        totalSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        awake = 0;
        for (p2Body* b = world->GetBodyList(); b; b = b->GetNext())
            awake += b->IsAwake() ? 1 : 0;
        delete world;
        state.ResumeTiming();
    }
    // Leaves the globals as a reset makes them for whichever benchmark runs next.
    p2ResetGlobals();
    double bodySteps = static_cast<double>(state.iterations()) * steps * bodies;
    state.counters["us_per_body_step"] = totalSeconds * 1e6 / bodySteps;
    state.counters["awake_at_end"] = awake;
    state.SetItemsProcessed(static_cast<int64_t>(bodySteps));
}
// 20 piles of 50 boxes and one pile of 1,000, serial and on 8 workers; and the switch on without workers.
BENCHMARK(BM_TaskStep)
    ->ArgNames({"piles", "cols", "rows", "workers", "tasks"})
    ->Args({20, 5, 10, 8, 0})
    ->Args({20, 5, 10, 8, 1})
    ->Args({1, 40, 25, 8, 0})
    ->Args({1, 40, 25, 8, 1})
    ->Args({20, 5, 10, 0, 0})
    ->Args({20, 5, 10, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The collide stage alone over a grid of overlapping boxes (about 20,000 contacts): serial or tasks.
void BM_CollideStage(benchmark::State& state)
{
    // The world is never stepped: the boxes stay where they were created, and every iteration
    // collides the same contacts again.
    const int workers = static_cast<int>(state.range(0));
    const bool tasks = state.range(1) != 0;
    BenchJobQueue queue(workers);
    p2ResetGlobals();
    p2_jobOptions.useMultithreading = tasks;
    std::vector<std::unique_ptr<AutoMassOwner>> owners;
    // Declared after the queue and the owners, so it is destroyed before both.
    p2World world(p2Vec2(0.0f, 0.0f));
    p2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    p2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1.0f;
    // 71 * 71 = 5041 unit boxes at a spacing of 0.95 overlap all their neighbours by 0.05. That
    // makes 2 * 70 * 71 = 9940 side pairs and 2 * 70 * 70 = 9800 diagonal ones, 19,740 in all.
    const int side = 71;
    for (int y = 0; y < side; ++y)
    {
        for (int x = 0; x < side; ++x)
        {
            owners.emplace_back(new AutoMassOwner());
            p2BodyDef def;
            def.type = p2_dynamicBody;
            def.position.Set(x * 0.95f, y * 0.95f);
            def.allowSleep = false;
            def.owner = owners.back().get();
            world.CreateBody(&def)->CreateFixture(&fixture, true);
        }
    }
    // Contacts are created by hand here because no Step call does it; without them the collide
    // stage would have nothing to work on.
    world.m_contactManager.FindNewContacts();
    p2ContactManager& cm = world.m_contactManager;
    for (auto _ : state)
    {
        if (tasks)
        {
            world.CollideTasks();
        }
        else
        {
            // The serial path goes through both contact lists, the ordinary one and then the
            // bullets.
            cm.Collide(cm.m_contacts.data(), static_cast<int>(cm.m_contacts.size()));
            cm.Collide(cm.m_bulletContacts.data(), static_cast<int>(cm.m_bulletContacts.size()));
        }
    }
    p2ResetGlobals();
    state.counters["contacts"] = world.GetContactCount();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * world.GetContactCount());
}
BENCHMARK(BM_CollideStage)->ArgNames({"workers", "tasks"})->Args({8, 0})->Args({8, 1})->Unit(benchmark::kMillisecond);

// Pair search after 1,000 of 10,000 proxies moved out of their fat boxes.
struct PairScene
{
    static const int kCount = 10000;
    static const int kMoved = 1000;

    PairScene()
    {
        // A fixed seed gives both pair benchmarks the same boxes.
        uint32_t seed = 12345u;
        boxes.resize(kCount);
        for (int i = 0; i < kCount; ++i)
        {
            // Lower corners fall in a square of about 300 x 300 units, in steps of 0.003.
            float x = (NextRandom(&seed) % 100000) * 0.003f;
            float y = (NextRandom(&seed) % 100000) * 0.003f;
            boxes[i].lowerBound.Set(x, y);
            boxes[i].upperBound.Set(x + 1.0f, y + 1.0f);
            // The user data is the index plus one, so that proxy 0 does not carry a null pointer.
            ids.push_back(broadPhase.CreateProxy(boxes[i], reinterpret_cast<void*>(static_cast<intptr_t>(i + 1))));
        }
        Count counter;
        // Uses up the pairs of the newly created proxies, so that later updates deal only with
        // those that Move has shifted.
        broadPhase.UpdatePairs(&counter);
        // Takes every tenth index: 0, 10, 20, up to 9990.
        for (int i = 0; i < kMoved; ++i)
            moved.push_back(i * (kCount / kMoved));
    }

    // Moves the chosen proxies 2 units out and back on alternate calls, each time out of their fat boxes.
    void Move()
    {
        flip = !flip;
        float dx = flip ? 2.0f : -2.0f;
        for (int index : moved)
        {
            // Starts from the original box, which is never changed, so repeated calls alternate
            // between two exact positions and do not drift.
            p2AABB aabb = boxes[static_cast<size_t>(index)];
            if (flip)
            {
                aabb.lowerBound.x += 2.0f;
                aabb.upperBound.x += 2.0f;
            }
            broadPhase.MoveProxy(ids[static_cast<size_t>(index)], aabb, p2Vec2(dx, 0.0f));
        }
    }

    // The callback that UpdatePairs reports to; it counts pairs and ignores the user data.
    struct Count
    {
        void AddPair(void*, void*) { ++pairs; }
        int64_t pairs = 0;
    };

    p2BroadPhase broadPhase;
    std::vector<p2AABB> boxes;
    std::vector<int> ids;
    std::vector<int> moved; // indices into boxes and ids
    bool flip = false;
};

void BM_UpdatePairs(benchmark::State& state)
{
    PairScene scene;
    int64_t pairs = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Moving the proxies also updates the tree, so it is kept out of the timed part.
        scene.Move();
        state.ResumeTiming();
        PairScene::Count counter;
        scene.broadPhase.UpdatePairs(&counter);
        // Holds the last iteration's count. The two positions of the moved proxies can give
        // different counts, so the value depends on whether the number of iterations is odd or
        // even.
        pairs = counter.pairs;
    }
    state.counters["pairs"] = static_cast<double>(pairs);
}
BENCHMARK(BM_UpdatePairs)->Unit(benchmark::kMicrosecond);

// The same pairs by testing every moved proxy's fat box against every other one, without duplicates.
void BM_UpdatePairsBruteForce(benchmark::State& state)
{
    PairScene scene;
    // A flag per proxy, so the inner loop can tell in one read whether the other box moved as
    // well.
    std::vector<char> isMoved(PairScene::kCount, 0);
    for (int index : scene.moved)
        isMoved[static_cast<size_t>(index)] = 1;
    int64_t pairs = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.Move();
        state.ResumeTiming();
        int64_t count = 0;
        const p2BroadPhase& bp = scene.broadPhase;
        for (int a : scene.moved)
        {
            // Compares the enlarged boxes, as the pair update does; the tight ones would give
            // fewer pairs.
            const p2AABB& boxA = bp.GetFatAABB(scene.ids[static_cast<size_t>(a)]);
            for (int b = 0; b < PairScene::kCount; ++b)
            {
                // A pair of two moved proxies would come up twice, so it counts only from the
                // lower index: 10 and 20 count at a = 10 and are skipped at a = 20. A pair with an
                // unmoved proxy comes up once, whatever the order.
                if (b == a || (isMoved[static_cast<size_t>(b)] && b < a))
                    continue;
                if (p2TestOverlap(boxA, bp.GetFatAABB(scene.ids[static_cast<size_t>(b)])))
                    ++count;
            }
        }
        benchmark::DoNotOptimize(count);
        pairs = count;
        state.PauseTiming();
        // Keeps the move buffer from growing: the tree's own search is not measured here.
        PairScene::Count drain;
        scene.broadPhase.UpdatePairs(&drain);
        // The same untimed update checks the scan, since both must find equally many pairs for the
        // times to be comparable.
        if (drain.pairs != count)
            state.SkipWithError("brute force and pair update disagree");
        state.ResumeTiming();
    }
    state.counters["pairs"] = static_cast<double>(pairs);
}
BENCHMARK(BM_UpdatePairsBruteForce)->Unit(benchmark::kMicrosecond);

// Churn of 16..640-byte blocks: a pool of live blocks where each round frees one and takes another.
struct Churn
{
    // kRounds must not be below kLive, because the first kLive sizes also fill the pool before the
    // timed rounds.
    static const int kLive = 4096;
    static const int kRounds = 1 << 16;
    Churn()
    {
        // Sizes and slots are drawn in advance, so the timed loops contain no random number work
        // and both allocators get the same sequence.
        uint32_t seed = 777u;
        for (int i = 0; i < kRounds; ++i)
        {
            // The remainder lies in 0..624, so sizes run from 16 to 640 inclusive.
            sizes.push_back(16 + static_cast<int>(NextRandom(&seed) % 625));
            slots.push_back(static_cast<int>(NextRandom(&seed) % kLive));
        }
    }
    std::vector<int> sizes;
    std::vector<int> slots;
};

void BM_BlockAllocatorChurn(benchmark::State& state)
{
    Churn churn;
    p2BlockAllocator allocator(kMemPhysics2D);
    std::vector<void*> live(Churn::kLive);
    // The block allocator's Free takes the size of the block, so it has to be kept for each slot;
    // std::free needs none.
    std::vector<int> liveSize(Churn::kLive);
    for (int i = 0; i < Churn::kLive; ++i)
    {
        liveSize[i] = churn.sizes[i];
        live[i] = allocator.Allocate(liveSize[i]);
    }
    for (auto _ : state)
    {
        for (int i = 0; i < Churn::kRounds; ++i)
        {
            int slot = churn.slots[i];
            // Must come before liveSize changes: the block goes back with the size it was
            // allocated with. Slots keep their blocks from one benchmark iteration to the next.
            allocator.Free(live[slot], liveSize[slot]);
            liveSize[slot] = churn.sizes[i];
            live[slot] = allocator.Allocate(liveSize[slot]);
            *static_cast<char*>(live[slot]) = 1;
        }
        benchmark::ClobberMemory();
    }
    // Every slot holds a live block after the rounds, so one pass returns them all.
    for (int i = 0; i < Churn::kLive; ++i)
        allocator.Free(live[i], liveSize[i]);
    state.SetItemsProcessed(state.iterations() * Churn::kRounds);
}
BENCHMARK(BM_BlockAllocatorChurn);

// Follows the same steps as the block allocator's run, without the bookkeeping of sizes.
void BM_MallocChurn(benchmark::State& state)
{
    Churn churn;
    std::vector<void*> live(Churn::kLive);
    for (int i = 0; i < Churn::kLive; ++i)
        live[i] = std::malloc(static_cast<size_t>(churn.sizes[i]));
    for (auto _ : state)
    {
        for (int i = 0; i < Churn::kRounds; ++i)
        {
            int slot = churn.slots[i];
            std::free(live[slot]);
            live[slot] = std::malloc(static_cast<size_t>(churn.sizes[i]));
            *static_cast<char*>(live[slot]) = 1;
        }
        // Makes the compiler treat the bytes written to the blocks as observed, so the stores are
        // not removed.
        benchmark::ClobberMemory();
    }
    for (int i = 0; i < Churn::kLive; ++i)
        std::free(live[i]);
    state.SetItemsProcessed(state.iterations() * Churn::kRounds);
}
BENCHMARK(BM_MallocChurn);
}
