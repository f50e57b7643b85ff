#pragma once
// The text of a PDF file as a reader would copy it, read with Qt PDF (test programs that include
// this link Qt6::Pdf).

#include <QPdfDocument>
#include <QPdfSelection>

#include <filesystem>
#include <string>

namespace pxr9::testing {

// The text of every page of the file, a line after each page; empty when it is no readable PDF.
inline std::string PdfText(const std::filesystem::path& file)
{
    QPdfDocument document;
    if (document.load(QString::fromStdString(file.string())) != QPdfDocument::Error::None)
        return {};
    std::string text;
    for (int page = 0; page < document.pageCount(); ++page)
        text += document.getAllText(page).text().toStdString() + "\n";
    return text;
}

} // namespace pxr9::testing
