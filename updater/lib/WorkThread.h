#pragma once
// The update task on a framework thread: CWorkThread keeps the task's last text and failure flag
// and hands them to the wizard when the task is done; CInnerThread runs the task by its number
// (1: DownloadUpdateTask).

#include "updater/lib/UpdateTask.h"

#include "outside/zvbase/ZvBase.h"

#include <functional>
#include <map>
#include <stop_token>
#include <string>

namespace pxr9::updater {

class CWorkThread : public zv::zvThread
{
public:
    explicit CWorkThread(IUpdateTaskSink& sink) : m_sink(sink) {}
    // Sends the last text with the failure flag to the sink.
    void OnTaskDone() override;

    std::string m_strText;
    unsigned char m_bFailed = 0;

protected:
    IUpdateTaskSink& m_sink;
};

class CInnerThread : public CWorkThread
{
public:
    static constexpr int kDownloadUpdateTask = 1;

    CInnerThread(int task, UpdateContext& context, UpdateTaskOptions options, IUpdateTaskSink& sink,
                 std::stop_token stop);
    // Runs the task registered under m_nTask; false when there is none or the task failed.
    bool Run() override;

    int m_nTask;

private:
    using Handler = std::function<bool(CInnerThread&)>;
    std::map<int, Handler> m_handlers;
    UpdateContext& m_context;
    UpdateTaskOptions m_options;
    std::stop_token m_stop;
};

} // namespace pxr9::updater
