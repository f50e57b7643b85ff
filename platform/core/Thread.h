#pragma once
// A thread owned by an object: started with a body, joined by the destructor, which first asks the
// body to stop through its stop token.

#include <functional>
#include <stop_token>
#include <string>
#include <thread>

namespace pxr9::core {

class WorkerThread final
{
public:
    using Body = std::function<void(std::stop_token)>;

    WorkerThread() = default;
    // Starts the body at once. The name (its first 15 bytes) shows in debuggers and `top -H`.
    explicit WorkerThread(Body body, std::string name = {});
    // Requests a stop and joins.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts the body; a previous body must have been joined.
    void Start(Body body, std::string name = {});
    // Asks the body to stop (its stop token reports it); does not wait.
    void RequestStop();
    // Waits for the body to return, without asking it to stop; nothing happens when not started.
    void Join();
    // True from Start until Join (or the destructor) has waited for the body.
    [[nodiscard]] bool IsJoinable() const { return m_thread.joinable(); }
    [[nodiscard]] const std::string& Name() const { return m_name; }

private:
    std::string m_name;
    std::jthread m_thread;
};

} // namespace pxr9::core
