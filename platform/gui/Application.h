#pragma once
// The terminal's Qt application: the QApplication with the default font of the windows (the
// substitute of 宋体, 12 pixels), the message pump that drains the message system and the watch
// that delivers posted messages before the user's next press. The process runs with a UTF-8
// character type whatever the machine's locale (see core::UseUtf8CharacterType).

#include <memory>

class QApplication;

namespace pxr9::gui {

class MessagePump;
class PostedMessagesFirst;

class Application final
{
public:
    // argc and argv must outlive the object, as QApplication requires.
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs the Qt event loop until quit; answers its exit code.
    int Run();
    [[nodiscard]] QApplication& Qt() const { return *m_application; }

private:
    std::unique_ptr<QApplication> m_application;
    std::unique_ptr<MessagePump> m_pump;
    std::unique_ptr<PostedMessagesFirst> m_postedMessagesFirst;
};

} // namespace pxr9::gui
