#pragma once
// The machine's identifier for the usage statistics: the system's machine id (/etc/machine-id, or
// D-Bus's copy when that is missing); empty when neither can be read.

#include <string>

[[nodiscard]] std::string GetMachineGuid();
