#pragma once
// ITreeNode: a node of the main view's split tree. Panes (IBusinessWnd) are its leaves, split bars
// (CSeparateBar) its inner nodes. A node occupies a rectangle of the main view's client area, set
// by its parent split bar or, for the root, by the pane layout. UI thread only.

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

#include <cstdint>
#include <vector>

class CSeparateBar;
class IBusinessWnd;

class ITreeNode
{
public:
    explicit ITreeNode(CSeparateBar* parent = nullptr) : m_pParent(parent) {}
    virtual ~ITreeNode() = default;
    ITreeNode(const ITreeNode&) = delete;
    ITreeNode& operator=(const ITreeNode&) = delete;

    // 1 for a business pane, 0 for a split bar.
    [[nodiscard]] virtual int IsLeaf() const = 0;
    // Places the node's windows in its rectangle (a split bar first divides it between its children).
    virtual void Layout() = 0;
    // Shows or hides the node's windows (a ShowWindow command).
    virtual int Show(int nCmdShow) = 0;
    // Bytes Serialize writes for this subtree.
    [[nodiscard]] virtual int GetSerialSize() = 0;
    // Appends the subtree in pre-order to the page blob, numbering its nodes from `sequence` upward.
    virtual int Serialize(std::vector<std::uint8_t>& out, int& sequence) = 0;
    // Makes the subtree's first pane the active pane; 1 when a pane was activated.
    virtual int ActivateFirstPane() = 0;
    // The node under the point (client coordinates of the main view), or null.
    [[nodiscard]] virtual ITreeNode* HitTest(int x, int y);
    // The split bar that directly holds `node` (a split bar), or this node when it is `node`.
    [[nodiscard]] virtual ITreeNode* FindNode(ITreeNode* node);
    virtual void SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight);
    // The pane of a leaf; null for a split bar.
    [[nodiscard]] virtual IBusinessWnd* AsPane() { return nullptr; }

    CRect m_rcNode;          // client coordinates of the main view
    CSeparateBar* m_pParent; // null for the root
    int m_nFixedWidth = 0;   // 0: none
    int m_nFixedHeight = 0;  // 0: none
    int m_nMinWidth = 0;
    int m_nMinHeight = 0;
    int m_nMaxWidth = 0;
    int m_nMaxHeight = 0;
    int m_nWidthBeforeCollapse = 0; // a collapsed side column's fixed width before; 0 unknown
};
