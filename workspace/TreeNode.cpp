/*
 * Supplies the behaviour of a node without children, which can hit or find only itself; split bars
 * override both searches to descend.
 */
#include "workspace/TreeNode.h"

ITreeNode* ITreeNode::HitTest(int x, int y)
{
    return m_rcNode.PtInRect(CPoint(x, y)) ? this : nullptr;
}

ITreeNode* ITreeNode::FindNode(ITreeNode* node)
{
    return node == this ? this : nullptr;
}

void ITreeNode::SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight)
{
    m_nMinWidth = minWidth;
    m_nMinHeight = minHeight;
    m_nMaxWidth = maxWidth;
    m_nMaxHeight = maxHeight;
}
