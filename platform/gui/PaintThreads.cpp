#include "platform/gui/PaintThreads.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace pxr9::gui {
namespace {

// Threads beyond a few gain little: a page of a list written at once is bound by the memory's
// speed (six measured faster than four, eight no faster than six).
constexpr std::size_t kMaxThreads = 6;

std::unique_ptr<PaintThreads>& Instance()
{
    static std::unique_ptr<PaintThreads> threads;
    return threads;
}

} // namespace

// The workers wait for a new run (a new generation), paint their part of it and count down;
// everything a run shares is written under the mutex before the workers wake and read after they
// all counted down, so the caller's data is seen whole on both sides.
class PaintThreads::Workers final
{
public:
    explicit Workers(std::size_t count)
    {
        m_threads.reserve(count);
        for (std::size_t k = 0; k < count; ++k)
            m_threads.emplace_back([this, part = k + 1](std::stop_token stop) { Serve(part, stop); });
    }

    ~Workers()
    {
        for (std::jthread& thread : m_threads)
            thread.request_stop();
        m_wake.notify_all();
        // The jthreads join as they go.
    }

    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    [[nodiscard]] std::size_t Count() const { return m_threads.size(); }

    void Run(std::size_t parts, const std::function<void(std::size_t)>& paint)
    {
        {
            std::lock_guard lock(m_mutex);
            m_paint = &paint;
            m_parts = parts;
            m_pending = parts - 1;
            ++m_generation;
        }
        m_wake.notify_all();
        paint(0);
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_pending == 0; });
        m_paint = nullptr;
    }

private:
    void Serve(std::size_t part, const std::stop_token& stop)
    {
        std::size_t seen = 0;
        std::unique_lock lock(m_mutex);
        while (true) {
            if (!m_wake.wait(lock, stop, [this, seen] { return m_generation != seen; }))
                return;
            seen = m_generation;
            if (part >= m_parts)
                continue;
            const std::function<void(std::size_t)>& paint = *m_paint;
            lock.unlock();
            paint(part);
            lock.lock();
            if (--m_pending == 0)
                m_done.notify_one();
        }
    }

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::condition_variable m_done;
    const std::function<void(std::size_t)>* m_paint = nullptr; // the run's paint, while it runs
    std::size_t m_parts = 0;
    std::size_t m_pending = 0; // workers of the run not done yet
    std::size_t m_generation = 0;
    std::vector<std::jthread> m_threads;
};

bool OnApplicationThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application == nullptr || application->thread() == QThread::currentThread();
}

PaintThreads& PaintThreads::Get()
{
    std::unique_ptr<PaintThreads>& threads = Instance();
    if (!threads) {
        const std::size_t cores = std::max<std::size_t>(std::thread::hardware_concurrency(), 1);
        threads.reset(new PaintThreads(std::min(cores, kMaxThreads) - 1));
        // The workers' caches hold fonts and glyphs: they go before the font database does.
        qAddPostRoutine([] { Instance().reset(); });
    }
    return *threads;
}

PaintThreads::PaintThreads(std::size_t workers) : m_workers(std::make_unique<Workers>(workers)) {}

PaintThreads::~PaintThreads() = default;

std::size_t PaintThreads::Count() const
{
    return m_workers->Count() + 1;
}

void PaintThreads::Run(std::size_t parts, const std::function<void(std::size_t part)>& paint)
{
    parts = std::min(parts, Count());
    if (parts == 0)
        return;
    if (parts == 1) {
        paint(0);
        return;
    }
    m_workers->Run(parts, paint);
}

} // namespace pxr9::gui
