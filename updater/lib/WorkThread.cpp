/*
 * Runs an update task by its number. The constructor registers the handlers, Run calls the one for
 * m_nTask, and the handler leaves text and failure flag in the base class, where OnTaskDone picks
 * them up for the sink.
 */
#include "updater/lib/WorkThread.h"

namespace pxr9::updater {

void CWorkThread::OnTaskDone()
{
    m_sink.OnStatus(m_bFailed != 0, m_strText);
}

CInnerThread::CInnerThread(int task, UpdateContext& context, UpdateTaskOptions options, IUpdateTaskSink& sink,
                           std::stop_token stop)
    : CWorkThread(sink), m_nTask(task), m_context(context), m_options(std::move(options)), m_stop(std::move(stop))
{
    m_handlers[kDownloadUpdateTask] = [](CInnerThread& self) {
        const UpdateTaskResult result = DownloadUpdateTask(self.m_context, self.m_options, self.m_sink, self.m_stop);
        self.m_strText = result.text;
        self.m_bFailed = result.failed ? 1 : 0;
        return !result.failed;
    };
}

bool CInnerThread::Run()
{
    // find leaves the map unchanged for an unknown number; operator[] would add an empty handler,
    // and calling that throws.
    const auto handler = m_handlers.find(m_nTask);
    return handler != m_handlers.end() && handler->second(*this);
}

} // namespace pxr9::updater
