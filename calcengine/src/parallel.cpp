#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace tq::parallel {

namespace {

thread_local bool tWorker = false;
std::atomic<bool> tStopping{false};
// Tests: the pieces of forEach left before the one that fails (0: none).
std::atomic<long> tFailIn{0};

int fromEnvironment() {
    if (const char* v = std::getenv("TOLMEX_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(v, &end, 10);
        if (end != v && *end == '\0' && n >= 1) return static_cast<int>(std::min(n, 256L));
    }
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void failIfDue() {
    long k = tFailIn.load(std::memory_order_relaxed);
    while (k > 0 && !tFailIn.compare_exchange_weak(k, k - 1)) {
    }
    if (k == 1) throw std::bad_alloc();
}

// Gives a task's failure to its handler; one that throws in turn is not let
// end the worker either.
void handOver(const std::function<void(std::exception_ptr)>& failed, std::exception_ptr e) {
    if (!failed) return;
    try {
        failed(e);
    } catch (...) {
    }
}

class Pool {
public:
    explicit Pool(int threads) {
        try {
            for (int i = 0; i < threads; ++i)
                threads_.emplace_back([this](std::stop_token stop) { loop(stop); });
        } catch (...) {
            close();  // no thread to be had: the ones made are ended, the caller goes without
            throw;
        }
    }
    ~Pool() { close(false); }
    void post(std::function<void()> task, std::function<void(std::exception_ptr)> failed) {
        {
            std::lock_guard lock(m_);
            queue_.push_back({std::move(task), std::move(failed)});
        }
        ready_.notify_one();
    }
    // Waits until nothing is queued or running.
    void drain() {
        std::unique_lock lock(m_);
        idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
    }
    // Ends the threads once what runs is over; what is queued is run first,
    // or, with dropQueued, dropped (on the calling thread, after the
    // workers are gone).
    void close(bool dropQueued = true) {
        std::deque<Job> dropped;
        {
            std::lock_guard lock(m_);
            if (dropQueued) dropped.swap(queue_);
            for (auto& t : threads_) t.request_stop();
        }
        ready_.notify_all();
        for (auto& t : threads_)
            if (t.joinable()) t.join();
        threads_.clear();
    }

private:
    struct Job {
        std::function<void()> task;
        std::function<void(std::exception_ptr)> failed;
    };
    void loop(std::stop_token stop) {
        tWorker = true;
        std::unique_lock lock(m_);
        for (;;) {
            ready_.wait(lock, [&] { return !queue_.empty() || stop.stop_requested(); });
            if (queue_.empty()) return;
            Job job = std::move(queue_.front());
            queue_.pop_front();
            ++busy_;
            lock.unlock();
            // A task that throws ends neither the worker nor the program:
            // the error goes to whoever waits for the task.
            try {
                job.task();
            } catch (...) {
                handOver(job.failed, std::current_exception());
            }
            job = {};
            lock.lock();
            --busy_;
            if (queue_.empty() && busy_ == 0) idle_.notify_all();
        }
    }
    std::mutex m_;
    std::condition_variable ready_, idle_;
    std::deque<Job> queue_;
    int busy_ = 0;
    std::vector<std::jthread> threads_;
};

struct State {
    std::mutex m;
    int workers = 0;  // 0: not decided yet
    std::shared_ptr<Pool> pool;
    bool atExit = false;  // shutdown registered
};
// Never destroyed: runs kept in other statics may still hand work out or
// ask for the count while the program's statics go at exit.
State& state() {
    static State* s = new State;
    return *s;
}

// The pool (null with a single worker or after the shutdown), made on
// first use.
std::shared_ptr<Pool> pool(int* count = nullptr) {
    State& s = state();
    std::lock_guard lock(s.m);
    if (tStopping.load()) s.workers = 1;
    if (s.workers == 0) s.workers = fromEnvironment();
    if (!s.pool && s.workers > 1) {
        try {
            s.pool = std::make_shared<Pool>(s.workers);
        } catch (...) {
            s.workers = 1;  // no threads to be had: everything on the caller's
        }
        // Registered now, after the engine's own statics were built, the
        // shutdown runs before any of them is destroyed at exit.
        if (s.pool && !s.atExit) s.atExit = std::atexit(shutdown) == 0;
    }
    if (count) *count = s.workers;
    return s.pool;
}

}  // namespace

int workers() {
    int n = 1;
    pool(&n);
    return n;
}

void setWorkers(int n) {
    State& s = state();
    std::shared_ptr<Pool> old;
    {
        std::lock_guard lock(s.m);
        old = std::move(s.pool);
        s.workers = n >= 1 ? std::min(n, 256) : fromEnvironment();
    }
    if (old) old->drain();
}

void shutdown() {
    tStopping = true;
    State& s = state();
    std::shared_ptr<Pool> p;
    {
        std::lock_guard lock(s.m);
        p = std::move(s.pool);
        s.workers = 1;
    }
    if (p) p->close();
}

bool stopping() { return tStopping.load(std::memory_order_relaxed); }

void failPiece(long k) { tFailIn = std::max(0L, k); }

void callerPiece() {
    if (!tWorker) failIfDue();
}

bool onWorker() { return tWorker; }

bool post(std::function<void()> task, std::function<void(std::exception_ptr)> failed) {
    if (tWorker) return false;
    const std::shared_ptr<Pool> p = pool();
    if (!p) return false;
    p->post(std::move(task), std::move(failed));
    return true;
}

void forEach(size_t n, const std::function<void(size_t)>& f) {
    if (n == 0) return;
    int count = 1;
    const std::shared_ptr<Pool> p = tWorker ? nullptr : pool(&count);
    if (!p || n == 1) {
        for (size_t i = 0; i < n; ++i) {
            failIfDue();
            f(i);
        }
        return;
    }
    // Indices are handed out one at a time under a lock to whoever is free;
    // which thread computes an index changes nothing in its result.
    // A failure (out of memory) is handed to the caller once every index
    // is over, never left to end a worker.
    struct Shared {
        std::mutex m;
        std::condition_variable done;
        size_t next = 0, finished = 0, n = 0;
        const std::function<void(size_t)>* f = nullptr;
        std::exception_ptr failure;
        void work() {
            for (;;) {
                size_t i;
                {
                    std::lock_guard lock(m);
                    if (next >= n) return;
                    i = next++;
                }
                std::exception_ptr e;
                try {
                    failIfDue();
                    (*f)(i);
                } catch (...) {
                    e = std::current_exception();
                }
                std::lock_guard lock(m);
                if (e && !failure) failure = e;
                if (++finished == n) done.notify_all();
            }
        }
    };
    auto sh = std::make_shared<Shared>();
    sh->n = n;
    sh->f = &f;
    const size_t helpers = std::min(n - 1, static_cast<size_t>(count));
    for (size_t k = 0; k < helpers; ++k) p->post([sh] { sh->work(); }, nullptr);
    sh->work();
    std::unique_lock lock(sh->m);
    sh->done.wait(lock, [&] { return sh->finished == sh->n; });
    if (sh->failure) std::rethrow_exception(sh->failure);
}

}  // namespace tq::parallel
