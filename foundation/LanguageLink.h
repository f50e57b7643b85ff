#pragma once
// What the configuration asks of the language object of the user interface: the language the
// user works in. The saved account records it even at exit, after the text library's instance has
// gone with the trading module.

namespace pxr9::foundation {

class ILanguageLink
{
public:
    // 0 simplified Chinese, 1 traditional Chinese, 2 English, 3 Vietnamese.
    [[nodiscard]] virtual int CurrentLanguage() const = 0;

protected:
    ~ILanguageLink() = default;
};

} // namespace pxr9::foundation
