#pragma once
// Our stand-in for the update framework the updater is built on: script values, the base class of
// script functions and their registry by name, the built-in script library ("zvslib.zvl": exec,
// create_dir, del_path), worker threads and a pause. Only what the updater calls is here.
//
// Threads: the registry and the built-in functions may be used from any thread. A zvThread runs on
// a thread of its own; the handle StartThread returns joins it.

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zv {

// A script value: kind, reserved word and an 8-byte payload (a 32-bit integer for kind 2, a pointer
// to text for kind 3, a pointer to another value when the reference bit is set).
struct ScriptValue
{
    static constexpr std::uint32_t kNone = 0;
    static constexpr std::uint32_t kInteger = 2;
    static constexpr std::uint32_t kText = 3;
    static constexpr std::uint32_t kReferenceBit = 0x400;

    std::uint32_t kind = kNone;
    std::uint32_t reserved = 0;
    union
    {
        std::int32_t integer;
        char* text;
        ScriptValue* reference;
        std::uint64_t raw = 0;
    } payload;
};
static_assert(sizeof(ScriptValue) == 16, "script values are 16 bytes");

// The value a reference leads to (the value itself when it is no reference).
[[nodiscard]] const ScriptValue& Dereference(const ScriptValue& value);
// Makes the value a text holding a copy of `text`; a previous text is released first.
void SetTextResult(ScriptValue& value, const std::string& text);
void SetIntegerResult(ScriptValue& value, std::int32_t integer);
// Frees a text the value holds and makes it kind 0.
void ReleaseValue(ScriptValue& value);
// The text of a text value (after dereferencing); empty for other kinds.
[[nodiscard]] std::string TextOf(const ScriptValue& value);
[[nodiscard]] std::int32_t IntegerOf(const ScriptValue& value);

// Base of a function that scripts may call.
class uiCalcFunc
{
public:
    virtual ~uiCalcFunc() = default;
    // Name of parameter `index` (-1: the result); null for an unknown index.
    virtual const char* ParamName(int index) const { return nullptr; }
    virtual int ParamCount(int& out) const
    {
        out = 0;
        return 0;
    }
    // Kind of parameter `index` (-1: the result).
    virtual std::uint32_t ParamKind(int index) const = 0;
    // Runs the function; the arguments are 16-byte values in order.
    virtual ScriptValue& Invoke(ScriptValue& result, const ScriptValue* arguments, void* unused) = 0;
};

// Registers (or replaces) the function under `name`; the registry does not own it.
void RegisterScriptFunction(const std::string& name, uiCalcFunc* function);
// The function registered under `name`, or null.
[[nodiscard]] uiCalcFunc* FindScriptFunction(const std::string& name);
// Forgets every registered function. For tests.
void ClearScriptFunctions();

// Loads a script library by name. The built-in library "zvslib.zvl" always loads; any other name
// fails.
[[nodiscard]] bool LoadScriptLibrary(const std::string& name);

// Calls a function of the loaded script libraries with text arguments; false for an unknown name
// or a failed call. Built in:
//   "exec" (program, argument...): starts the program with those arguments as its argument list
//     (never through a shell) and does not wait for it;
//   "create_dir" (folder): creates the folder (0700) and its missing parents;
//   "del_path" (path): deletes the path with everything under it, following no symbolic link.
bool CallScriptFunction(const std::string& name, const std::vector<std::string>& arguments);

// A task run on a framework thread: Run, then OnTaskDone.
class zvThread
{
public:
    virtual ~zvThread() = default;
    virtual bool Run() { return false; }
    virtual void OnTaskDone() {}
};

// Owns a started task and its thread; destruction waits for the task to finish.
class ThreadHandle final
{
public:
    ThreadHandle() = default;
    explicit ThreadHandle(std::unique_ptr<zvThread> task);
    ~ThreadHandle();
    ThreadHandle(ThreadHandle&&) = default;
    ThreadHandle& operator=(ThreadHandle&&);
    void Join();
    [[nodiscard]] bool IsRunning() const { return m_thread.joinable(); }

private:
    std::unique_ptr<zvThread> m_task;
    std::thread m_thread;
};

// Starts the task's Run and then its OnTaskDone on a new thread and returns at once.
[[nodiscard]] ThreadHandle StartThread(std::unique_ptr<zvThread> task);

// Pauses the calling thread (on the clock tests drive).
void Pause(unsigned milliseconds);

} // namespace zv
