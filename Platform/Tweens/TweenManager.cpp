#include "Platform/Tweens/TweenManager.h"
#include <algorithm>
#include "Platform/Tweens/Tween.h"

TweenManager& TweenManager::Get()
{
    // Never destroyed: tweens hold handles of the managed runtime, which may be gone at exit.
    static TweenManager* s_Manager = new TweenManager();
    return *s_Manager;
}

Tween* TweenManager::Add(Tween* tween)
{
    tween->SetSerial(++m_LastSerial);
    m_Tweens.push_back(Entry{tween, true});
    return tween;
}

Tween* TweenManager::Find(uint64_t serial) const
{
    for (const Entry& entry : m_Tweens)
        if (entry.tween->Serial() == serial)
            return entry.tween->IsAlive() ? entry.tween : nullptr;
    return nullptr;
}

void TweenManager::Update(float deltaTime)
{
    // Tweens started by this tick's callbacks wait for the next one.
    const size_t count = m_Tweens.size();
    bool anyDead = false;
    for (size_t i = 0; i < count; ++i)
    {
        Tween* tween = m_Tweens[i].tween;
        // A fresh tween's first tick takes no time: it reads its start in the frame that made it and
        // lands on its end exactly its duration later.
        const float step = m_Tweens[i].fresh ? 0.0f : deltaTime;
        m_Tweens[i].fresh = false;
        tween->Advance(step);
        anyDead = anyDead || !tween->IsAlive();
    }
    // Tweens killed by a later one's callback are swept at the next tick.
    if (!anyDead)
        return;
    auto dead = std::stable_partition(m_Tweens.begin(), m_Tweens.end(),
                                      [](const Entry& entry) { return entry.tween->IsAlive(); });
    for (auto it = dead; it != m_Tweens.end(); ++it)
        delete it->tween;
    m_Tweens.erase(dead, m_Tweens.end());
}

void TweenManager::ForEach(const std::function<void(Tween&)>& visit)
{
    const size_t count = m_Tweens.size();
    for (size_t i = 0; i < count; ++i)
        if (m_Tweens[i].tween->IsAlive())
            visit(*m_Tweens[i].tween);
}

size_t TweenManager::Count() const
{
    size_t alive = 0;
    for (const Entry& entry : m_Tweens)
        alive += entry.tween->IsAlive() ? 1 : 0;
    return alive;
}

void TweenManager::Clear()
{
    std::vector<Entry> tweens;
    tweens.swap(m_Tweens);
    for (const Entry& entry : tweens)
        delete entry.tween;
}
