#include "platform/gui/Application.h"

#include "platform/core/CharacterLocale.h"
#include "platform/gui/FontSubstitution.h"
#include "platform/gui/GdiData.h"
#include "platform/gui/GdiObject.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/PostedMessagesFirst.h"

#include <QApplication>

namespace pxr9::gui {
namespace {

std::unique_ptr<QApplication> MakeQApplication(int& argc, char** argv)
{
    // The embedded browser (a library of its own) shares OpenGL contexts with the windows; Qt asks
    // for this before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

Application::Application(int& argc, char** argv) : m_application(MakeQApplication(argc, argv))
{
    // The windows' titles reach the window system through the C library's locale.
    pxr9::core::UseUtf8CharacterType();
    // Rich-text pages name Windows faces too.
    InstallWindowsFaceSubstitutes();
    const auto systemFont = static_cast<HFONT>(static_cast<void*>(GetStockObject(DEFAULT_GUI_FONT)));
    QApplication::setFont(detail::FontDataOf(systemFont)->font);
    m_pump = std::make_unique<MessagePump>();
    m_postedMessagesFirst = std::make_unique<PostedMessagesFirst>();
}

Application::~Application()
{
    m_postedMessagesFirst.reset();
    m_pump.reset();
}

int Application::Run()
{
    return QApplication::exec();
}

} // namespace pxr9::gui
