#pragma once

#include "platform/transfer/Transfer.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace transfer {

// One transfer running on a thread of its own, so that the user-interface
// thread goes on (the hourglass ends) while it runs. The work must not touch
// the database: the program's connection belongs to the user-interface
// thread.
class Job {
public:
    using Work = std::function<Result()>;
    using Done = std::function<void(const Result&)>;

    // Starts `work` on a thread of its own. When it has ended, `done` (when
    // given) runs on the application's thread, from its event loop.
    static std::shared_ptr<Job> start(Work work, Done done = {});

    ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    bool finished() const;
    // Waits at most `milliseconds` for the end; true when it has ended.
    bool waitFor(int milliseconds) const;
    // What the work answered; meaningful once finished().
    Result result() const;

private:
    Job() = default;
    void run(const Work& work, const Done& done);
    void join();

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_ended;
    bool m_finished = false;
    Result m_result;
    std::thread m_thread;

    friend void waitForRunning();
};

// Waits for every transfer started and not yet ended. The program waits so
// before it quits, so no transfer is cut off half-way.
void waitForRunning();

// Whether a transfer is still running.
bool anyRunning();

} // namespace transfer
