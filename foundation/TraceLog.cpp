/*
 * Sets up the logging library for the whole program, either from log.conf beside the executable or
 * from a configuration built in code. ConfigureTraceLogs picks one of the two and applies it to
 * the loggers.
 */
#include "foundation/TraceLog.h"

#include "platform/core/Paths.h"

#include <easylogging++.h>

// The logging library's storage, defined once for the whole program.
INITIALIZE_EASYLOGGINGPP

namespace pxr9::foundation {

namespace {

// `logDir` must end with a slash, because the file names are appended to it directly.
el::Configurations BuiltInConfiguration(const std::string& logDir)
{
    el::Configurations conf;
    conf.setGlobally(el::ConfigurationType::Enabled, "true");
    conf.setGlobally(el::ConfigurationType::ToFile, "true");
    conf.setGlobally(el::ConfigurationType::ToStandardOutput, "true");
    conf.setGlobally(el::ConfigurationType::Format, "[%level | %datetime]  %msg");
    conf.setGlobally(el::ConfigurationType::SubsecondPrecision, "3");
    conf.setGlobally(el::ConfigurationType::PerformanceTracking, "false");
    conf.setGlobally(el::ConfigurationType::MaxLogFileSize, "1048576");
    conf.setGlobally(el::ConfigurationType::LogFlushThreshold, "0");
    // In this library's date format %M is the month and %m the minute, so 7 March 2024 gives
    // "trace_20240307.log".
    conf.set(el::Level::Trace, el::ConfigurationType::Filename, logDir + "trace_%datetime{%Y%M%d}.log");
    conf.set(el::Level::Error, el::ConfigurationType::Filename, logDir + "error_%datetime{%Y%M%d}.log");
    // This has to follow the global settings: setGlobally writes its value to every level, so a
    // later global "true" would switch these four on again.
    for (const el::Level level : {el::Level::Debug, el::Level::Fatal, el::Level::Warning, el::Level::Info})
        conf.set(level, el::ConfigurationType::Enabled, "false");
    return conf;
}

} // namespace

bool ConfigureTraceLogs()
{
    // Makes the library compare the file size with MaxLogFileSize while logging, not just when a
    // logger is configured.
    el::Loggers::addFlag(el::LoggingFlag::StrictLogFileSizeCheck);
    el::Loggers::addFlag(el::LoggingFlag::ColoredTerminalOutput);

    const CString appDir = GetAppDir();
    pxr9::core::CreateDirectories(appDir + L"log");
    const std::string confPath = (appDir + L"log.conf").ToUtf8();
    const bool fromFile = pxr9::core::FileExists(appDir + L"log.conf");
    // A configuration file sets what it names and nothing else.
    const el::Configurations conf = fromFile ? el::Configurations(confPath, /*useDefaultsForRemaining=*/false)
                                             : BuiltInConfiguration((appDir + L"log/").ToUtf8());
    // The set is also kept as the default, so loggers registered later start with it.
    el::Loggers::setDefaultConfigurations(conf, /*reconfigureExistingLoggers=*/true);
    el::Loggers::reconfigureAllLoggers(conf);
    return fromFile;
}

} // namespace pxr9::foundation
