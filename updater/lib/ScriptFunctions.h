#pragma once
// The five functions the updater offers to update scripts: update_config, update_src_folder,
// update_des_folder, update_cmy_name and copy_folder. Each reads or changes the update context it
// was made with.

#include "updater/lib/UpdateContext.h"

#include "outside/zvbase/ZvBase.h"

#include <memory>
#include <vector>

namespace pxr9::updater {

// Base of the updater's script functions: every parameter name is empty text.
class UpdaterScriptFunction : public zv::uiCalcFunc
{
public:
    explicit UpdaterScriptFunction(UpdateContext& context) : m_context(context) {}
    const char* ParamName(int index) const override { return ""; }

protected:
    UpdateContext& m_context;
};

class update_config_script_func_cls final : public UpdaterScriptFunction
{
public:
    using UpdaterScriptFunction::UpdaterScriptFunction;
    int ParamCount(int& out) const override;
    std::uint32_t ParamKind(int index) const override;
    zv::ScriptValue& Invoke(zv::ScriptValue& result, const zv::ScriptValue* arguments, void* unused) override;
};

// update_src_folder, update_des_folder and update_cmy_name: no parameters, one text result.
class ContextTextScriptFunction : public UpdaterScriptFunction
{
public:
    using UpdaterScriptFunction::UpdaterScriptFunction;
    int ParamCount(int& out) const override;
    std::uint32_t ParamKind(int index) const override;
    zv::ScriptValue& Invoke(zv::ScriptValue& result, const zv::ScriptValue* arguments, void* unused) override;

protected:
    [[nodiscard]] virtual std::string Text() const = 0;
};

class update_src_folder_script_func_cls final : public ContextTextScriptFunction
{
public:
    using ContextTextScriptFunction::ContextTextScriptFunction;

private:
    std::string Text() const override { return m_context.extractFolder; }
};

class update_des_folder_script_func_cls final : public ContextTextScriptFunction
{
public:
    using ContextTextScriptFunction::ContextTextScriptFunction;

private:
    std::string Text() const override { return m_context.installFolder; }
};

class update_cmy_name_script_func_cls final : public ContextTextScriptFunction
{
public:
    using ContextTextScriptFunction::ContextTextScriptFunction;

private:
    std::string Text() const override { return m_context.companyTag; }
};

class copy_folder_script_func_cls final : public UpdaterScriptFunction
{
public:
    using UpdaterScriptFunction::UpdaterScriptFunction;
    int ParamCount(int& out) const override;
    std::uint32_t ParamKind(int index) const override;
    zv::ScriptValue& Invoke(zv::ScriptValue& result, const zv::ScriptValue* arguments, void* unused) override;
};

// Owns the five functions and registers them with the framework under their names; they are
// unregistered when the object ends.
class UpdaterScriptFunctions final
{
public:
    explicit UpdaterScriptFunctions(UpdateContext& context);
    ~UpdaterScriptFunctions();
    UpdaterScriptFunctions(const UpdaterScriptFunctions&) = delete;
    UpdaterScriptFunctions& operator=(const UpdaterScriptFunctions&) = delete;

private:
    std::vector<std::pair<const char*, std::unique_ptr<zv::uiCalcFunc>>> m_functions;
};

} // namespace pxr9::updater
