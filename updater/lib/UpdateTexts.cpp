/*
 * Keeps the updater's texts in three languages and looks one up by id. LoadLangString finds the
 * row in the table and picks the column for the language number; callers get a copy of the text,
 * so nothing they do to it changes the table.
 */
#include "updater/lib/UpdateTexts.h"

#include <map>

namespace pxr9::updater {

namespace {

// Each row must fill all three members: LoadLangString builds a std::string from the chosen
// pointer, which must not be null.
struct Texts
{
    const char* simplified;
    const char* traditional;
    const char* english;
};

const std::map<int, Texts>& Table()
{
    // Built at the first call and kept; C++ guarantees a single initialisation even if two threads
    // arrive together. A map keeps the first row of an id, so a repeated one would be dropped
    // without notice.
    static const std::map<int, Texts> table = {
        {kTextScriptLoaded, {"成功加载升级脚本！", "成功加載升級腳本！", "Successfully loaded the upgrade script！"}},
        {kTextScriptLibraryMissing,
         {"无法加载脚本库zvslib.zvl", "無法加載腳本庫zvslib.zvl", "Cannot load the script library zvslib.zvl"}},
        {kTextHttpError,
         {"无法下载文件，HTTP 错误码：%d", "無法下載文件，HTTP 錯誤碼：%d",
          "Cannot download the file, HTTP error code: %d"}},
        {kTextDownloading, {"正在下载更新包...", "正在下載更新包...", "Downloading update packages ..."}},
        {kTextDownloaded,
         {"下载成功，开始解压更新包...", "下載成功，開始解壓更新包...",
          "Download successful ,start extracting update package ..."}},
        {kTextCompleted, {"升级完成,已经更新至", "升級完成,已經更新至", "Upgrade Completed, Updated to"}},
        {kTextRestart, {"重启程序", "重啟程序", "Restart"}},
        {kTextCancel, {"取消", "取消", "Cancel"}},
        {kTextStart, {"开始升级", "開始升級", "Upgrade"}},
        {kTextAllAddressesFailed,
         {"所有下载地址都不可用，请确保您的网络能够正常使用，再尝试一次！\n如果还是不能成功，请联系在线客服！谢谢！",
          "所有下載地址都不可用，請確保您的網絡能夠正常使用，再嘗試一次！\n如果還是不能成功，請聯繫在線客服！謝謝！",
          "Network Error:Retry Or Contact Customer service"}},
        {kTextLoadingScript, {"正在加载升级脚本...", "正在加載升級腳本...", "Loading the Upgrade Script ..."}},
        {kTextWindowTitle, {"自动更新程序", "自動更新程序", "Automatic Update"}},
        {kTextDetails, {"更新说明", "更新說明", "Update Details"}},
        {kTextRetry, {"重试", "重試", "Retry"}},
        {kTextOk, {"确定", "確定", "OK"}},
        {kTextTerminalRunning, {"交易终端仍在运行：", "交易終端仍在運行：", "The terminal is still running: "}},
        {kTextTitleLine, {"PXR9 交易系统自动更新程序", "PXR9 交易系統自動更新程序", ""}},
    };
    return table;
}

} // namespace

// An unknown id and a language outside 0..2 both give an empty string. Empty is no sure sign of
// either, as kTextTitleLine has an empty English text.
std::string LoadLangString(int id, int language)
{
    const auto found = Table().find(id);
    if (found == Table().end())
        return {};
    switch (language) {
    case 0:
        return found->second.simplified;
    case 1:
        return found->second.traditional;
    case 2:
        return found->second.english;
    default:
        return {};
    }
}

} // namespace pxr9::updater
