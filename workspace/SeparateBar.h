#pragma once
// CSeparateBar: an inner node of the split tree. It divides its rectangle between two children,
// side by side or stacked, by a ratio or by one child's fixed size, and owns both children.
//
//   mode 0: side by side, first child on the right   even modes: side by side, first on the left
//   mode 3: stacked, first child at the bottom        odd modes: stacked, first on top

#include "workspace/PageRecords.h"
#include "workspace/TreeNode.h"

#include <memory>

class CSeparateBar final : public ITreeNode
{
public:
    static constexpr double kMinRatio = 0.01;

    // Takes ownership of both children (either may be null), makes itself their parent and lays out.
    CSeparateBar(const CRect& rect, double ratio, int mode, ITreeNode* first, ITreeNode* second, CSeparateBar* parent,
                 int thickness);
    ~CSeparateBar() override;

    [[nodiscard]] int IsLeaf() const override { return 0; }
    void Layout() override;
    int Show(int nCmdShow) override;
    [[nodiscard]] int GetSerialSize() override;
    int Serialize(std::vector<std::uint8_t>& out, int& sequence) override;
    int ActivateFirstPane() override;
    [[nodiscard]] ITreeNode* HitTest(int x, int y) override;
    [[nodiscard]] ITreeNode* FindNode(ITreeNode* node) override;

    // The record of this bar for a page blob (sequence numbers 0).
    [[nodiscard]] PaneSplitRecord GetSplitRecord() const;
    // Stores the ratio (at least kMinRatio); with `recompute`, the one child with a fixed width takes
    // the width the ratio gives it. The caller lays the bar out.
    void SetRatio(double ratio, BOOL recompute);

    // Hands a child over to the caller: its slot is cleared, so deleting the bar keeps it.
    [[nodiscard]] ITreeNode* ReleaseChild(ITreeNode* child);
    // Puts `replacement` into the slot of `child` and makes itself its parent.
    void ReplaceChild(ITreeNode* child, ITreeNode* replacement);
    [[nodiscard]] ITreeNode* Sibling(const ITreeNode* child) const;
    [[nodiscard]] bool IsSideBySide() const { return (m_nMode % 2) == 0; }

    CRect m_rcBar;
    int m_nMode;
    double m_dRatio;
    int m_nThickness;
    ITreeNode* m_pFirst;
    ITreeNode* m_pSecond;

private:
    void LayoutSideBySide(CRect& first, CRect& second);
    void LayoutStacked(CRect& first, CRect& second);
};
