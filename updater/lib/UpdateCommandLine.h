#pragma once
// The updater's command line: "-first", "-clean", "-des:", "-restart_exe:", "-cmy:", "-lang:",
// "-version:", "-url:", "-comment:", and "-theme:" (the terminal's theme, so the wizard looks like the
// terminal that started it). A switch starts with '-', or with '/' when a switch of that name
// exists (so absolute paths stay plain arguments); its name is matched without regard to case. The
// first plain argument is the file name (the folder to delete in clean mode).

#include <string>
#include <vector>

// The parsed command line; strings are UTF-8.
struct CMyCommandLineInfo
{
    std::string m_strFileName;
    std::string m_strDes;
    std::string m_strCmy;
    std::string m_strUrl;
    std::string m_strComment;
    std::string m_strVersion;
    std::string m_strRestartExe;
    int m_nLang = 0;
    int m_nTheme = 0; // 0 dark, 1 light, as the terminal's theme setting
    int m_bFirst = 0;
    int m_bClean = 0;
};

namespace pxr9::updater {

// Parses the arguments after the program name. Unknown switches and further plain arguments are
// ignored; a language outside 0..2 (a theme outside 0..1) leaves it as it was, a value that is no
// number sets 0.
[[nodiscard]] CMyCommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments);

// True for an address the updater may download from: "https://" followed by a host.
[[nodiscard]] bool IsAcceptedPackageUrl(const std::string& url);
// True for a version of digits separated by single dots ("5.0.12").
[[nodiscard]] bool IsAcceptedVersion(const std::string& version);

// Removes one leading and then one trailing double quote from a value longer than two characters.
[[nodiscard]] std::string StripQuotes(std::string value);

} // namespace pxr9::updater
