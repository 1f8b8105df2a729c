/*
 * Collects changed areas and hands them back last in, first out; a merged rectangle may still
 * overlap older entries.
 */
#include "gfx/DirtyRects.h"

void CDirtyRectList::Add(const TableRect& rect)
{
    if (!m_rects.empty() && m_rects.back().Intersects(rect)) {
        m_rects.back() = m_rects.back().United(rect);
        return;
    }
    m_rects.push_back(rect);
}

bool CDirtyRectList::TakeNewest(TableRect& out)
{
    if (m_rects.empty())
        return false;
    out = m_rects.back();
    m_rects.pop_back();
    return true;
}
