/*
 * Gives workspace tests a working program state and simple pane contents. The sandbox fills a
 * program folder from the source tree, sets up process-wide singletons and a host window, and
 * takes them down at its end, so two sandboxes must not overlap. Views made from it get their
 * contents from the maker; these paint, save and load one code and record what reaches them. The
 * blob builders use the same offsets as the contents, so a test can hand a view a saved page
 * without saving one first.
 */
#include "testsupport/SourceTree.h"
#include "testsupport/WorkspaceTestSupport.h"

#include "workspace/PaneTreeBlob.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/DataBase.h"
#include "foundation/RunLog.h"
#include "outside/glossa/TextRes.h"
#include "outside/stashbook/Stashbook.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/Screenshot.h"
#include "ui/LangPublic.h"
#include "ui/PageWnd.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace pxr9::workspace::testing {
namespace {

namespace fs = std::filesystem;

// For codes from 0 up each channel stays within 40 to 239: code 1 gives RGB(93, 137, 71). The
// factors share no divisor with 200, so two codes get the same colour only when they lie a
// multiple of 200 apart.
COLORREF CodeColor(int codeId)
{
    return RGB((codeId * 53) % 200 + 40, (codeId * 97) % 200 + 40, (codeId * 31) % 200 + 40);
}

} // namespace

std::vector<std::uint8_t> TestContent::SaveState()
{
    if (m_kind == kPaneChart) {
        PageParam param;
        param.header.kind = kPaneChart;
        param.header.totalSize = kPageParamSize;
        param.codeId = m_codeId;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&param);
        return {bytes, bytes + sizeof(param)};
    }
    // Kinds other than the chart all save this record, with the code at offset 36, where LoadState
    // and PaneState expect it.
    std::vector<std::uint8_t> record(104, 0);
    PaneStateHeader header;
    header.kind = m_kind;
    header.totalSize = 104;
    std::memcpy(record.data(), &header, sizeof(header));
    std::memcpy(record.data() + 36, &m_codeId, sizeof(m_codeId));
    return record;
}

void TestContent::LoadState(std::span<const std::uint8_t> state)
{
    const std::size_t at = m_kind == kPaneChart ? offsetof(PageParam, codeId) : 36;
    // A state too short to hold the code leaves the content as it was. The record needs 40 bytes,
    // so the 24-byte state PaneState makes for other kinds is passed over.
    if (state.size() < at + sizeof(int))
        return;
    int codeId = 0;
    std::memcpy(&codeId, state.data() + at, sizeof(codeId));
    ShowSymbol(codeId);
}

void TestContent::ShowSymbol(int codeId)
{
    m_codeId = codeId;
    // LoadState comes through here too, so restored codes also appear in shownCodes.
    shownCodes.push_back(codeId);
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

LRESULT TestContent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages are only noted here and still go on to the base class. For a command the low word
    // is the id; the high word carries the notification code.
    if (message == WM_DATA_NOTIFY)
        notices.push_back(wParam);
    else if (message == WM_COMMAND)
        commands.push_back(LOWORD(wParam));
    else if (message == WM_PAGEWND_SELECT)
        ++pageReselects;
    return CWnd::WindowProc(message, wParam, lParam);
}

void TestContent::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The kind shifts the colour by seven codes, so neighbouring kinds that show the same code can
    // be told apart.
    dc.FillSolidRect(&client, CodeColor(m_codeId + m_kind * 7));
}

std::unique_ptr<IPaneContent> TestContentMaker::MakeContent(int kind, CWnd& pane, int chartNumber)
{
    auto content = std::make_unique<TestContent>(kind, chartNumber);
    if (!content->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &pane, 1))
        return nullptr;
    // Counts only contents whose window was created; a failed one is freed and the pane gets null.
    ++made;
    return content;
}

TestContent* ContentOf(IBusinessWnd* pane)
{
    auto* hosted = dynamic_cast<CContentPane*>(pane);
    // A null pane or one of another class ends as null. The static_cast relies on the contents
    // coming from TestContentMaker.
    return hosted != nullptr ? static_cast<TestContent*>(hosted->Content()) : nullptr;
}

WorkspaceSandbox::WorkspaceSandbox()
{
    // The source tree ctest names, else the one the build came from (a test program started by hand).
    const std::filesystem::path source = pxr9::testing::SourceDir();
    for (const char* folder : {"Glossa", "config", "company", "img/res"}) {
        // The copy does not create missing parents: "img/res" needs "img" to exist first.
        fs::create_directories(fs::path(m_folder.Path(folder)).parent_path());
        fs::copy(source / "resources" / folder, m_folder.Path(folder), fs::copy_options::recursive);
    }
    CConfig::GetInstance()->Init();
    CConfig::GetInstance()->SetLoginAccount(L"alice", CString(), 0);
    CLangPublic::GetInstance()->SetLanguage(0);
    CStashbook::GetInstance()->OpenDb(L"alice");
    // The log folder is not among the copied ones, so it is made before the log is opened. RunLog
    // reads this same file.
    std::filesystem::create_directories(m_folder.Path("log"));
    OpenRunLog(L"workspace.txt");
    SetRunLogLevel(1);
    m_host.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 600), nullptr, 0);
}

WorkspaceSandbox::~WorkspaceSandbox()
{
    // The window goes first, while the singletons its children may use still exist.
    if (m_host.GetSafeHwnd() != nullptr)
        m_host.DestroyWindow();
    CStashbook::ReleaseInstance();
    pxr9::foundation::ResetRunLogForTesting();
    CLangPublic::FreeLanguage();
    CTextRes::DestroyInstance();
    // The colour manager is not released here, so its theme is set back for the next test.
    CColorManager::GetInstance()->SetTheme(0);
    CConfig::ReleaseInstance();
}

std::unique_ptr<CMainView> WorkspaceSandbox::MakeView(IPaneContentMaker& maker)
{
    auto view = std::make_unique<CMainView>(&maker);
    // The callback holds this sandbox, so the view must not outlive it. It reads the answer at
    // each prompt, so a test can change it between two prompts.
    view->SetPrompt([this](const CString& text, const CString&, UINT) {
        prompts.push_back(text);
        return answer;
    });
    if (!view->CreateView(&m_host, CRect(0, 0, 1000, 600), 1))
        return nullptr;
    return view;
}

QImage WorkspaceSandbox::Picture(CMainView& view)
{
    pxr9::gui::MessagePump::ProcessPending();
    // Repaints the child windows as well and at once, so the grab shows the panes after the
    // handled messages.
    view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return pxr9::gui::GrabWindow(view);
}

std::string WorkspaceSandbox::RunLog() const
{
    return m_folder.Read("log/workspace.txt");
}

std::vector<std::uint8_t> PaneState(int kind, int codeId, int maximised, int linkage)
{
    // Only charts and quote boards have room for a code; for other kinds the codeId argument is
    // dropped.
    std::vector<std::uint8_t> state(kind == kPaneChart ? kPageParamSize : (kind == kPaneQuoteBoard ? 104 : 24), 0);
    PaneStateHeader header;
    header.kind = kind;
    header.totalSize = static_cast<int>(state.size());
    header.maximised = maximised;
    header.linkage = linkage;
    std::memcpy(state.data(), &header, sizeof(header));
    if (kind == kPaneChart)
        std::memcpy(state.data() + offsetof(PageParam, codeId), &codeId, sizeof(codeId));
    else if (kind == kPaneQuoteBoard)
        std::memcpy(state.data() + 36, &codeId, sizeof(codeId));
    return state;
}

std::vector<std::uint8_t> PaneBlob(const std::vector<std::uint8_t>& state)
{
    std::vector<std::uint8_t> blob;
    AppendPaneEntry(blob, state, 0);
    return blob;
}

std::vector<std::uint8_t> SplitBlob(int mode, double ratio, const std::vector<std::uint8_t>& first,
                                    const std::vector<std::uint8_t>& second)
{
    PaneTreeEntry root;
    PaneSplitRecord record;
    record.mode = mode;
    record.ratio = ratio;
    // The root carries only the split and the two leaves only their states, the first one being
    // the split's first side.
    root.split = record;
    root.first = std::make_unique<PaneTreeEntry>();
    root.first->state = first;
    root.second = std::make_unique<PaneTreeEntry>();
    root.second->state = second;
    std::vector<std::uint8_t> blob;
    int sequence = 0;
    WritePaneTree(root, blob, sequence);
    return blob;
}

} // namespace pxr9::workspace::testing
