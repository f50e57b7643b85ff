#pragma once
// The updater's own string table: each text in simplified Chinese (id), traditional Chinese
// (id + 300) and English (id + 700).

#include <string>

namespace pxr9::updater {

enum TextId : int
{
    kTextScriptLoaded = 103,
    kTextScriptLibraryMissing = 104,
    kTextHttpError = 105,
    kTextDownloading = 106,
    kTextDownloaded = 107,
    kTextCompleted = 108,
    kTextRestart = 110,
    kTextCancel = 111,
    kTextStart = 112,
    kTextAllAddressesFailed = 113,
    kTextLoadingScript = 114,
    kTextWindowTitle = 115,
    kTextDetails = 116,
    kTextRetry = 118,
    kTextOk = 119,
    kTextTerminalRunning = 120, // followed by the terminal's path
    kTextTitleLine = 122,
};

// The text for the language (0, 1, 2); empty for an unknown id or language.
[[nodiscard]] std::string LoadLangString(int id, int language);

// The parameter-error message shown when the address or the version is missing or unusable.
inline constexpr const char* kParameterErrorText = "更新参数错误,请检查软件版本及更新地址！";

} // namespace pxr9::updater
