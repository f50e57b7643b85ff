#pragma once
// CFormularCompute: the evaluator the charts use. It adds the extension function "sin2" through
// the extension hook, and CreateFormularCompute builds, parameterises and runs one.

#include "formula/FormularComputeParent.h"

#include <memory>

class CFormularCompute final : public CFormularComputeParent
{
public:
    explicit CFormularCompute(const FormularComputeRequest& request) : CFormularComputeParent(request) {}

    // Index 66 ("sin2"): the sine of argument 0 from its first bar.
    int OnExtFunction(pxr9::formula::ExtFunctionArgs& args, int index, int reserved) override;
};

// Builds the evaluator for the request, declares the definition's parameters with their values
// for the request's period key, and runs it. 0 on success, -100 when the evaluator cannot be
// built or the formula does not compile, another code when the run fails. The evaluator is handed
// out in every case except a failed allocation; the caller reads its results and destroys it.
int CreateFormularCompute(std::unique_ptr<CFormularCompute>& evaluator, const FormularComputeRequest& request);
