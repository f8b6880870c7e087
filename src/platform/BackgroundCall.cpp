/*
 * Runs work on a thread of its own and polls its future every 10 ms, calling waiting between
 * polls.
 */
#include "platform/BackgroundCall.h"

#include <chrono>
#include <future>
#include <thread>

namespace platform {

void runInBackground(const std::function<void()>& work, const std::function<void()>& waiting) {
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread worker(std::move(task));
    try {
        while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            if (waiting)
                waiting();
        }
    } catch (...) {
        // Joined before rethrowing, since destroying a joinable std::thread terminates the
        // program.
        worker.join();
        throw;
    }
    worker.join();
    done.get();
}

} // namespace platform
