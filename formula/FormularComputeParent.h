#pragma once
// CFormularComputeParent: compiles one indicator formula and evaluates it over one bar array.
//
// Compilation turns the text into one postfix list of token ids (FormulaCompiler). The run walks
// that list with an operand stack: operands are pushed as ids; an operator or function takes its
// operands off the stack (the first one taken is the first argument), computes a temporary series
// and pushes its id; ":" and ":=" copy a value into an output line or local variable. Operands are
// read in place (data columns, variables, outputs) or as scalars (constants), and value lines come
// from a pool, so a run makes no per-bar allocation or dispatch. After a successful run the caller
// reads the output lines with their names and drawing styles.
//
// An object is compiled and run once; a second run is refused.

#include "formula/ArrayBe.h"
#include "formula/FormulaCompiler.h"
#include "formula/FormularComputeRequest.h"

#include <memory>
#include <vector>

namespace pxr9::formula {
class DataColumns;
class OperandLoader;
class Operand;
class SharedSubexpressions;
struct ExtFunctionArgs;
struct SeriesSlot;
struct SeriesTables;
struct BuiltinEntry;
struct ValueFoot;
} // namespace pxr9::formula

class CFormularComputeParent
{
public:
    static constexpr int kMaxOutputs = 64;

    // Compile-only form (the formula editor, CFormularContent::CheckFormula): one bar, first index 0.
    CFormularComputeParent(const KLineBar* bars, const CString& text);
    // Computing form: the request's bars, range, definition (its text, lower-cased; the request's
    // name for unnamed outputs) and period key.
    explicit CFormularComputeParent(const FormularComputeRequest& request);
    virtual ~CFormularComputeParent();
    CFormularComputeParent(const CFormularComputeParent&) = delete;
    CFormularComputeParent& operator=(const CFormularComputeParent&) = delete;

    // The extension hook for extended-function indexes above 65; the base does nothing.
    virtual int OnExtFunction(pxr9::formula::ExtFunctionArgs& args, int index, int reserved);

    // Declares a parameter before compiling: 0 done, 1 when 8 exist, 2 when the name is in use.
    int AddParam(const CString& name, float value);
    // Afterwards GetErrorPosition is -1 on success, else the character index of the error.
    void Compile();
    // Set before Compile: the compiler lists the tokens it reads (the formula editor's colouring).
    void SetTokenRecording(bool record) { m_compiler.SetTokenRecording(record); }
    [[nodiscard]] const std::vector<pxr9::formula::FormulaTokenMark>& GetTokenMarks() const
    {
        return m_compiler.TokenMarks();
    }
    // The output lines the compiled text declares (known before any run).
    [[nodiscard]] int GetDeclaredOutputCount() const { return m_compiler.Symbols().OutputCount(); }
    // Tokenises one statement into the formula's tables; -1 or the offending character's index.
    int ParseStatement(const CString& statement);
    // 0 success; -100 for a compile error, a second run or a failure during the run; otherwise
    // the code of the failing step.
    int Compute();
    // Fills target (whose value line holds one entry per bar) from a token id.
    void LoadOperand(int id, ARRAY_BE& target);
    // One extended function step: collects the arguments, runs the function, pushes the result.
    int CallExtFunction(int id);
    // Checks the arguments and runs the function of index (id - 8400): 0, 999 or 800.
    int RunExtFunction(pxr9::formula::ExtFunctionArgs& args, int index);
    void BuildTurningPoints(pxr9::formula::ExtFunctionArgs& args, std::vector<pxr9::formula::ValueFoot>& points);
    void SelectPriceSeries(pxr9::formula::ExtFunctionArgs& args, int index);

    // Results.
    [[nodiscard]] int GetOutputCount() const;
    [[nodiscard]] const ARRAY_BE& GetOutputLine(int index) const;
    [[nodiscard]] CString GetOutputName(int index) const;
    [[nodiscard]] int GetDrawKind(int index) const;
    [[nodiscard]] int GetColour(int index) const;
    [[nodiscard]] int GetLineStyle(int index) const;
    [[nodiscard]] int GetErrorPosition() const { return m_compiler.ErrorPosition(); }
    [[nodiscard]] int GetErrorTextId() const { return m_errorTextId; }
    [[nodiscard]] const CString& GetErrorText() const { return m_errorText; }
    [[nodiscard]] bool GetDistributionFlag() const { return m_compiler.DistributionFlag(); }
    [[nodiscard]] int GetBarCount() const { return m_barCount; }
    [[nodiscard]] const std::vector<int>& GetPostfix() const { return m_compiler.Postfix(); }

private:
    void SetErrorText(int textId);
    void PrepareRun();
    int RunPostfix();
    int RunStep(int id, int sharedSlot);
    int CallBuiltin(const pxr9::formula::BuiltinEntry& entry, int sharedSlot);
    int TakeSharedResult(const pxr9::formula::BuiltinEntry& entry, int sharedSlot);
    int Assign(int id);
    void CollectRemainingOperands();
    int Pop();
    int PushTemporary(std::unique_ptr<pxr9::formula::SeriesSlot> slot);
    void AssignOperand(pxr9::formula::SeriesSlot& line, pxr9::formula::Operand& value);
    void ReleaseOperand(pxr9::formula::Operand& operand);
    [[nodiscard]] int DataSourceBarCount() const;

    pxr9::formula::FormulaCompiler m_compiler;
    const KLineBar* m_bars;
    int m_startIndex;
    int m_barCount;
    int m_periodKey = 0;
    const FormulaDataSource* m_dataSource = nullptr;
    bool m_computed = false;
    int m_errorTextId = 0;
    CString m_errorText{L" "};

    std::unique_ptr<pxr9::formula::SeriesTables> m_tables;
    std::unique_ptr<pxr9::formula::DataColumns> m_columns;
    std::unique_ptr<pxr9::formula::OperandLoader> m_loader;
    std::unique_ptr<pxr9::formula::SharedSubexpressions> m_sharedCalls;
    std::vector<int> m_stack;       // operand ids; the back is the front of the stack
    std::vector<int> m_sharedCodes; // result code of each shared call, once computed
};
