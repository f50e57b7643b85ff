#pragma once
// How market data reaches the indicator formula engine. The engine lives above market data, so it
// installs itself here at start-up (SetFormulaEngine); until then a small built-in engine that
// computes plain moving averages stands in (see MovingAverageEngine.h).
//
// A formula definition is identified by its name; the K-line store keeps the definitions in its
// formula lists and hands one to the engine with the bars to compute.

#include "marketdata/KLineBar.h"
#include "platform/core/CString.h"

#include <memory>
#include <vector>

class CKLineData;

namespace pxr9::marketdata {

class IFormulaDefinition
{
public:
    virtual ~IFormulaDefinition() = default;
    [[nodiscard]] virtual CString GetName() const = 0;
    [[nodiscard]] virtual CString GetDescription() const = 0;
    // The two flags GetFirstFlaggedFormula selects by (first set, second clear).
    [[nodiscard]] virtual int GetFirstFlag() const = 0;
    [[nodiscard]] virtual int GetSecondFlag() const = 0;
    [[nodiscard]] virtual std::unique_ptr<IFormulaDefinition> Clone() const = 0;
};

// One computation: bars 0..endIndex of the array.
struct FormulaComputeRequest
{
    int endIndex = 0;
    int extra = 0;
    const KLineBar* bars = nullptr;
    const IFormulaDefinition* formula = nullptr;
    CString name;
    int periodKey = 0; // the chart's K-line type: selects the per-period parameter values
};

// One output line of a computation; `values` holds at least lastIndex + 1 entries.
struct FormulaOutputLine
{
    std::vector<double> values;
    int firstIndex = 0;
    int lastIndex = 0;
    int kind = 0;
    CString name;        // the line's own name (may be empty)
    CString outputName;  // the engine's output name of the line
    int styles[3] = {0, 0, 0}; // from the engine's first, third and second style table
};

class IFormulaEngine
{
public:
    static constexpr int kCannotCreate = -100;

    virtual ~IFormulaEngine() = default;
    // 0 on success; kCannotCreate when no evaluator could be made; another code when compiling or
    // evaluating failed. Fills `lines` on success.
    virtual int Compute(const FormulaComputeRequest& request, std::vector<FormulaOutputLine>& lines) = 0;
    // Reads the user's (or the default) formula set into the store's lists; writes them back.
    virtual void LoadFormulas(CKLineData& store) = 0;
    virtual void SaveFormulas(const CKLineData& store) = 0;
};

// The installed engine, or the built-in stand-in. Never null.
[[nodiscard]] IFormulaEngine& GetFormulaEngine();
// Installs `engine` (not owned; nullptr restores the stand-in).
void SetFormulaEngine(IFormulaEngine* engine);

} // namespace pxr9::marketdata
