/*
 * Gives scripts their runtime: tagged values, a table of native functions, a few built-in commands
 * and threads. Script code passes ScriptValue objects, which are read through TextOf and IntegerOf
 * and written through the two result setters. The function table is shared by all threads under
 * one lock. Built-in commands are chosen by name in CallScriptFunction and do not go through that
 * table.
 */
#include "outside/zvbase/ZvBase.h"

#include "platform/core/Clock.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

extern char** environ;

namespace zv {

namespace {

std::mutex& RegistryLock()
{
    // Built on first use, so functions can be registered during static initialisation in whatever
    // order the program's files start up.
    static std::mutex lock;
    return lock;
}

// Hands out the bare map; the caller must hold RegistryLock for as long as it uses it.
std::map<std::string, uiCalcFunc*>& Registry()
{
    static std::map<std::string, uiCalcFunc*> functions;
    return functions;
}

// Starts the program without waiting for it; the updater ends soon after each start, and its
// children are then re-parented.
bool Exec(const std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments.front().empty())
        return false;
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // The list must end with a null pointer. The other entries point into the arguments, which
    // outlive the spawn call.
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The first argument must be a path, as posix_spawn does not search PATH. True means started,
    // not finished well.
    return posix_spawn(&pid, argv.front(), nullptr, nullptr, argv.data(), environ) == 0;
}

bool CreateDir(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1 || arguments.front().empty())
        return false;
    std::error_code error;
    std::filesystem::create_directories(arguments.front(), error);
    // Judged by the error and not the return value, which is false for a folder that already
    // exists.
    if (error)
        return false;
    // Only the last folder gets mode 0700, even if it existed before; parents created on the way
    // keep their default mode.
    return ::chmod(arguments.front().c_str(), 0700) == 0;
}

bool DeletePath(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1 || arguments.front().empty())
        return false;
    std::error_code error;
    std::filesystem::remove_all(arguments.front(), error); // removes links, never their targets
    // A path that does not exist is no error, so deleting it again succeeds.
    return !error;
}

} // namespace

const ScriptValue& Dereference(const ScriptValue& value)
{
    const ScriptValue* current = &value;
    // A reference chain is followed a bounded number of steps, so a cycle cannot hang a script.
    for (int depth = 0; depth < 8; ++depth) {
        if (current->kind == 0xFFFF || !(current->kind & ScriptValue::kReferenceBit) || !current->payload.reference)
            return *current;
        current = current->payload.reference;
    }
    return *current;
}

// Frees only text the value itself holds; a reference is just cleared and its target left alone.
// The kind is read first, so the value must be initialised.
void ReleaseValue(ScriptValue& value)
{
    if (value.kind == ScriptValue::kText)
        std::free(value.payload.text);
    value.kind = ScriptValue::kNone;
    value.payload.raw = 0;
}

void SetTextResult(ScriptValue& value, const std::string& text)
{
    ReleaseValue(value);
    value.kind = ScriptValue::kText;
    // Allocated with strdup to match the free in ReleaseValue. The copy ends at the first zero
    // character.
    value.payload.text = strdup(text.c_str());
}

void SetIntegerResult(ScriptValue& value, std::int32_t integer)
{
    ReleaseValue(value);
    value.kind = ScriptValue::kInteger;
    value.payload.integer = integer;
}

std::string TextOf(const ScriptValue& value)
{
    const ScriptValue& target = Dereference(value);
    const std::uint32_t kind = target.kind & ~ScriptValue::kReferenceBit;
    return kind == ScriptValue::kText && target.payload.text ? std::string(target.payload.text) : std::string();
}

std::int32_t IntegerOf(const ScriptValue& value)
{
    const ScriptValue& target = Dereference(value);
    // Other kinds give 0; a text such as "12" is not converted.
    return (target.kind & ~ScriptValue::kReferenceBit) == ScriptValue::kInteger ? target.payload.integer : 0;
}

void RegisterScriptFunction(const std::string& name, uiCalcFunc* function)
{
    std::lock_guard guard(RegistryLock());
    // Registering a name again replaces its function.
    Registry()[name] = function;
}

uiCalcFunc* FindScriptFunction(const std::string& name)
{
    std::lock_guard guard(RegistryLock());
    const auto found = Registry().find(name);
    return found == Registry().end() ? nullptr : found->second;
}

void ClearScriptFunctions()
{
    std::lock_guard guard(RegistryLock());
    Registry().clear();
}

bool LoadScriptLibrary(const std::string& name)
{
    return name == "zvslib.zvl";
}

bool CallScriptFunction(const std::string& name, const std::vector<std::string>& arguments)
{
    if (name == "exec")
        return Exec(arguments);
    if (name == "create_dir")
        return CreateDir(arguments);
    if (name == "del_path")
        return DeletePath(arguments);
    // An unknown name gives the same answer as a failed command.
    return false;
}

ThreadHandle::ThreadHandle(std::unique_ptr<zvThread> task) : m_task(std::move(task))
{
    // Captures the task's own address, not the handle's, so the handle can be moved while the
    // thread runs. OnTaskDone runs on the worker thread too.
    m_thread = std::thread([task = m_task.get()] {
        task->Run();
        task->OnTaskDone();
    });
}

ThreadHandle::~ThreadHandle()
{
    Join();
}

ThreadHandle& ThreadHandle::operator=(ThreadHandle&& other)
{
    // Must come first: assigning to a std::thread that is still joinable ends the program, and the
    // old task must outlive its thread.
    Join();
    m_task = std::move(other.m_task);
    m_thread = std::move(other.m_thread);
    return *this;
}

void ThreadHandle::Join()
{
    // False for an empty, moved-from or already joined thread, so Join can be called repeatedly.
    if (m_thread.joinable())
        m_thread.join();
}

ThreadHandle StartThread(std::unique_ptr<zvThread> task)
{
    return ThreadHandle(std::move(task));
}

void Pause(unsigned milliseconds)
{
    Sleep(milliseconds);
}

} // namespace zv
