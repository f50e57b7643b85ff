/*
 * Converts by recursion: each range emits its root first, then its left part, then its right part,
 * and reversing the whole list at the end yields postfix. A-B is emitted as - A B and reversed to
 * B A -, which leaves A on top of the stack when the operator runs. Brackets and commas only steer
 * the splitting and are not emitted as operators. The converter reports no errors, so malformed
 * ranges simply emit less.
 */
#include "formula/PostfixConverter.h"

#include "formula/FormulaTokenId.h"

#include <algorithm>

namespace pxr9::formula {

namespace Id = FormulaTokenId;

namespace {

// Classes above this never become a root (outputs, constants, texts, temporaries).
constexpr int kLargestRootClass = 10;
constexpr int kBracketClass = Id::kCloseBracket / 1000;

} // namespace

std::vector<int> PostfixConverter::Convert()
{
    // The previous result was moved out, so clearing puts the list in a known state before another
    // conversion.
    m_emitted.clear();
    ConvertRange(0, static_cast<int>(m_tokens.size()) - 1);
    std::reverse(m_emitted.begin(), m_emitted.end());
    return std::move(m_emitted);
}

int PostfixConverter::MatchingBracket(int open, int last) const
{
    int depth = 0;
    for (int index = open; index <= last; ++index) {
        const int id = m_tokens[static_cast<std::size_t>(index)].id;
        if (id == Id::kOpenBracket) {
            ++depth;
        } else if (id == Id::kCloseBracket && --depth == 0) {
            return index;
        }
    }
    // No partner lies within the range.
    return -1;
}

void PostfixConverter::ConvertRange(int first, int last)
{
    // Only a pair that encloses the whole range may go. (A+B) becomes A+B, but in (A)+(B) the
    // first bracket closes at index 2, so both pairs stay.
    while (first < last && m_tokens[static_cast<std::size_t>(first)].id == Id::kOpenBracket &&
           MatchingBracket(first, last) == last) {
        ++first;
        --last;
    }
    if (first > last) {
        return;
    }
    if (first == last) {
        m_emitted.push_back(m_tokens[static_cast<std::size_t>(first)].id);
        return;
    }
    const int root = FindRoot(first, last);
    if (root < 0) {
        return;
    }
    const int id = m_tokens[static_cast<std::size_t>(root)].id;
    if (id >= Id::kFirstBuiltin && id <= Id::kLastFunction) {
        m_emitted.push_back(id);
        // The arguments follow the function's id in emission order, so after the reversal they all
        // stand before it.
        ConvertCall(root, last);
    } else if (id < Id::kFirstBuiltinWord) {
        m_emitted.push_back(id);
        // Left before right matters: the reversal puts the left operand's steps last, so its value
        // is popped first.
        ConvertPart(first, root - 1);
        ConvertPart(root + 1, last);
    }
}

void PostfixConverter::ConvertPart(int first, int last)
{
    if (first == last) {
        m_emitted.push_back(m_tokens[static_cast<std::size_t>(first)].id);
    } else if (first < last) {
        ConvertRange(first, last);
    }
}

// Emits each argument of the call at root in order, up to the call's closing bracket.
void PostfixConverter::ConvertCall(int root, int last)
{
    const int open = root + 1;
    if (open > last || m_tokens[static_cast<std::size_t>(open)].id != Id::kOpenBracket) {
        return;
    }
    int argumentStart = open + 1;
    int depth = 0;
    for (int index = open + 1; index <= last; ++index) {
        const int id = m_tokens[static_cast<std::size_t>(index)].id;
        // Only commas at the call's own level split arguments. MA(REF(C,1),5) skips the inner
        // comma and emits MA REF C 1 5, which reverses to 5 1 C REF MA.
        if (id == Id::kOpenBracket) {
            ++depth;
        } else if (id == Id::kCloseBracket) {
            if (depth == 0) {
                ConvertPart(argumentStart, index - 1);
                return;
            }
            --depth;
        } else if (id == Id::kComma && depth == 0) {
            ConvertPart(argumentStart, index - 1);
            argumentStart = index + 1;
        }
    }
}

// The token of the smallest class (id / 1000, at most 10) at bracket depth 0; the rightmost wins
// among equal classes.
int PostfixConverter::FindRoot(int first, int last) const
{
    int root = -1;
    int rootClass = kLargestRootClass + 1;
    int depth = 0;
    for (int index = first; index <= last; ++index) {
        const int id = m_tokens[static_cast<std::size_t>(index)].id;
        int tokenClass = -1;
        if (id == Id::kOpenBracket) {
            tokenClass = depth == 0 ? kBracketClass : -1;
            ++depth;
        } else if (id == Id::kCloseBracket) {
            --depth;
            tokenClass = depth == 0 ? kBracketClass : -1;
        } else if (depth == 0) {
            tokenClass = id / 1000;
        }
        // Accepting an equal class moves the root to the right, which groups from the left: A-B-C
        // splits at the second minus into A-B and C. Tokens inside brackets keep class -1 and
        // cannot become the root.
        if (tokenClass >= 0 && tokenClass <= rootClass) {
            root = index;
            rootClass = tokenClass;
        }
    }
    return root;
}

} // namespace pxr9::formula
