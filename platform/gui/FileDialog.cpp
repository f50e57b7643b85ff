/*
 * Runs the open and save choosers through a replaceable presenter. DoModal packs the dialog's
 * settings into a request, hands it to the current presenter and keeps the returned path only on
 * IDOK. One presenter serves all these dialogs: the Qt chooser, until a scoped object swaps in
 * another for its lifetime.
 */
#include "platform/gui/FileDialog.h"

#include "platform/gui/ControlSupport.h"
#include "platform/gui/NestedLoopPump.h"
#include "platform/gui/Wnd.h"

#include <QFileDialog>
#include <QStringList>

#include <memory>
#include <utility>

namespace pxr9::gui {
namespace {

// "Formula files (*.xj)|*.xj||" becomes Qt's "Formula files (*.xj)" list; a lone pattern stays a
// pattern.
QStringList QtFilters(const CString& filter)
{
    QStringList parts = detail::ToQString(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Captions and patterns alternate, hence the step of two. "Formula files (*.xj)|*.xj||" splits
    // into four parts, the last two empty, and that empty pair is skipped.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString caption = parts[i].trimmed();
        const QString pattern = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
        if (caption.isEmpty() && pattern.isEmpty()) {
            continue;
        }
        // A caption that already shows its pattern is kept; "Text|*.txt" becomes "Text (*.txt)",
        // because Qt reads the pattern from the parentheses.
        filters << (pattern.isEmpty() || caption.contains(pattern) ? caption
                                                                   : caption + QStringLiteral(" (") + pattern + ')');
    }
    return filters;
}

int ShowQtChooser(const FileDialogRequest& request, CString& path)
{
    CWnd* owner = CWnd::FromHandle(request.owner);
    const auto dialog = std::make_unique<QFileDialog>(owner != nullptr ? owner->GetWidget() : nullptr);
    dialog->setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // AnyFile accepts a name that does not exist yet, which saving needs, and so does opening with
    // OFN_CREATEPROMPT.
    dialog->setFileMode(request.open && (request.flags & OFN_CREATEPROMPT) == 0 ? QFileDialog::ExistingFile
                                                                                : QFileDialog::AnyFile);
    if (!request.initialDir.IsEmpty()) {
        dialog->setDirectory(detail::ToQString(request.initialDir));
    }
    if (const QStringList filters = QtFilters(request.filter); !filters.isEmpty()) {
        dialog->setNameFilters(filters);
    }
    // A start name such as "*.xj" is a pattern, not a file, so it is not preselected.
    if (!request.fileName.IsEmpty() && request.fileName.Find(L'*') < 0) {
        dialog->selectFile(detail::ToQString(request.fileName));
    }
    if ((request.flags & OFN_OVERWRITEPROMPT) == 0) {
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    }
    const pxr9::gui::detail::OwnedNestedLoop loop(request.owner, *dialog);
    // Accepting is not enough: a vanished owner or an empty selection also gives IDCANCEL, with
    // `path` left untouched.
    if (dialog->exec() != QDialog::Accepted || loop.OwnerGone() || dialog->selectedFiles().isEmpty()) {
        return IDCANCEL;
    }
    path = detail::ToCString(dialog->selectedFiles().front());
    return IDOK;
}

FileDialogPresenter& CurrentPresenter()
{
    static FileDialogPresenter presenter = ShowQtChooser;
    return presenter;
}

} // namespace

// Keeps the displaced presenter, so nested objects must end in reverse order for each to put back
// the one it found.
ScopedFileDialogPresenter::ScopedFileDialogPresenter(FileDialogPresenter presenter)
    : m_previous(std::exchange(CurrentPresenter(), std::move(presenter)))
{
}

ScopedFileDialogPresenter::~ScopedFileDialogPresenter()
{
    CurrentPresenter() = std::move(m_previous);
}

} // namespace pxr9::gui

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR /*lpszDefExt*/, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_open(bOpenFileDialog != FALSE), m_fileName(lpszFileName != nullptr ? lpszFileName : L""),
      m_filter(lpszFilter != nullptr ? lpszFilter : L""), m_flags(dwFlags), m_pParentWnd(pParentWnd)
{
}

INT_PTR CFileDialog::DoModal()
{
    const pxr9::gui::FileDialogRequest request{m_pParentWnd != nullptr ? m_pParentWnd->GetSafeHwnd() : nullptr,
                                               m_open,
                                               m_fileName,
                                               m_filter,
                                               m_initialDir,
                                               m_flags};
    CString chosen;
    const int result = pxr9::gui::CurrentPresenter()(request, chosen);
    // A cancelled run also clears the path left by an earlier successful one.
    m_path = result == IDOK ? chosen : CString();
    return result;
}
