#pragma once
// CFileDialog: the open and save file choosers. DoModal shows the chooser over its parent and
// answers IDOK or IDCANCEL; GetPathName then gives the chosen file's full path. The chooser is
// Qt's QFileDialog by default; tests install a presenter so no chooser waits for a person.

#include "platform/core/CString.h"
#include "platform/gui/DialogTypes.h"
#include "platform/gui/WindowTypes.h"

#include <functional>

class CWnd;

inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;

namespace pxr9::gui {

struct FileDialogRequest
{
    HWND owner;
    bool open;          // an open chooser; otherwise a save chooser
    CString fileName;   // the name the chooser starts with ("*.xj")
    CString filter;     // the filter text in the "text|pattern||" form
    CString initialDir; // empty: the chooser's own choice
    DWORD flags;        // OFN_*
};
// Answers IDOK with the chosen full path in `path`, or IDCANCEL.
using FileDialogPresenter = std::function<int(const FileDialogRequest&, CString& path)>;

// Replaces how file choosers are shown for the object's lifetime; nestable.
class ScopedFileDialogPresenter final
{
public:
    explicit ScopedFileDialogPresenter(FileDialogPresenter presenter);
    ~ScopedFileDialogPresenter();
    ScopedFileDialogPresenter(const ScopedFileDialogPresenter&) = delete;
    ScopedFileDialogPresenter& operator=(const ScopedFileDialogPresenter&) = delete;

private:
    FileDialogPresenter m_previous;
};

} // namespace pxr9::gui

class CFileDialog
{
public:
    CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);

    INT_PTR DoModal();
    // The chosen file's full path; empty before a chooser ended with IDOK.
    [[nodiscard]] CString GetPathName() const { return m_path; }

    // The folder the chooser starts in; set before DoModal.
    CString m_initialDir;

private:
    bool m_open;
    CString m_fileName;
    CString m_filter;
    DWORD m_flags;
    CWnd* m_pParentWnd;
    CString m_path;
};
