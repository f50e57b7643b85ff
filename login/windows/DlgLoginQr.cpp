// The QR-code panel of CDlgLogin: the code picture, its states and the login it confirms.

#include "login/windows/DlgLogin.h"

#include "login/QrLoginClient.h"

#include "foundation/RunLog.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace {

// A code picture larger than this is not a QR code of the service: it is not decoded.
constexpr qint64 kMaxPictureBytes = 1024 * 1024;
constexpr int kMaxPictureSide = 2048;

// The picture of the bytes as a 32-bit bitmap; null when they are not a picture of a sane size.
std::unique_ptr<CBitmap> DecodePicture(const std::string& bytes)
{
    if (bytes.empty() || static_cast<qint64>(bytes.size()) > kMaxPictureBytes)
        return nullptr;
    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return nullptr;
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return nullptr;
    auto bitmap = std::make_unique<CBitmap>();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        std::copy(row, row + image.width(), pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width());
    }
    if (!bitmap->CreateBitmap(image.width(), image.height(), 1, 32, pixels.data()))
        return nullptr;
    return bitmap;
}

void Trace(const wchar_t* text)
{
    WriteRunLog(3, L"%s", text);
}

} // namespace

void CDlgLogin::EnableQrLogin(const std::string& serviceUrl, const std::string& appKey)
{
    m_qr = std::make_unique<pxr9::login::QrLoginClient>(serviceUrl, appKey, GetSafeHwnd());
    m_qr->StartFetch();
    Invalidate(FALSE);
}

bool CDlgLogin::IsPasswordPanel() const
{
    return m_qr == nullptr || !m_bQrPanel;
}

void CDlgLogin::SetQrMode(bool on)
{
    m_bQrPanel = on && m_qr != nullptr;
    ShowPanelControls();
    if (m_bQrPanel)
        RestartQrPolling();
    else
        KillTimer(kQrPollTimer);
    if (IsWindowVisible())
        Invalidate(FALSE);
}

void CDlgLogin::LeaveQrPanel()
{
    // The QR client keeps its code; only the window's panel and its polling end.
    m_bQrPanel = false;
    ShowPanelControls();
    KillTimer(kQrPollTimer);
    Invalidate(FALSE);
}

void CDlgLogin::ShowPanelControls()
{
    for (CWnd* control :
         {static_cast<CWnd*>(&m_passwordEdit), static_cast<CWnd*>(&m_accountBox), static_cast<CWnd*>(&m_loginButton)}) {
        if (control->GetSafeHwnd() != nullptr)
            control->ShowWindow(m_bQrPanel ? SW_HIDE : SW_SHOW);
    }
}

void CDlgLogin::RestartQrPolling()
{
    KillTimer(kQrPollTimer);
    if (m_qr != nullptr && m_bQrPanel && !m_qr->GetCodeId().empty())
        SetTimer(kQrPollTimer, kQrPollMs, nullptr);
}

void CDlgLogin::FetchQrCode()
{
    if (m_qr != nullptr)
        m_qr->StartFetch();
}

void CDlgLogin::OnQrImage(WPARAM, LPARAM codeId)
{
    // A failed fetch posts no code id: the panel keeps its picture.
    if (codeId == 0 || m_qr == nullptr)
        return;
    const std::unique_ptr<std::string> id = pxr9::core::TakePayload<std::string>(codeId);
    if (id->empty())
        return;
    const std::optional<pxr9::login::QrPictureRecord> record = m_qr->FindPicture(*id);
    if (!record)
        return;
    if (auto picture = DecodePicture(record->bytes); picture != nullptr)
        m_qrPicture = std::move(picture);
    m_qr->SetCodeId(*id);
    m_nQrState = pxr9::login::kQrIssued;
    RestartQrPolling();
    Invalidate(FALSE);
}

void CDlgLogin::OnQrState(int state)
{
    if (m_qr == nullptr || state < 0)
        return; // a failed poll: the next one asks again
    m_qr->SetState(state);
    m_nQrState = state;
    switch (state) {
    case pxr9::login::kQrIssued:
        Trace(L"初始状态!");
        break;
    case pxr9::login::kQrScanned:
        Trace(L"二维码被扫!");
        break;
    case pxr9::login::kQrExpired:
        Trace(L"二维码过期!");
        KillTimer(kQrPollTimer);
        break;
    case pxr9::login::kQrConfirmed: {
        Trace(L"确认登录!");
        KillTimer(kQrPollTimer);
        const std::optional<pxr9::login::QrCredentials> credentials = m_qr->DecryptToken(m_qr->GetToken());
        SetQrMode(false);
        SetAccountText(credentials ? CString(credentials->loginName) : CString());
        SetPasswordText(credentials ? CString(credentials->password) : CString());
        OnBtnLogin();
        break;
    }
    default:
        Trace(L"其他状态!");
        return;
    }
    Invalidate(FALSE);
}
