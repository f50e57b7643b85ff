#pragma once
// The K-line download library's own bar files under <program folder>KData/Real and KData/Demo
// ("K_*.*"): at start-up every file is read and those still holding bars older than 180 days are
// deleted, so the library's cache keeps no stale history. The terminal never writes these files.
//
// File: a 52-byte header (section count at 40), then sections of a 20-byte header (bar count at
// 16) and 36-byte bars (time first). Files too short for their header are skipped and logged; a
// section reaching past the end of the file is read up to the last whole bar and logged.

#include "platform/core/CString.h"

#include <cstdint>
#include <span>

// True when the file (in KData/Real/ with `real`, else KData/Demo/) holds a bar older than 180 days
// before today's local midnight.
bool KDataDecode(bool real, const CString& fileName);
// Deletes the old files of both folders.
void ScanKDataFiles();

namespace pxr9::marketdata {

// <program folder>KData/
[[nodiscard]] CString KDataFolder();
// The bytes of one file (of KData/Real/ with `real`, named `fileName` in the log): true when a bar
// is 180 days or more older than `reference` (a local midnight, in seconds). Damaged counts read
// no further than the bytes.
[[nodiscard]] bool KDataHoldsOldBars(std::span<const char> data, std::int32_t reference, bool real,
                                     const CString& fileName);

} // namespace pxr9::marketdata
