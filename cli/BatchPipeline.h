#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Answers pieces of batch input on worker threads while their answers keep
// the input's order: jobs go in in input order and come out in that order.
// A worker answers the lines of a job that it can answer without changing
// anything shared and stops at the first it cannot; the owner answers the
// rest on its own thread in a section during which no worker runs
// (Exclusive). When a section has changed what the workers read, every later
// job is answered again, so each answer is the one that answering every line
// in order on one thread gives. At most `capacity` jobs are held, their
// buffers used again: memory stays flat however long the input.
//
// Submit, Front, PopFront and Exclusive belong to the owner's thread.
class TBatchPipeline {
public:
    struct TJob {
        std::string Input;        // whole lines, each with its whole line break
        std::unique_ptr<char[]> Output; // room for the answers, kept from job to job
        std::size_t Room = 0;           // bytes of Output
        std::size_t Written = 0;        // bytes of answers at the start of Output
        std::size_t Taken = 0;    // bytes of Input answered, a whole number of lines
        long long Lines = 0;      // lines of Input answered
    };
    // Answers what it can of a job on a worker: sets Output, Written, Taken and Lines.
    // It must read nothing that the owner changes outside Exclusive.
    using TWork = std::function<void(TJob& job)>;

    TBatchPipeline(int workers, std::size_t capacity, TWork work);
    TBatchPipeline(const TBatchPipeline&) = delete;
    TBatchPipeline& operator=(const TBatchPipeline&) = delete;
    ~TBatchPipeline(); // stops and joins the workers; jobs not taken off are dropped

    bool IsFull() const;
    bool IsEmpty() const;
    // Queues a copy of input; the pipeline must not be full.
    void Submit(std::string_view input);
    // The oldest job once it is answered: waits for it when wait, otherwise
    // nullptr while it is not. It stays the owner's until PopFront.
    TJob* Front(bool wait);
    void PopFront();
    // Runs section while no worker runs. section returns whether it changed
    // what the workers read; then every job behind the front is answered again.
    void Exclusive(const std::function<bool()>& section);

private:
    enum class TState { Waiting, Running, Done };
    struct TSlot {
        TJob Job;
        TState State = TState::Waiting;
    };

    void Work();
    TSlot* FirstWaiting() const; // with m_mutex held

    TWork m_work;
    std::size_t m_capacity;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake; // for the workers: a job is waiting, or the pipeline stops
    std::condition_variable m_done; // for the owner: a job is answered, or a worker has stopped running
    std::deque<std::unique_ptr<TSlot>> m_slots; // in input order
    std::vector<std::unique_ptr<TSlot>> m_free; // taken off, their buffers kept for the next jobs
    int m_running = 0;
    bool m_paused = false;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
