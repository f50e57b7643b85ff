/*
 * Judges package entry names in two independent steps: CheckEntryName works on the text alone,
 * while IsInsideFolder asks the file system and so sees links that the text cannot show.
 */
#include "updater/lib/EntryName.h"

#include <string>

namespace pxr9::updater {

namespace fs = std::filesystem;

std::optional<EntryPath> CheckEntryName(std::string_view name)
{
    if (name.empty() || name.size() >= kMaxEntryNameBytes)
        return std::nullopt;
    for (const char c : name) {
        // NUL, line breaks and other control characters never belong in a file name; ':' names a
        // drive or a stream.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ':')
            return std::nullopt;
    }
    if (name.front() == '/' || name.front() == '\\')
        return std::nullopt;
    EntryPath entry;
    entry.isFolder = name.back() == '/' || name.back() == '\\';
    std::size_t start = 0;
    // One trailing separator is accepted because start then equals the size and the loop ends:
    // "bin/" yields just "bin". A doubled one, as in "a//b", yields an empty component and is
    // refused.
    while (start < name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = name.size();
        const std::string_view component = name.substr(start, end - start);
        if (component.empty() || component == "." || component == "..")
            return std::nullopt;
        entry.relative /= fs::path(std::string(component));
        start = end + 1;
    }
    if (entry.relative.empty())
        return std::nullopt;
    return entry;
}

bool IsInsideFolder(const fs::path& root, const fs::path& path)
{
    std::error_code error;
    const fs::path resolvedRoot = fs::weakly_canonical(root, error);
    if (error)
        return false;
    const fs::path resolved = fs::weakly_canonical(path, error);
    if (error)
        return false;
    // For root /r, the path /r/a gives "a", /r itself gives "." and /r2 gives "../r2"; only the
    // first passes.
    const fs::path relative = resolved.lexically_relative(resolvedRoot);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

} // namespace pxr9::updater
