#pragma once

namespace pxr9::gui::detail {

// Raises a control's "changing itself" flag for a scope, so the Qt signals of a change the program
// makes (SetCurSel, ...) send no notification.
class QuietChange final
{
public:
    explicit QuietChange(bool& flag) : m_flag(flag), m_previous(flag) { m_flag = true; }
    ~QuietChange() { m_flag = m_previous; }
    QuietChange(const QuietChange&) = delete;
    QuietChange& operator=(const QuietChange&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};

} // namespace pxr9::gui::detail
