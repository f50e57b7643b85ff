/*
 * Compiles a formula and runs its postfix tokens on a stack of ids, leaving a value series for
 * each output line. Compute drives this once: Compile, PrepareRun, RunPostfix, then
 * CollectRemainingOperands. The stack holds ids and not values; the series live in m_tables, and
 * m_loader turns an id into an Operand when a step pops it. An Operand that owns a temporary goes
 * through ReleaseOperand after use, so that its buffer returns to the pool. A code other than kOk
 * and kEmptyResult ends the run.
 */
#include "formula/FormularComputeParent.h"

#include "formula/BuiltinFunctions.h"
#include "formula/DataColumns.h"
#include "formula/ExtFunctions.h"
#include "formula/FormulaResult.h"
#include "formula/FormulaTexts.h"
#include "formula/FormulaTokenId.h"
#include "formula/FormulaVocabulary.h"
#include "formula/FormularContent.h"
#include "formula/OperandLoader.h"
#include "formula/SeriesTables.h"
#include "formula/SharedSubexpressions.h"

#include <algorithm>
#include <new>

using namespace pxr9::formula;
namespace Id = FormulaTokenId;

namespace {

// Indexes 0 to 65 are looked up with FindExtRule; 66, which is "sin2", and those above go to
// OnExtFunction.
constexpr int kExtRuleCount = 66;
constexpr int kPartLineIndex = Id::kPartLine - Id::kFirstExtFunction;

// The arguments a function's rule reads: its count from the vocabulary, at least the price for
// "partline" (whose count is its largest).
int RequiredExtArguments(int index)
{
    if (index == kPartLineIndex) {
        return 1;
    }
    // An index without a vocabulary entry has the count -1; it becomes 0, so such a call can still
    // reach the hook.
    return std::max(0, ArgumentCountOf(Id::kFirstExtFunction + index));
}

CString TextOf(const FormularComputeRequest& request)
{
    return request.formula ? FormulaCompiler::LowerCased(request.formula->m_text) : CString();
}

// endIndex is inclusive and startIndex is not subtracted: bars 20 to 99 give a count of 100. An
// endIndex of -1 gives 0.
int BarCountOf(const FormularComputeRequest& request)
{
    if (!request.bars) {
        return request.dataSource ? std::max(request.dataSource->barCount, 0) : 0;
    }
    return std::max(request.endIndex + 1, 0);
}

CString UnnamedOutputNameOf(const FormularComputeRequest& request)
{
    return request.formula ? request.name : CString();
}

bool InTable(int id, int firstId, std::size_t count)
{
    return id >= firstId && id < firstId + static_cast<int>(count);
}

// An end of -1 lies before bar 0, so a line that nothing is assigned to holds no bars.
std::unique_ptr<SeriesSlot> EmptySlot()
{
    auto slot = std::make_unique<SeriesSlot>();
    slot->series.end = -1;
    return slot;
}

// Copies an operand into a series whose value line holds one entry per bar: a whole series by
// ARRAY_BE assignment, a data column or constant as a plain (or text) series.
void CopyOperand(const Operand& value, ARRAY_BE& target)
{
    if (value.series) {
        // Nothing is left to do when the operand is the target's own series.
        if (value.series != &target) {
            target = *value.series;
        }
        return;
    }
    target.begin = value.begin;
    target.end = value.end;
    target.kind = value.kind;
    target.name = value.name;
    // A column or constant brings no drawing data, so whatever the target held from an earlier use
    // is cleared.
    target.drawWord1 = 1;
    target.drawWord2 = 0;
    target.points.clear();
    target.stickWidths.clear();
    target.partColours.clear();
    target.hollow = 0;
    target.rewritten = 0;
    // The end is inclusive. Without a value line, or with an empty range such as begin 5 and end
    // 4, the range and kind are passed on but no value is read.
    if (target.values && value.begin >= 0 && value.begin <= value.end) {
        value.Visit([&target, &value](auto values) {
            for (int i = value.begin; i <= value.end; ++i) {
                target.values[i] = values[i];
            }
        });
    }
}

} // namespace

// Lower-cases the text because keywords are matched exactly, and works on a single bar from index
// 0.
CFormularComputeParent::CFormularComputeParent(const KLineBar* bars, const CString& text)
    : m_compiler(FormulaCompiler::LowerCased(text), 1, CString()), m_bars(bars), m_startIndex(0), m_barCount(1)
{
}

// The start index counts when bars are given, and a negative one becomes 0. Without bars the run
// starts at 0 and its length comes from the data source.
CFormularComputeParent::CFormularComputeParent(const FormularComputeRequest& request)
    : m_compiler(TextOf(request), BarCountOf(request), UnnamedOutputNameOf(request)), m_bars(request.bars),
      m_startIndex(request.bars ? std::max(request.startIndex, 0) : 0), m_barCount(BarCountOf(request)),
      m_periodKey(request.periodKey), m_dataSource(request.dataSource)
{
}

// Defined here because unique_ptr members need the complete types of what they delete, which the
// includes above provide.
CFormularComputeParent::~CFormularComputeParent() = default;

// Leaving the arguments untouched keeps the preset begin, so RunExtFunction reports an empty
// result for an extension that no derived class computes.
int CFormularComputeParent::OnExtFunction(ExtFunctionArgs&, int, int)
{
    return 0;
}

int CFormularComputeParent::AddParam(const CString& name, float value)
{
    return static_cast<int>(m_compiler.Symbols().AddParam(name, value));
}

void CFormularComputeParent::SetErrorText(int textId)
{
    m_errorTextId = textId;
    m_errorText = LoadFormulaText(textId);
}

void CFormularComputeParent::Compile()
{
    m_compiler.Compile();
    if (m_compiler.ErrorPosition() != -1) {
        SetErrorText(m_compiler.ErrorTextId());
    }
}

// Checks one statement without running it: the tokens are dropped, and a result of 0 or more
// signals a fault and sets the error text.
int CFormularComputeParent::ParseStatement(const CString& statement)
{
    std::vector<FormulaToken> tokens;
    const int fault = m_compiler.ParseStatement(statement.Str(), 0, tokens);
    if (fault >= 0) {
        SetErrorText(m_compiler.ErrorTextId());
    }
    return fault;
}

int CFormularComputeParent::Compute()
{
    if (m_computed) {
        SetErrorText(FormulaText::kSecondRun);
        m_errorText += L"--SETNEW";
        return FormulaResult::kFailed;
    }
    // Set before anything can fail, so an evaluator whose run failed cannot be run again either.
    m_computed = true;
    try {
        Compile();
        if (!m_compiler.HasCompiled() || m_compiler.ErrorPosition() != -1) {
            return FormulaResult::kFailed;
        }
        PrepareRun();
        const int code = RunPostfix();
        if (code != FormulaResult::kOk) {
            return code;
        }
        CollectRemainingOperands();
        return FormulaResult::kOk;
    } catch (...) {
        // No exception leaves Compute. Tables built up to that point stay in place, so the getters
        // still answer from them.
        return FormulaResult::kFailed;
    }
}

// The loader is given the tables and columns, so those are built first. Outputs and variables get
// one empty slot each in id order, which makes id 11002 outputs[2]. The shared calls are found in
// the finished postfix, so this has to follow Compile.
void CFormularComputeParent::PrepareRun()
{
    m_tables = std::make_unique<SeriesTables>(m_barCount);
    m_columns = std::make_unique<DataColumns>(m_bars, m_startIndex, m_barCount);
    m_loader = std::make_unique<OperandLoader>(m_compiler.Symbols(), *m_columns, *m_tables, m_startIndex, m_barCount);
    for (int index = 0; index < m_compiler.Symbols().OutputCount(); ++index) {
        m_tables->outputs.push_back(EmptySlot());
    }
    for (int index = 0; index < m_compiler.Symbols().VariableCount(); ++index) {
        m_tables->variables.push_back(EmptySlot());
    }
    m_sharedCalls = std::make_unique<SharedSubexpressions>(m_compiler.Postfix(), m_compiler.Symbols());
    m_tables->shared.resize(static_cast<std::size_t>(m_sharedCalls->SlotCount()));
    m_sharedCodes.assign(static_cast<std::size_t>(m_sharedCalls->SlotCount()), FormulaResult::kOk);
}

// Runs every token; a step's code is looked at before the next token and after the last: 999
// (an empty result) lets the run go on, any other failure ends it.
int CFormularComputeParent::RunPostfix()
{
    int code = FormulaResult::kOk;
    const std::vector<int>& postfix = m_compiler.Postfix();
    for (std::size_t position = 0; position < postfix.size(); ++position) {
        if (code != FormulaResult::kOk) {
            // An empty result sets the text as well, so Compute can return kOk while an error text
            // is present.
            SetErrorText(FormulaText::kRunFailed);
            if (code != FormulaResult::kEmptyResult) {
                return code;
            }
        }
        code = RunStep(postfix[position], m_sharedCalls->SlotAt(position));
    }
    if (code != FormulaResult::kOk) {
        SetErrorText(FormulaText::kRunFailed);
        if (code != FormulaResult::kEmptyResult) {
            return code;
        }
    }
    return FormulaResult::kOk;
}

// Ids from 9009 up are operands and wait on the stack; the rest act on it. For c + 1 the ids 9522
// and 13000 are pushed, and 5001 then falls through to FindBuiltin.
int CFormularComputeParent::RunStep(int id, int sharedSlot)
{
    if (id >= Id::kZeroOperand) {
        m_stack.push_back(id);
        return FormulaResult::kOk;
    }
    if (id >= Id::kFirstReference && id <= Id::kLastReference) {
        return FormulaResult::kReferenceStep;
    }
    if (IsExtFunctionId(id)) {
        return CallExtFunction(id);
    }
    if (id == Id::kOutputAssign || id == Id::kVariableAssign) {
        return Assign(id);
    }
    if (const BuiltinEntry* entry = FindBuiltin(id)) {
        return CallBuiltin(*entry, sharedSlot);
    }
    return FormulaResult::kFailed;
}

// 0 stands for an empty stack; it cannot be mistaken for an operand token, since RunStep pushes
// ids from 9009 up.
int CFormularComputeParent::Pop()
{
    if (m_stack.empty()) {
        return 0;
    }
    const int id = m_stack.back();
    m_stack.pop_back();
    return id;
}

// The stack gets the id while the table keeps the slot. When Add answers 0 nothing is pushed and
// the step fails.
int CFormularComputeParent::PushTemporary(std::unique_ptr<SeriesSlot> slot)
{
    const int id = m_tables->temporaries.Add(std::move(slot));
    if (id == 0) {
        return FormulaResult::kFailed;
    }
    m_stack.push_back(id);
    return FormulaResult::kOk;
}

// Acts on operands that own their slot; a variable or column stays where it is. A second call does
// nothing, because the first one resets the owner.
void CFormularComputeParent::ReleaseOperand(Operand& operand)
{
    if (operand.owned) {
        operand.owned->ReleaseBuffer(m_tables->pool);
        operand.owned.reset();
    }
}

int CFormularComputeParent::DataSourceBarCount() const
{
    return m_dataSource ? m_dataSource->barCount : -1;
}

int CFormularComputeParent::CallBuiltin(const BuiltinEntry& entry, int sharedSlot)
{
    // The slot is filled by the first run of this expression. A negative slot number marks a call
    // that is not shared.
    if (sharedSlot >= 0 && m_tables->shared[static_cast<std::size_t>(sharedSlot)]) {
        return TakeSharedResult(entry, sharedSlot);
    }
    std::unique_ptr<SeriesSlot> result = EmptySlot();
    result->EnsureBuffer(m_tables->pool);
    int code = FormulaResult::kOk;
    {
        // The frame refers to result, so the enclosing braces end its life before result is moved
        // away.
        BuiltinFrame frame(m_tables->pool, *result, m_bars, m_periodKey, DataSourceBarCount());
        for (int index = 0; index < entry.argumentCount; ++index) {
            // Arg(0) is the top of the stack, so arguments are numbered from the last one pushed.
            frame.Arg(index) = m_loader->Load(Pop());
        }
        code = entry.function(frame);
    }
    if (sharedSlot >= 0) {
        m_tables->shared[static_cast<std::size_t>(sharedSlot)] = std::move(result);
        // The code is kept along with the series, so a call that was empty the first time reports
        // the same on each repeat.
        m_sharedCodes[static_cast<std::size_t>(sharedSlot)] = code;
        m_stack.push_back(SharedSubexpressions::kFirstSharedResult + sharedSlot);
        return code;
    }
    const int pushed = PushTemporary(std::move(result));
    // The result has been pushed even when code reports an empty one, so the step that consumes it
    // still finds an operand.
    return pushed != FormulaResult::kOk ? pushed : code;
}

// A repeated call: its operands are taken off the stack and its kept result is pushed instead.
int CFormularComputeParent::TakeSharedResult(const BuiltinEntry& entry, int sharedSlot)
{
    for (int index = 0; index < entry.argumentCount; ++index) {
        // Popping the id alone would leave a temporary's buffer out of the pool; loading takes
        // hold of it so that it can be released.
        Operand operand = m_loader->Load(Pop());
        ReleaseOperand(operand);
    }
    m_stack.push_back(SharedSubexpressions::kFirstSharedResult + sharedSlot);
    return m_sharedCodes[static_cast<std::size_t>(sharedSlot)];
}

// ":" and ":=": the target (taken first) gets the value; an empty value only passes its range.
int CFormularComputeParent::Assign(int id)
{
    const int target = Pop();
    Operand value = m_loader->Load(Pop());
    SeriesSlot* line = nullptr;
    // An output goes with ":" and a variable with ":="; a mixed pair leaves line null. With three
    // outputs, 11002 finds outputs[2] and 11003 finds nothing.
    if (id == Id::kOutputAssign && InTable(target, Id::kFirstOutput, m_tables->outputs.size())) {
        line = m_tables->outputs[static_cast<std::size_t>(target - Id::kFirstOutput)].get();
    } else if (id == Id::kVariableAssign && InTable(target, Id::kFirstVariable, m_tables->variables.size())) {
        line = m_tables->variables[static_cast<std::size_t>(target - Id::kFirstVariable)].get();
    }
    int code = FormulaResult::kOk;
    if (!line) {
        // The target is already off the stack, so a temporary standing in its place has to be
        // released here.
        Operand misplaced = m_loader->Load(target);
        ReleaseOperand(misplaced);
        code = FormulaResult::kFailed;
    } else if (!value.HasValidRange(m_barCount)) {
        line->series.begin = value.begin;
        line->series.end = value.end;
        code = FormulaResult::kEmptyResult;
    } else {
        AssignOperand(*line, value);
    }
    ReleaseOperand(value);
    return code;
}

// A consumed temporary hands its value line over to the line; anything else is copied.
void CFormularComputeParent::AssignOperand(SeriesSlot& line, Operand& value)
{
    if (value.owned) {
        // Swapping saves a copy of the values. The temporary receives the line's old buffer, which
        // the caller's ReleaseOperand then gives back to the pool.
        std::swap(line.buffer, value.owned->buffer);
        line.series.values = line.buffer.get();
        // Null during the series assignment because line.series.values is not set again
        // afterwards: the line has to keep the pointer it was just given.
        value.owned->series.values = nullptr;
        line.series = value.owned->series;
        value.owned->series.values = value.owned->buffer.get();
        return;
    }
    line.EnsureBuffer(m_tables->pool);
    CopyOperand(value, line.series);
}

// The target needs a buffer beforehand, since CopyOperand passes on just the range of a column
// when values is null. A temporary is used up by this call.
void CFormularComputeParent::LoadOperand(int id, ARRAY_BE& target)
{
    Operand operand = m_loader->Load(id);
    CopyOperand(operand, target);
    ReleaseOperand(operand);
}

// Operands left on the stack become further output lines.
void CFormularComputeParent::CollectRemainingOperands()
{
    // Taken from the top, so the operand pushed last becomes the first further line. Once
    // kMaxOutputs is reached, the others remain on the stack.
    while (!m_stack.empty() && static_cast<int>(m_tables->outputs.size()) < kMaxOutputs) {
        const int id = Pop();
        if (id == 0) {
            break;
        }
        std::unique_ptr<SeriesSlot> line = EmptySlot();
        Operand value = m_loader->Load(id);
        if (value.HasValidRange(m_barCount)) {
            AssignOperand(*line, value);
        } else {
            line->series.begin = value.begin;
            line->series.end = value.end;
        }
        ReleaseOperand(value);
        m_tables->outputs.push_back(std::move(line));
    }
}

int CFormularComputeParent::CallExtFunction(int id)
{
    ExtFunctionArgs args(m_barCount, m_bars, m_periodKey);
    // "partline" is listed with 21 arguments, so it takes what the stack holds up to the limit:
    // seven operands give an argumentCount of 7. An unlisted id has the count -1 and pops nothing.
    const int count = std::min(ArgumentCountOf(id), ExtFunctionArgs::kMaxArguments);
    for (int index = 0; index < count; ++index) {
        const int argument = Pop();
        if (argument == 0) {
            break;
        }
        SeriesSlot& slot = args.arguments[static_cast<std::size_t>(index)];
        slot.EnsureBuffer(m_tables->pool);
        // Each argument is copied into a buffer of its own, so a rule that changes its arguments
        // does not alter the variable or column they came from.
        LoadOperand(argument, slot.series);
        ++args.argumentCount;
    }
    args.result.EnsureBuffer(m_tables->pool);
    args.Result().end = -1;
    const int code = RunExtFunction(args, id - Id::kFirstExtFunction);

    std::unique_ptr<SeriesSlot> result = EmptySlot();
    // The same hand-over as in AssignOperand: the buffer moves, the source pointer is nulled, and
    // then the rest of the series follows.
    result->buffer = std::move(args.result.buffer);
    result->series.values = result->buffer.get();
    args.Result().values = nullptr;
    result->series = args.Result();
    for (SeriesSlot& slot : args.arguments) {
        slot.ReleaseBuffer(m_tables->pool);
    }
    const int pushed = PushTemporary(std::move(result));
    return pushed != FormulaResult::kOk ? pushed : code;
}

int CFormularComputeParent::RunExtFunction(ExtFunctionArgs& args, int index)
{
    if (args.barCount <= 0 || args.argumentCount < RequiredExtArguments(index)) {
        return FormulaResult::kBadArgumentRange;
    }
    for (int argument = 0; argument < args.argumentCount; ++argument) {
        const ARRAY_BE& series = args.Arg(argument);
        // The first argument without a value line ends the range check for those after it too.
        if (!series.values) {
            break;
        }
        if (series.begin < 0 || series.begin > series.end) {
            return FormulaResult::kBadArgumentRange;
        }
    }
    ARRAY_BE& result = args.Result();
    result.begin = 0;
    bool computed = false;
    if (index >= kExtRuleCount) {
        // Preset to one past the last bar, so the hook shows that it computed something by
        // lowering begin. Its return value is not used.
        result.begin = args.barCount;
        OnExtFunction(args, index, 0);
        computed = result.begin < args.barCount;
    } else if (const detail::ExtRule rule = detail::FindExtRule(index)) {
        computed = rule(args) == detail::RuleResult::Done;
    }
    if (!computed) {
        // Marks an empty range: with 100 bars, begin is 100 and end is 99.
        result.begin = args.barCount;
        result.end = args.barCount - 1;
        return FormulaResult::kEmptyResult;
    }
    result.end = args.barCount - 1;
    // A rule may report Done and still have moved begin past the last bar; that fails here.
    if (result.begin < 0 || result.begin > result.end) {
        return FormulaResult::kBadArgumentRange;
    }
    return FormulaResult::kOk;
}

void CFormularComputeParent::BuildTurningPoints(ExtFunctionArgs& args, std::vector<ValueFoot>& points)
{
    detail::BuildTurningPoints(args, points);
}

// Indexes up to 20 keep their argument as it is: "zig2" (10) is left alone, while "zig" (39) gets
// its price series selected, provided there are bars.
void CFormularComputeParent::SelectPriceSeries(ExtFunctionArgs& args, int index)
{
    constexpr int kLastPlainTurningIndex = 20;
    if (index > kLastPlainTurningIndex && args.bars) {
        detail::SelectPriceSeries(args);
    }
}

// Gives 0 until PrepareRun has built the tables, so also after a failed compile. Lines added by
// CollectRemainingOperands are counted.
int CFormularComputeParent::GetOutputCount() const
{
    return m_tables ? static_cast<int>(m_tables->outputs.size()) : 0;
}

// The index is not checked: it must lie from 0 to GetOutputCount() - 1. The reference must not
// outlive the evaluator.
const ARRAY_BE& CFormularComputeParent::GetOutputLine(int index) const
{
    return m_tables->outputs[static_cast<std::size_t>(index)]->series;
}

// Lines from CollectRemainingOperands lie past the declared outputs and therefore have an empty
// name.
CString CFormularComputeParent::GetOutputName(int index) const
{
    return index < m_compiler.Symbols().OutputCount() ? m_compiler.Symbols().OutputName(index) : CString();
}

// The output's index selects the style; from kMaxStatements on, the default of StatementStyle is
// returned. GetColour and GetLineStyle work the same way.
int CFormularComputeParent::GetDrawKind(int index) const
{
    return index < FormulaCompiler::kMaxStatements ? m_compiler.Style(index).drawKind : StatementStyle{}.drawKind;
}

int CFormularComputeParent::GetColour(int index) const
{
    return index < FormulaCompiler::kMaxStatements ? m_compiler.Style(index).colour : StatementStyle{}.colour;
}

int CFormularComputeParent::GetLineStyle(int index) const
{
    return index < FormulaCompiler::kMaxStatements ? m_compiler.Style(index).lineStyle : StatementStyle{}.lineStyle;
}
