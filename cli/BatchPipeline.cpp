/*
 * Runs jobs on a fixed set of threads over one queue guarded by one mutex. Submit appends a slot,
 * a worker marks the oldest waiting one Running, answers it with the mutex released and marks it
 * Done, and the owner takes it with Front and then PopFront. The slot's state carries that
 * handover; workers sleep on m_wake, the owner on m_done.
 */
#include "BatchPipeline.h"

TBatchPipeline::TBatchPipeline(int workers, std::size_t capacity, TWork work)
    : m_work(std::move(work))
    , m_capacity(capacity)
{
    // Needs at least one worker: with none, no job becomes Done and Front(true) waits forever.
    for (int i = 0; i < workers; ++i)
        m_threads.emplace_back([this] { Work(); });
}

TBatchPipeline::~TBatchPipeline()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // A worker in the middle of a job finishes it before it sees m_stopping, so the join can last
    // as long as one job.
    for (std::thread& thread : m_threads)
        thread.join();
}

bool TBatchPipeline::IsFull() const
{
    const std::lock_guard lock(m_mutex);
    return m_slots.size() >= m_capacity;
}

bool TBatchPipeline::IsEmpty() const
{
    const std::lock_guard lock(m_mutex);
    return m_slots.empty();
}

void TBatchPipeline::Submit(std::string_view input)
{
    std::unique_ptr<TSlot> slot;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_free.empty()) {
            slot = std::move(m_free.back());
            m_free.pop_back();
        }
    }
    if (!slot)
        slot = std::make_unique<TSlot>();
    // Filled before the workers can see it.
    slot->Job.Input.assign(input);
    slot->Job.Written = 0;
    slot->Job.Taken = 0;
    slot->Job.Lines = 0;
    slot->State = TState::Waiting;
    {
        const std::lock_guard lock(m_mutex);
        m_slots.push_back(std::move(slot));
    }
    m_wake.notify_one();
}

TBatchPipeline::TJob* TBatchPipeline::Front(bool wait)
{
    std::unique_lock lock(m_mutex);
    if (m_slots.empty())
        return nullptr;
    if (wait)
        m_done.wait(lock, [this] { return m_slots.front()->State == TState::Done; });
    else if (m_slots.front()->State != TState::Done)
        return nullptr;
    // The pointer outlives the lock because the deque holds pointers to slots and workers pick
    // only Waiting ones.
    return &m_slots.front()->Job;
}

void TBatchPipeline::PopFront()
{
    // The front must be Done: a slot still Running would be handed out again by Submit while its
    // worker writes to it.
    const std::lock_guard lock(m_mutex);
    m_free.push_back(std::move(m_slots.front()));
    m_slots.pop_front();
}

void TBatchPipeline::Exclusive(const std::function<bool()>& section)
{
    {
        std::unique_lock lock(m_mutex);
        // Set before the wait, so that no worker starts another job and m_running can only fall to
        // 0.
        m_paused = true;
        m_done.wait(lock, [this] { return m_running == 0; });
    }
    const bool changed = section();
    {
        const std::lock_guard lock(m_mutex);
        // Starts at 1: the front keeps its answers, the later jobs lose theirs.
        if (changed)
            for (std::size_t i = 1; i < m_slots.size(); ++i)
                m_slots[i]->State = TState::Waiting;
        m_paused = false;
    }
    m_wake.notify_all();
}

TBatchPipeline::TSlot* TBatchPipeline::FirstWaiting() const
{
    for (const std::unique_ptr<TSlot>& slot : m_slots)
        if (slot->State == TState::Waiting)
            return slot.get();
    return nullptr;
}

void TBatchPipeline::Work()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || (!m_paused && FirstWaiting() != nullptr); });
        if (m_stopping)
            return;
        TSlot* slot = FirstWaiting();
        slot->State = TState::Running;
        ++m_running;
        lock.unlock();
        TJob& job = slot->Job;
        // A job sent back by Exclusive still holds the counts of its earlier run.
        job.Written = 0;
        job.Taken = 0;
        job.Lines = 0;
        m_work(job);
        lock.lock();
        slot->State = TState::Done;
        --m_running;
        m_done.notify_all();
    }
}
