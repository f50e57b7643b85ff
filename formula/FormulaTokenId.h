#pragma once
// FormulaTokenId: the integer ids of the formula language. Operators 1001 .. 6004 are grouped by
// thousands into precedence classes (id / 1000); built-in functions are 8001 .. 8053, extended
// functions 8400 + table index, data variables 9521 .. 9580; ids from 10000 up are given out per
// formula (variables, outputs, constants, texts) and 14000 + n names evaluation temporary n.

namespace FormulaTokenId {

// Operators.
inline constexpr int kOutputAssign = 1001;   // ":"
inline constexpr int kVariableAssign = 1002; // ":="
inline constexpr int kOr = 2001;
inline constexpr int kAnd = 3001;
inline constexpr int kGreater = 4001;
inline constexpr int kLess = 4002;
inline constexpr int kGreaterEqual = 4005;
inline constexpr int kLessEqual = 4006;
inline constexpr int kEqual = 4008;
inline constexpr int kNotEqual = 4009;
inline constexpr int kPlus = 5001;
inline constexpr int kMinus = 5002;
inline constexpr int kMultiply = 6001;
inline constexpr int kDivide = 6002;
inline constexpr int kMultiplyNegated = 6003; // "*-"
inline constexpr int kDivideNegated = 6004;   // "/-"
inline constexpr int kFirstOperator = 1001;
inline constexpr int kLastComparison = 4009; // classes 1 to 4 end here

// Punctuation.
inline constexpr int kOpenBracket = 9001;
inline constexpr int kCloseBracket = 9002;
inline constexpr int kComma = 9005;
inline constexpr int kZeroOperand = 9009; // placed before a leading sign

// Style words.
inline constexpr int kFirstStyleWord = 9010;
inline constexpr int kLastStyleWord = 9498;
inline constexpr int kFirstDrawKindWord = 9010;
inline constexpr int kLastDrawKindWord = 9017;
inline constexpr int kBuyCase = 9016;
inline constexpr int kSellCase = 9017;
inline constexpr int kFirstColourWord = 9100;
inline constexpr int kLastColourWord = 9109;
inline constexpr int kFirstCustomColour = 9200;
inline constexpr int kMaxCustomColours = 81;
inline constexpr int kFirstLineThick = 9300;
inline constexpr int kLastLineThick = 9306;
inline constexpr int kLineDot = 9350;

// Data variables.
inline constexpr int kOpen = 9521;
inline constexpr int kClose = 9522;
inline constexpr int kHigh = 9523;
inline constexpr int kLow = 9524;
inline constexpr int kAdvance = 9525;
inline constexpr int kWeekday = 9526;
inline constexpr int kDay = 9527;
inline constexpr int kMonth = 9528;
inline constexpr int kYear = 9529;
inline constexpr int kHour = 9530;
inline constexpr int kMinute = 9531;
inline constexpr int kAmount = 9532;
inline constexpr int kVolume = 9533;
inline constexpr int kIsUp = 9534;
inline constexpr int kIsDown = 9535;
inline constexpr int kIsEqual = 9536;
inline constexpr int kDecline = 9537;
inline constexpr int kCapital = 9538;
inline constexpr int kIndexOpen = 9541;
inline constexpr int kIndexClose = 9542;
inline constexpr int kIndexHigh = 9543;
inline constexpr int kIndexLow = 9544;
inline constexpr int kIndexVolume = 9545;
inline constexpr int kIndexAmount = 9546;
inline constexpr int kIndexDecline = 9547;
inline constexpr int kIndexAdvance = 9548;
inline constexpr int kBuyVolume = 9550;
inline constexpr int kSellVolume = 9551;
inline constexpr int kIsBuyOrder = 9552;
inline constexpr int kActiveBuyVolume = 9553;
inline constexpr int kActiveSellVolume = 9554;
inline constexpr int kTime = 9560;
inline constexpr int kDate = 9561;
inline constexpr int kVolumeUnit = 9580;
inline constexpr int kFirstOperandId = 9499; // ids above are operands

// Built-in functions.
inline constexpr int kMax = 8001;
inline constexpr int kAbs = 8002;
inline constexpr int kExp = 8003;
inline constexpr int kMin = 8004;
inline constexpr int kMod = 8005;
inline constexpr int kReverse = 8006;
inline constexpr int kIf = 8007;
inline constexpr int kLn = 8008;
inline constexpr int kNot = 8009;
inline constexpr int kSgn = 8010;
inline constexpr int kLog = 8011;
inline constexpr int kPow = 8012;
inline constexpr int kSqrt = 8013;
inline constexpr int kAveDev = 8030;
inline constexpr int kCount = 8031;
inline constexpr int kCross = 8032;
inline constexpr int kDevSq = 8033;
inline constexpr int kEma = 8034;
inline constexpr int kHhv = 8035;
inline constexpr int kLlv = 8036;
inline constexpr int kSar = 8037;
inline constexpr int kSarTurn = 8038;
inline constexpr int kRef = 8039;
inline constexpr int kMa = 8040;
inline constexpr int kStd = 8041;
inline constexpr int kStdp = 8042;
inline constexpr int kSum = 8043;
inline constexpr int kVarp = 8044;
inline constexpr int kVar = 8045;
inline constexpr int kSma = 8046;
inline constexpr int kSumBars = 8047;
inline constexpr int kBidPrice = 8048;
inline constexpr int kBidVolume = 8049;
inline constexpr int kAskPrice = 8050;
inline constexpr int kAskVolume = 8051;
inline constexpr int kFinance = 8052;
inline constexpr int kDynaInfo = 8053;
inline constexpr int kFirstBuiltin = 8001;
inline constexpr int kLastBuiltin = 8053;

// Extended functions: 8400 + table index; the extension "sin2" is 8466.
inline constexpr int kFirstExtFunction = 8400;
inline constexpr int kLastExtFunction = 8600;
inline constexpr int kDeployRef = 8450;
inline constexpr int kDeploySum = 8451;
inline constexpr int kDeployWin = 8452;
inline constexpr int kPartLine = 8464;
inline constexpr int kSin2 = 8466;
inline constexpr int kLastFunction = 8898; // function names (and references) end here

// Formula references in double quotes (always refused by the compiler).
inline constexpr int kFirstReference = 8800;
inline constexpr int kLastReference = 8899;

// Per-formula ids.
inline constexpr int kFirstVariable = 10000;
inline constexpr int kFirstOutput = 11000;
inline constexpr int kFirstDecimal = 12000; // parameters first, then decimal constants
inline constexpr int kFirstInteger = 13000;
inline constexpr int kFirstText = 13500;
inline constexpr int kFirstTemporary = 14000;

// Built-in words: every id of the global name table (assignment to one is refused).
inline constexpr int kFirstBuiltinWord = 8000;
inline constexpr int kLastBuiltinWord = 9900;

} // namespace FormulaTokenId
