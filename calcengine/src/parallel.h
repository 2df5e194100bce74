// The engine's workers: a fixed pool of threads that the model runs, the
// spray block and the multiple application tool hand independent pieces of
// work to. Nothing handed out sums into shared state: each piece writes its
// own results, which the caller combines in index order, so the results do
// not depend on how many workers there are or which finishes first.
//
// TOLMEX_THREADS sets the number of workers (1: everything on the caller's
// thread, no pool at all); unset or not a positive number, the machine's
// cores.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>

namespace tq::parallel {

// Workers in use (at least 1).
int workers();
// Changes the number of workers for what is handed out from now on (tests
// and benchmarks); 0 goes back to TOLMEX_THREADS or the machine's cores.
// Waits for the work in hand to finish first.
void setWorkers(int n);

// Runs f(i) for every i in [0, n), spread over the workers with the calling
// thread taking part, and returns when all are done. Called from a worker
// itself, it runs them in turn there (no nesting, no deadlock).
void forEach(size_t n, const std::function<void(size_t)>& f);

// forEach over [0, n) in blocks of `block` indices: for loops whose every
// index is cheap.
template <class F>
void forEachIn(size_t n, size_t block, F&& f) {
    const size_t b = block > 0 ? block : 1;
    forEach((n + b - 1) / b, [&](size_t k) {
        const size_t end = std::min(n, (k + 1) * b);
        for (size_t i = k * b; i < end; ++i) f(i);
    });
}

// Hands a task to a worker and returns at once; false when there is no pool
// (1 worker, or after the shutdown) or the caller is itself a worker: the
// caller then does the work itself when it needs it. A task may also never
// run (the shutdown drops what has not begun). A task that throws ends
// neither its worker nor the program: `failed`, when given, gets the error
// on the worker, for whoever waits for the task.
bool post(std::function<void()> task, std::function<void(std::exception_ptr)> failed = nullptr);

// Ends the workers for good, before the statics that their work reads are
// destroyed: what has not begun is dropped, what runs is waited for (a run
// computed ahead stops at its next class, see stopping()), and from then on
// everything is computed on the caller's thread. Registered with atexit
// when the pool is first made, so it runs at exit (the program's close
// included) before any of the engine's statics goes; it may be run earlier.
void shutdown();
// True once the shutdown has begun.
bool stopping();

// Tests: the k-th piece of work that forEach hands out from now on (1: the
// next) throws std::bad_alloc, as running out of memory there would; 0
// turns it off.
void failPiece(long k);
// A piece of work the caller's thread takes on outside forEach (a drop
// class it asks for), counted for failPiece; nothing on a worker.
void callerPiece();

// True on one of the pool's threads.
bool onWorker();

}  // namespace tq::parallel
