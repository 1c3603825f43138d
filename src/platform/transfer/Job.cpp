#include "platform/transfer/Job.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <chrono>
#include <vector>

namespace transfer {

namespace {

// Every job started whose thread has not been joined yet. A job's thread
// never holds the job's last reference, so a job is never destroyed on its
// own thread.
std::mutex g_jobsMutex;
std::vector<std::shared_ptr<Job>> g_jobs;

// Jobs tell their ends to the main thread one at a time. Qt's queue of
// posted events is guarded by a lock of Qt's own, which the thread checker
// cannot see in a Qt built without it: two jobs ending together would look
// like a race there, and a checked run must fail on races of ours alone.
std::mutex g_endsMutex;

// Takes the ended jobs out of the list; their threads are joined when the
// last reference goes.
void forgetEnded()
{
    std::vector<std::shared_ptr<Job>> ended;
    {
        const std::lock_guard lock(g_jobsMutex);
        for (auto it = g_jobs.begin(); it != g_jobs.end();) {
            if ((*it)->finished()) {
                ended.push_back(std::move(*it));
                it = g_jobs.erase(it);
            } else {
                ++it;
            }
        }
    }
}

} // namespace

std::shared_ptr<Job> Job::start(Work work, Done done)
{
    forgetEnded();
    std::shared_ptr<Job> job(new Job);
    {
        const std::lock_guard lock(g_jobsMutex);
        g_jobs.push_back(job);
    }
    Job* self = job.get();
    job->m_thread = std::thread([self, work = std::move(work), done = std::move(done)] { self->run(work, done); });
    return job;
}

void Job::run(const Work& work, const Done& done)
{
    Result r;
    try {
        r = work();
    } catch (const std::exception& e) {
        r = {Outcome::Failed, QString::fromUtf8(e.what())};
    } catch (...) {
        r = {Outcome::Failed, QStringLiteral("The transfer stopped unexpectedly.")};
    }
    if (done) {
        if (QCoreApplication* application = QCoreApplication::instance()) {
            const std::lock_guard lock(g_endsMutex);
            QMetaObject::invokeMethod(application, [done, r] { done(r); }, Qt::QueuedConnection);
        }
    }
    {
        const std::lock_guard lock(m_mutex);
        m_result = r;
        m_finished = true;
    }
    m_ended.notify_all();
}

Job::~Job() { join(); }

void Job::join()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

bool Job::finished() const
{
    const std::lock_guard lock(m_mutex);
    return m_finished;
}

bool Job::waitFor(int milliseconds) const
{
    std::unique_lock lock(m_mutex);
    return m_ended.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_finished; });
}

Result Job::result() const
{
    const std::lock_guard lock(m_mutex);
    return m_result;
}

void waitForRunning()
{
    std::vector<std::shared_ptr<Job>> jobs;
    {
        const std::lock_guard lock(g_jobsMutex);
        jobs.swap(g_jobs);
    }
    for (const auto& job : jobs)
        job->join();
}

bool anyRunning()
{
    const std::lock_guard lock(g_jobsMutex);
    for (const auto& job : g_jobs)
        if (!job->finished())
            return true;
    return false;
}

} // namespace transfer
