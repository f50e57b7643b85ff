/*
 * Supplies the sine extension to the evaluator and takes a formula request from construction to
 * result. Parameters are declared before Compute, because compiling needs their names and an
 * evaluator runs once.
 */
#include "formula/FormularCompute.h"

#include "formula/ExtFunctionArgs.h"
#include "formula/FormulaResult.h"
#include "formula/FormulaVocabulary.h"
#include "formula/FormularContent.h"

#include <cmath>
#include <new>

namespace {

constexpr int kSin2Index = 66;

} // namespace

int CFormularCompute::OnExtFunction(pxr9::formula::ExtFunctionArgs& args, int index, int)
{
    if (index == kSin2Index && args.argumentCount > 0) {
        ARRAY_BE& x = args.Arg(0);
        for (int i = x.begin; i < args.barCount; ++i) {
            args.Result().values[i] = std::sin(x.values[i]);
        }
        // Set last: RunExtFunction presets begin to the bar count and takes an unchanged value as
        // not computed.
        args.Result().begin = x.begin;
    }
    return 0;
}

int CreateFormularCompute(std::unique_ptr<CFormularCompute>& evaluator, const FormularComputeRequest& request)
{
    try {
        evaluator = std::make_unique<CFormularCompute>(request);
        RegisterExtFunctions();
        if (CFormularContent* formula = request.formula) {
            for (int index = 0; index < formula->ParamCount(); ++index) {
                // This is a reference, so the lower-casing that matches the lower-cased text also
                // changes the definition's own name.
                CString& name = formula->m_paramNames[static_cast<std::size_t>(index)];
                name.MakeLower();
                evaluator->AddParam(name, formula->GetParamValue(index, request.periodKey));
            }
        }
    } catch (const std::bad_alloc&) {
        evaluator.reset();
        return pxr9::formula::FormulaResult::kFailed;
    }
    return evaluator->Compute();
}
