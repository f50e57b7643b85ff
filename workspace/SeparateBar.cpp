/*
 * Splits a rectangle into two child areas with a bar strip between them. Rectangles flow from the
 * root down: each bar writes its children's m_rcNode and then calls their Layout, which repeats
 * this one level deeper. Showing, serialising, activating and hit testing walk the same tree,
 * first child before second. SetRatio, ReleaseChild and ReplaceChild change only the stored state,
 * so nothing moves on screen until Layout runs again.
 */
#include "workspace/SeparateBar.h"

#include "workspace/BusinessWnd.h"
#include "workspace/PaneTreeBlob.h"

#include <algorithm>

namespace {

int Truncate(double value)
{
    return static_cast<int>(value);
}

bool HasFixed(int size)
{
    return size > 0;
}

// A pane's window is destroyed before its object is deleted, so overridden handlers such as
// OnDestroy still run on the complete object. A split bar has no window here; deleting it runs its
// destructor, which brings its own children through this function.
void DestroyChild(ITreeNode* child)
{
    if (child == nullptr)
        return;
    if (child->IsLeaf() != 0) {
        if (IBusinessWnd* pane = child->AsPane(); pane != nullptr && pane->GetSafeHwnd() != nullptr)
            pane->DestroyWindow();
    }
    delete child;
}

} // namespace

CSeparateBar::CSeparateBar(const CRect& rect, double ratio, int mode, ITreeNode* first, ITreeNode* second,
                           CSeparateBar* parent, int thickness)
    : ITreeNode(parent), m_nMode(mode), m_dRatio(ratio), m_nThickness(thickness), m_pFirst(first), m_pSecond(second)
{
    // The rectangle must be stored and both children linked before Layout, which divides m_rcNode
    // and places the children at once.
    m_rcNode = rect;
    if (m_pFirst != nullptr)
        m_pFirst->m_pParent = this;
    if (m_pSecond != nullptr)
        m_pSecond->m_pParent = this;
    Layout();
}

CSeparateBar::~CSeparateBar()
{
    // Whatever still sits in the two slots dies with the bar. A child that is to survive must
    // first be taken out with ReleaseChild or ReplaceChild.
    DestroyChild(m_pFirst);
    DestroyChild(m_pSecond);
}

void CSeparateBar::Layout()
{
    // All three rectangles start as the whole node, because the helpers change only the edges
    // along the split axis and leave the others as they are.
    m_rcBar = m_rcNode;
    CRect first = m_rcNode;
    CRect second = m_rcNode;
    if (IsSideBySide())
        LayoutSideBySide(first, second);
    else
        LayoutStacked(first, second);
    if (m_pFirst != nullptr) {
        m_pFirst->m_rcNode = first;
        m_pFirst->Layout();
    }
    if (m_pSecond != nullptr) {
        m_pSecond->m_rcNode = second;
        m_pSecond->Layout();
    }
}

void CSeparateBar::LayoutSideBySide(CRect& first, CRect& second)
{
    const int left = m_rcNode.left;
    const int right = m_rcNode.right;
    const double width = right - left;
    const int k = m_nThickness;
    const int firstFixed = m_pFirst != nullptr ? m_pFirst->m_nFixedWidth : 0;
    const int secondFixed = m_pSecond != nullptr ? m_pSecond->m_nFixedWidth : 0;
    // A fixed size overrides the ratio only when exactly one child has it; with both or neither
    // fixed, the ratio decides.
    const bool onlyFirstFixed = HasFixed(firstFixed) && !HasFixed(secondFixed);
    const bool onlySecondFixed = !HasFixed(firstFixed) && HasFixed(secondFixed);
    const int minWidth = m_pFirst != nullptr ? m_pFirst->m_nMinWidth : 0;
    if (m_nMode == 0) {
        // With 0 to 1000, ratio 0.25 and a thickness of 4, 749.5 is cut to 749: the first child
        // gets 749 to 1000, the bar 745 to 749 and the second child 0 to 745. A second child fixed
        // at 200 would put this edge at 204 instead.
        first.left = Truncate(right - width * m_dRatio - 0.5);
        if (onlyFirstFixed)
            first.left = right - firstFixed;
        else if (onlySecondFixed)
            first.left = left + secondFixed + k;
        if (minWidth != 0 && first.Width() < minWidth)
            first.right = first.left + minWidth;
        m_rcBar.left = first.left - k;
        m_rcBar.right = first.left;
        second.right = first.left - k;
        second.left = left;
        return;
    }
    // The ratio is the first child's share of the whole width, so the bar's thickness comes out of
    // the second child's part.
    first.right = first.left + Truncate(width * m_dRatio + 0.5);
    if (onlyFirstFixed)
        first.right = left + firstFixed;
    else if (onlySecondFixed)
        first.right = right - k - secondFixed;
    // The bar and the second child are placed from first.right, so the minimum has to be applied
    // before them: with a minimum of 300, an edge at 250 moves to 300 and a bar of 4 pixels ends
    // at 304.
    if (minWidth != 0 && first.Width() < minWidth)
        first.right = first.left + minWidth;
    m_rcBar.left = first.right;
    m_rcBar.right = first.right + k;
    second.left = first.right + k;
}

void CSeparateBar::LayoutStacked(CRect& first, CRect& second)
{
    const int top = m_rcNode.top;
    const int bottom = m_rcNode.bottom;
    const double height = bottom - top;
    const int k = m_nThickness;
    const int firstFixed = m_pFirst != nullptr ? m_pFirst->m_nFixedHeight : 0;
    const int secondFixed = m_pSecond != nullptr ? m_pSecond->m_nFixedHeight : 0;
    const bool onlyFirstFixed = HasFixed(firstFixed) && !HasFixed(secondFixed);
    const bool onlySecondFixed = !HasFixed(firstFixed) && HasFixed(secondFixed);
    if (m_nMode == 3) {
        // Measured up from the bottom edge: a height of 600 at ratio 0.25 gives 149, so with a
        // thickness of 4 the first child starts at 451, the bar at 447, and the second child fills
        // 0 to 447.
        first.top = first.bottom - Truncate(height * m_dRatio - 0.5);
        if (onlyFirstFixed)
            first.top = bottom - firstFixed;
        else if (onlySecondFixed)
            first.top = top + secondFixed + k;
        m_rcBar.top = first.top - k;
        m_rcBar.bottom = first.top;
        second.bottom = first.top - k;
        second.top = top;
        return;
    }
    first.bottom = first.top + Truncate(height * m_dRatio + 0.5);
    if (onlyFirstFixed)
        first.bottom = top + firstFixed;
    else if (onlySecondFixed)
        first.bottom = bottom - k - secondFixed;
    m_rcBar.top = first.bottom;
    m_rcBar.bottom = first.bottom + k;
    second.top = first.bottom + k;
}

int CSeparateBar::Show(int nCmdShow)
{
    if (m_pFirst != nullptr)
        m_pFirst->Show(nCmdShow);
    if (m_pSecond != nullptr)
        m_pSecond->Show(nCmdShow);
    return 1;
}

// Must stay in step with Serialize: any change to what a bar writes there has to be counted here
// too.
int CSeparateBar::GetSerialSize()
{
    int size = 1 + static_cast<int>(sizeof(PaneSplitRecord));
    if (m_pFirst != nullptr)
        size += m_pFirst->GetSerialSize();
    if (m_pSecond != nullptr)
        size += m_pSecond->GetSerialSize();
    return size;
}

// The entry is begun before the children and filled after them, because the second child's number
// is known only once the first subtree has taken its own. Starting at 0, with a first child that
// is a bar over two panes taking one number each, this bar is 0, its first child 1 and its second
// child 4.
int CSeparateBar::Serialize(std::vector<std::uint8_t>& out, int& sequence)
{
    const std::size_t start = out.size();
    PaneSplitRecord record = GetSplitRecord();
    record.sequence = sequence++;
    const std::size_t at = pxr9::workspace::BeginSeparatorEntry(out);
    if (m_pFirst != nullptr) {
        record.firstSequence = sequence;
        m_pFirst->Serialize(out, sequence);
    }
    if (m_pSecond != nullptr) {
        record.secondSequence = sequence;
        m_pSecond->Serialize(out, sequence);
    }
    // The position is an offset and not a pointer, so it stays valid when the children's output
    // makes the vector reallocate.
    pxr9::workspace::FillSeparatorEntry(out, at, record);
    return static_cast<int>(out.size() - start);
}

int CSeparateBar::ActivateFirstPane()
{
    if (m_pFirst != nullptr && m_pFirst->ActivateFirstPane() == 1)
        return 1;
    return m_pSecond != nullptr ? m_pSecond->ActivateFirstPane() : 0;
}

// The strip is tested before the children, so a point on it yields this bar even where a child's
// rectangle overlaps it.
ITreeNode* CSeparateBar::HitTest(int x, int y)
{
    if (m_rcBar.PtInRect(CPoint(x, y)))
        return this;
    if (m_pFirst != nullptr) {
        if (ITreeNode* hit = m_pFirst->HitTest(x, y); hit != nullptr)
            return hit;
    }
    return m_pSecond != nullptr ? m_pSecond->HitTest(x, y) : nullptr;
}

// Finding a child returns the bar that holds it, not the child itself. A null node matches the
// first bar reached that has an empty slot.
ITreeNode* CSeparateBar::FindNode(ITreeNode* node)
{
    if (node == this || node == m_pFirst || node == m_pSecond)
        return this;
    if (m_pFirst != nullptr) {
        if (ITreeNode* found = m_pFirst->FindNode(node); found != nullptr)
            return found;
    }
    return m_pSecond != nullptr ? m_pSecond->FindNode(node) : nullptr;
}

PaneSplitRecord CSeparateBar::GetSplitRecord() const
{
    PaneSplitRecord record;
    record.left = m_rcNode.left;
    record.top = m_rcNode.top;
    record.right = m_rcNode.right;
    record.bottom = m_rcNode.bottom;
    record.mode = m_nMode;
    record.ratio = m_dRatio;
    // A child with a fixed size decides the split, and a page read back has no fixed sizes: the
    // record then carries the share the first child has now, so the page comes back as it was.
    const bool sideBySide = IsSideBySide();
    const auto fixed = [sideBySide](const ITreeNode* node) {
        return node != nullptr && HasFixed(sideBySide ? node->m_nFixedWidth : node->m_nFixedHeight);
    };
    const int extent = sideBySide ? m_rcNode.Width() : m_rcNode.Height();
    if (m_pFirst != nullptr && extent > 0 && (fixed(m_pFirst) || fixed(m_pSecond))) {
        // The share is read from the first child's current rectangle, so Layout must have run
        // since the last change. A first child fixed at 200 in a width of 1000 is recorded as 0.2,
        // whatever m_dRatio says; the extent test above prevents a division by zero.
        const int share = sideBySide ? m_pFirst->m_rcNode.Width() : m_pFirst->m_rcNode.Height();
        record.ratio = std::clamp(static_cast<double>(share) / extent, kMinRatio, 1.0);
    }
    return record;
}

void CSeparateBar::SetRatio(double ratio, BOOL recompute)
{
    m_dRatio = std::max(ratio, kMinRatio);
    if (!recompute || m_pFirst == nullptr || m_pSecond == nullptr)
        return;
    const int width = m_rcNode.Width();
    // At width 1000, ratio 0.25 and thickness 4 the share is 249, so a fixed second child becomes
    // 747 wide. The fixed width has to follow because Layout would otherwise let the old one
    // override the new ratio.
    const int share = Truncate(width * m_dRatio - 0.5);
    if (HasFixed(m_pFirst->m_nFixedWidth) && !HasFixed(m_pSecond->m_nFixedWidth))
        m_pFirst->m_nFixedWidth = share;
    else if (!HasFixed(m_pFirst->m_nFixedWidth) && HasFixed(m_pSecond->m_nFixedWidth))
        m_pSecond->m_nFixedWidth = width - m_nThickness - share;
}

// Ownership passes to the caller. The child's m_pParent still points to this bar and must be set
// anew before the bar is deleted. A node that is not a child here yields null.
ITreeNode* CSeparateBar::ReleaseChild(ITreeNode* child)
{
    if (child == m_pFirst)
        m_pFirst = nullptr;
    else if (child == m_pSecond)
        m_pSecond = nullptr;
    else
        return nullptr;
    return child;
}

// The old child is not deleted, so the caller has to keep or delete it. If it is not in either
// slot, the replacement is not adopted either.
void CSeparateBar::ReplaceChild(ITreeNode* child, ITreeNode* replacement)
{
    if (child == m_pFirst)
        m_pFirst = replacement;
    else if (child == m_pSecond)
        m_pSecond = replacement;
    else
        return;
    if (replacement != nullptr)
        replacement->m_pParent = this;
}

ITreeNode* CSeparateBar::Sibling(const ITreeNode* child) const
{
    if (child == m_pFirst)
        return m_pSecond;
    if (child == m_pSecond)
        return m_pFirst;
    return nullptr;
}
