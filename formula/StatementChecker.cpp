/*
 * Checks a statement's tokens in three stages: brackets, the balance of operands and operators,
 * then function calls. The first failure ends the check and leaves its text id and source position
 * behind. The order matters, because the later stages track depth on the assumption that every
 * bracket has a partner. An empty statement passes.
 */
#include "formula/StatementChecker.h"

#include "formula/FormulaTexts.h"
#include "formula/FormulaTokenId.h"
#include "formula/FormulaVocabulary.h"

namespace pxr9::formula {

namespace Id = FormulaTokenId;

namespace {

bool IsReference(int id)
{
    // A reference counts as an operand or a call in the balance scan, and CheckFunctions then
    // refuses it, so an otherwise well-formed statement gets that specific error.
    return id >= Id::kFirstReference && id <= Id::kLastReference;
}

} // namespace

bool StatementChecker::Check()
{
    return m_tokens.empty() || (CheckBrackets() && CheckOperands() && CheckFunctions());
}

// Returns false in every case, so callers can record the error and leave in one expression.
bool StatementChecker::Fail(int textId, std::size_t tokenIndex)
{
    m_errorText = textId;
    m_errorPosition = m_tokens[tokenIndex].position;
    return false;
}

bool StatementChecker::CheckBrackets()
{
    std::vector<std::size_t> open;
    for (std::size_t index = 0; index < m_tokens.size(); ++index) {
        if (m_tokens[index].id == Id::kOpenBracket) {
            open.push_back(index);
        } else if (m_tokens[index].id == Id::kCloseBracket) {
            if (open.empty()) {
                return Fail(FormulaText::kUnopenedBracket, index);
            }
            open.pop_back();
        }
    }
    // What remains on the stack has no partner, and the last such bracket is reported: in (A+(B
    // that is index 3.
    return open.empty() || Fail(FormulaText::kUnclosedBracket, open.back());
}

// One scan from the statement's start, and one after every "(" and every ",".
bool StatementChecker::CheckOperands()
{
    if (!ScanOperands(0, 0)) {
        return false;
    }
    int depth = 0;
    for (std::size_t index = 0; index < m_tokens.size(); ++index) {
        const int id = m_tokens[index].id;
        if (id == Id::kOpenBracket) {
            ++depth;
        } else if (id == Id::kCloseBracket) {
            --depth;
        }
        // The depth already includes a bracket just opened, so the scan starts at the level inside
        // it. Restarting after each comma is needed because a scan ends at the first one it meets.
        if ((id == Id::kOpenBracket || id == Id::kComma) && !ScanOperands(index + 1, depth)) {
            return false;
        }
    }
    return true;
}

// Keeps a balance of operands (+1) and operators (-1): it may never drop below 0 or rise above 1,
// and must be 1 where a bracketed part closes, at the first "," and at the end.
bool StatementChecker::ScanOperands(std::size_t first, int startDepth)
{
    int balance = 0;
    int depth = startDepth;
    std::size_t index = first;
    for (; index < m_tokens.size(); ++index) {
        // The balance is tested before the next token is counted, so an error is placed one token
        // after its cause. In A+*B the balance falls to -1 at the star and is reported at B.
        if (balance < 0) {
            return Fail(FormulaText::kMissingOperand, index);
        }
        if (balance > 1) {
            return Fail(FormulaText::kMissingOperator, index);
        }
        const int id = m_tokens[index].id;
        if (id == Id::kComma) {
            return balance == 1 || Fail(FormulaText::kSyntax, index);
        }
        if (id == Id::kOpenBracket) {
            ++depth;
        } else if (id == Id::kCloseBracket) {
            --depth;
            // In MA(C,5)+D the scan after the comma counts 5 as 1 and passes the closing bracket.
            // That 1 then stands for the call's result, so +D brings the balance to 0 and back to
            // 1.
            if ((depth == 0 || depth == startDepth) && balance != 1) {
                return Fail(FormulaText::kBadBracketedPart, index);
            }
        } else if (id > Id::kFirstOperandId - 1 || id == Id::kZeroOperand) {
            ++balance;
        } else if (IsReference(id)) {
            // A called reference adds nothing itself, since its bracketed part supplies the
            // operand; a bare one counts as an operand.
            const bool called = index + 1 < m_tokens.size() && m_tokens[index + 1].id == Id::kOpenBracket;
            balance += called ? 0 : 1;
        } else if (id < Id::kFirstBuiltinWord) {
            --balance;
        }
    }
    if (index - first <= 1 || balance == 1) {
        return true;
    }
    // The loop tests only before each token, so the last token's effect is judged here: A B ends
    // at 2 and lacks an operator.
    return Fail(balance < 1 ? FormulaText::kMissingOperand : FormulaText::kMissingOperator, m_tokens.size() - 1);
}

bool StatementChecker::CheckFunctions()
{
    for (std::size_t index = 0; index < m_tokens.size(); ++index) {
        const int id = m_tokens[index].id;
        if (IsReference(id)) {
            return Fail(FormulaText::kReferenceRefused, index);
        }
        if (!IsFunctionId(id)) {
            continue;
        }
        if (index + 1 >= m_tokens.size() || m_tokens[index + 1].id != Id::kOpenBracket) {
            return Fail(FormulaText::kFunctionWithoutBracket, index);
        }
        const int arguments = CountArguments(index + 1);
        // CountArguments has already recorded the error, so calling Fail again would overwrite it.
        if (arguments < 0) {
            return false;
        }
        const int expected = ArgumentCountOf(id);
        // This one function takes any odd number of arguments up to its listed count; the others
        // need an exact match.
        const bool counted =
            id == Id::kPartLine ? (arguments % 2 == 1 && arguments <= expected) : arguments == expected;
        if (!counted) {
            return Fail(FormulaText::kWrongArgumentCount, index);
        }
    }
    return true;
}

// The number of arguments between the bracket at openBracket and its partner: commas at the
// call's own level plus one (0 for an empty pair). An argument without tokens ("f(a,,b)") is
// refused at the comma or bracket that ends it.
int StatementChecker::CountArguments(std::size_t openBracket)
{
    int depth = 0;
    int commas = 0;
    std::size_t argumentStart = openBracket + 1;
    for (std::size_t index = openBracket + 1; index < m_tokens.size(); ++index) {
        const int id = m_tokens[index].id;
        if (id == Id::kOpenBracket) {
            ++depth;
            continue;
        }
        const bool closes = id == Id::kCloseBracket && depth == 0;
        if (id == Id::kCloseBracket && !closes) {
            --depth;
            continue;
        }
        if (!closes && !(id == Id::kComma && depth == 0)) {
            continue;
        }
        // Only a bracket that closes at once, as in f(), counts as no arguments. In f(a,) a comma
        // came first, so the empty last argument is refused at the bracket.
        const bool emptyCall = closes && commas == 0 && index == openBracket + 1;
        if (index == argumentStart && !emptyCall) {
            Fail(FormulaText::kSyntax, index);
            return -1;
        }
        if (closes) {
            // In f(a,g(b,c)) the inner comma lies at depth 1 and is skipped, so one comma gives
            // two arguments.
            return emptyCall ? 0 : commas + 1;
        }
        ++commas;
        argumentStart = index + 1;
    }
    // Reached only when the call has no closing bracket, which CheckBrackets has already ruled
    // out.
    return commas + 1;
}

} // namespace pxr9::formula
