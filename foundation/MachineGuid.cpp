/*
 * Returns the first non-empty first line of two candidate files; one that cannot be opened yields
 * an empty line and so falls through to the next.
 */
#include "foundation/MachineGuid.h"

#include <fstream>

namespace {

std::string ReadFirstLine(const char* path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

} // namespace

std::string GetMachineGuid()
{
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        if (std::string id = ReadFirstLine(path); !id.empty())
            return id;
    }
    return {};
}
