#pragma once
// The language texts the formula engine shows (compile errors, library messages), fetched by id
// from a source the application installs at start-up (the language library). Without a source a
// text is its decimal id, so nothing is ever shown empty.

#include "platform/core/CString.h"

#include <functional>

namespace pxr9::formula {

using LanguageTextSource = std::function<CString(int textId)>;

// Installs the source of language texts; set once at start-up, before any formula is compiled.
void SetLanguageTextSource(LanguageTextSource source);
[[nodiscard]] CString LoadFormulaText(int textId);

// Compile and run errors.
namespace FormulaText {
inline constexpr int kSyntax = 20232; // empty statement, stray brace, bad pair, table full
inline constexpr int kTooManyDecimals = 20236;
inline constexpr int kTooManyIntegers = 20240;
inline constexpr int kNameTooLong = 20244;
inline constexpr int kColonAtEnd = 20248;
inline constexpr int kTooManyVariables = 20252;
inline constexpr int kTooManyOutputs = 20256;
inline constexpr int kUnknownName = 20260;
inline constexpr int kDeclaredTwice = 20264;
inline constexpr int kOperatorAtEnd = 20268;
inline constexpr int kInvalidOperatorPair = 20272;
inline constexpr int kAssignToBuiltin = 20276;
inline constexpr int kAssignWithoutTarget = 20280;
inline constexpr int kUnclosedReference = 20284;
inline constexpr int kUnclosedText = 20288;
inline constexpr int kMissingOperand = 20292;
inline constexpr int kMissingOperator = 20296;
inline constexpr int kBadBracketedPart = 20300;
inline constexpr int kUnopenedBracket = 20304;
inline constexpr int kUnclosedBracket = 20308;
inline constexpr int kReferenceRefused = 20312;
inline constexpr int kFunctionWithoutBracket = 20320;
inline constexpr int kWrongArgumentCount = 20324;
inline constexpr int kPeriodWordOutput = 20328;
inline constexpr int kSecondRun = 20332;
inline constexpr int kRunFailed = 20336;

// Library texts.
inline constexpr int kAllCategories = 18436;
inline constexpr int kProtectedText = 18440;
inline constexpr int kReplaceExportFile = 18608;
inline constexpr int kLockedNotExported = 18612;
inline constexpr int kExportedPrefix = 18616;
inline constexpr int kExportedSuffix = 18620;
inline constexpr int kImportOpenFailed = 20376;
inline constexpr int kImportReadFailed = 20380;
inline constexpr int kImportedPrefix = 20384;
inline constexpr int kImportedSuffix = 20388;
} // namespace FormulaText

} // namespace pxr9::formula
