#pragma once
// The items every user's store starts with, read from a text file shipped with the program
// (stashbook/defaults.ini beside the executable):
//
//   [config-<type>]  data=<hex bytes>                       a default configuration blob
//   [layout-<type>]  count=<n>, then for i = 1..n:          default layouts, in list order
//                    name<i>=, id<i>=, flag<i>=, data<i>=<hex bytes>
//
// A missing file gives no defaults; an item whose data is not valid hexadecimal is left out.

#include "outside/stashbook/StashbookTypes.h"

#include <list>
#include <map>
#include <optional>
#include <vector>

namespace pxr9::stashbook {

class DefaultItems final
{
public:
    using Blob = std::vector<unsigned char>;

    [[nodiscard]] static DefaultItems Load(const CString& file);
    // The file's place beside the executable.
    [[nodiscard]] static CString DefaultFilePath();

    [[nodiscard]] std::optional<Blob> ConfigBlob(int type) const;
    [[nodiscard]] std::list<_LayoutInfo> Layouts(int type) const;
    [[nodiscard]] std::optional<Blob> LayoutData(int type, const CString& name) const;

    // Bytes of a text of hexadecimal digit pairs (either case); empty for an odd length or a
    // character that is no digit.
    [[nodiscard]] static std::optional<Blob> ParseHex(const CString& text);

private:
    struct Layout
    {
        _LayoutInfo info;
        Blob data;
    };
    void LoadLayouts(const CString& file, const CString& section, int type);

    std::map<int, Blob> m_configBlobs;
    std::map<int, std::vector<Layout>> m_layouts; // by type, in list order
};

} // namespace pxr9::stashbook
