#pragma once

#include <vector>

#include "gfx/TableRect.h"

// The table's pending dirty rectangles, newest last. A new rectangle that overlaps the
// newest one is merged into it (a flying card's old and new place become one copy);
// only the newest is compared, so older entries stay as they are.
class CDirtyRectList
{
public:
    void Add(const TableRect& rect);
    // Removes and returns the newest; false when the list is empty.
    bool TakeNewest(TableRect& out);
    void Clear() { m_rects.clear(); }
    bool IsEmpty() const { return m_rects.empty(); }
    const std::vector<TableRect>& Rects() const { return m_rects; }

private:
    std::vector<TableRect> m_rects;
};
