/*
 * Lets update scripts fill and read the UpdateContext and copy folders. UpdaterScriptFunctions
 * creates the function objects over one shared context and registers them by name; from then on
 * the framework calls Invoke with the script's arguments. The context must outlive the object,
 * since each function keeps a reference to it.
 */
#include "updater/lib/ScriptFunctions.h"

#include "updater/lib/FolderTree.h"

namespace pxr9::updater {

namespace {

// Values of the first argument of update_config; they choose where its text goes.
enum ConfigKind : std::int32_t
{
    kMainPackage = 1,
    kSpare = 2,
    kResourcePackage = 3,
};

} // namespace

int update_config_script_func_cls::ParamCount(int& out) const
{
    out = 0;
    return 2;
}

// Index 0 is the kind and index 1 the text; -1, which the other functions answer with their
// result's kind, gives kNone here.
std::uint32_t update_config_script_func_cls::ParamKind(int index) const
{
    switch (index) {
    case 0:
        return zv::ScriptValue::kInteger;
    case 1:
        return zv::ScriptValue::kText;
    default:
        return zv::ScriptValue::kNone;
    }
}

zv::ScriptValue& update_config_script_func_cls::Invoke(zv::ScriptValue& result, const zv::ScriptValue* arguments, void*)
{
    const std::int32_t kind = zv::IntegerOf(arguments[0]);
    const std::string text = zv::TextOf(arguments[1]);
    // Package addresses add up in call order, while a repeated spare configuration replaces the
    // earlier one. Resource packages are kept only when a company tag is set, and an unknown kind
    // is ignored.
    if (kind == kMainPackage)
        m_context.packageUrls.push_back(text);
    else if (kind == kSpare)
        m_context.spareConfig = text;
    else if (kind == kResourcePackage && !m_context.companyTag.empty())
        m_context.resourcePackageUrls.push_back(text);
    zv::ReleaseValue(result);
    return result;
}

int ContextTextScriptFunction::ParamCount(int& out) const
{
    out = 0;
    return 0;
}

std::uint32_t ContextTextScriptFunction::ParamKind(int index) const
{
    return index == -1 ? zv::ScriptValue::kText : zv::ScriptValue::kNone;
}

zv::ScriptValue& ContextTextScriptFunction::Invoke(zv::ScriptValue& result, const zv::ScriptValue*, void*)
{
    zv::SetTextResult(result, Text());
    return result;
}

int copy_folder_script_func_cls::ParamCount(int& out) const
{
    out = 0;
    return 2;
}

std::uint32_t copy_folder_script_func_cls::ParamKind(int index) const
{
    // Index -1 stands for the result, the 1 or 0 that Invoke sets; both parameters are text.
    return index == -1 ? zv::ScriptValue::kInteger : zv::ScriptValue::kText;
}

zv::ScriptValue& copy_folder_script_func_cls::Invoke(zv::ScriptValue& result, const zv::ScriptValue* arguments, void*)
{
    const std::string source = zv::TextOf(arguments[0]);
    const std::string destination = zv::TextOf(arguments[1]);
    // An empty path gives 0 without starting a copy.
    const bool copied = !source.empty() && !destination.empty() && CopyFolderTree(destination, source, destination);
    zv::SetIntegerResult(result, copied ? 1 : 0);
    return result;
}

UpdaterScriptFunctions::UpdaterScriptFunctions(UpdateContext& context)
{
    m_functions.emplace_back("update_config", std::make_unique<update_config_script_func_cls>(context));
    m_functions.emplace_back("update_src_folder", std::make_unique<update_src_folder_script_func_cls>(context));
    m_functions.emplace_back("update_des_folder", std::make_unique<update_des_folder_script_func_cls>(context));
    m_functions.emplace_back("update_cmy_name", std::make_unique<update_cmy_name_script_func_cls>(context));
    m_functions.emplace_back("copy_folder", std::make_unique<copy_folder_script_func_cls>(context));
    // The framework gets a bare pointer while m_functions keeps ownership, hence the unregistering
    // in the destructor.
    for (const auto& [name, function] : m_functions)
        zv::RegisterScriptFunction(name, function.get());
}

UpdaterScriptFunctions::~UpdaterScriptFunctions()
{
    for (const auto& [name, function] : m_functions) {
        // Removes a name only while it still leads to this object's function, so a later
        // registration by someone else survives.
        if (zv::FindScriptFunction(name) == function.get())
            zv::RegisterScriptFunction(name, nullptr);
    }
}

} // namespace pxr9::updater
