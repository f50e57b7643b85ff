#include "platform/gui/Application.h"

#include "platform/gui/GdiData.h"
#include "platform/gui/GdiObject.h"
#include "platform/gui/MessagePump.h"

#include <QApplication>

namespace pxr9::gui {

// No OpenGL context is shared at the start: the embedded browser makes Qt's global share context
// when its engine is loaded (platform/browser), so a program without web pages loads no OpenGL.
Application::Application(int& argc, char** argv) : m_application(std::make_unique<QApplication>(argc, argv))
{
    const auto systemFont = static_cast<HFONT>(static_cast<void*>(GetStockObject(DEFAULT_GUI_FONT)));
    QApplication::setFont(detail::FontDataOf(systemFont)->font);
    m_pump = std::make_unique<MessagePump>();
}

Application::~Application()
{
    m_pump.reset();
}

int Application::Run()
{
    return QApplication::exec();
}

} // namespace pxr9::gui
