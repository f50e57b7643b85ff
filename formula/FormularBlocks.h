#pragma once
// The raw records of a formula definition that the library files store byte for byte
// (little-endian): the 240-byte fixed block, the optional 72-byte settings block and the per-period
// parameter row FLOAT11.

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the library files are little-endian");

struct FormularFixedBlock
{
    float maximum[8];               // upper bound of each parameter
    float minimum[8];               // lower bound of each parameter
    float defaults[8];              // default value of each parameter
    std::uint32_t furtherValues[8]; // kept and stored; nothing reads them
    float levels[7];                // horizontal reference lines; empty entries hold kEmptyLevelBits
    std::int32_t shown;             // offered in the indicator bar's list of the trader's own formulas
    std::uint8_t reserved160[8];
    std::uint8_t usablePeriods[16]; // 1 = usable with that period (usable-periods dialog order)
    std::int32_t builtIn;           // 1 for shipped definitions, 0 for those made in the editor
    std::int32_t common;            // marked as common ("常用"); the charts' show flag
    std::int32_t isProtected;       // password-protected
    std::uint8_t mainChart;         // drawn on the main chart
    std::uint8_t paramCount;        // 0 .. 8
    std::uint8_t furtherFlag;       // kept and stored; nothing reads it
    std::uint8_t settingsFlag;      // the settings block exists
    std::uint8_t reserved200[8];
    std::uint8_t overrideFlag;     // GetParamValue answers the override values
    std::uint8_t distributionFlag; // the formula uses the distribution functions
    std::uint8_t reserved210[2];
    std::int32_t saveMarker; // kExcludedFromSave keeps the definition out of the saved library
    std::uint8_t reserved216[24];
};
static_assert(sizeof(FormularFixedBlock) == 240);
static_assert(offsetof(FormularFixedBlock, levels) == 128);
static_assert(offsetof(FormularFixedBlock, shown) == 156);
static_assert(offsetof(FormularFixedBlock, usablePeriods) == 168);
static_assert(offsetof(FormularFixedBlock, builtIn) == 184);
static_assert(offsetof(FormularFixedBlock, mainChart) == 196);
static_assert(offsetof(FormularFixedBlock, overrideFlag) == 208);
static_assert(offsetof(FormularFixedBlock, saveMarker) == 212);

struct FormularSettingsBlock
{
    std::int32_t counts[4];
    std::uint32_t colours[4];
    std::int32_t value32;
    std::int16_t value36;
    std::uint8_t unset38[2];
    float factors[4];
    std::uint8_t unset56[16];
};
static_assert(sizeof(FormularSettingsBlock) == 72);
static_assert(offsetof(FormularSettingsBlock, factors) == 40);

// One row of per-period parameter values: one float per period slot.
struct FLOAT11
{
    float values[16];
};
static_assert(sizeof(FLOAT11) == 64);
