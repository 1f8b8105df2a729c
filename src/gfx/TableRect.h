/*
 * A small value type for half-open pixel rectangles, with the overlap, union and hit tests that
 * drawing needs. A rectangle with no width or height, or with swapped edges, counts as empty, and
 * the operations treat it as covering nothing.
 */
#pragma once

#include <algorithm>

// A rectangle on the table, right and bottom exclusive (the old platform's RECT).
struct TableRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr TableRect FromSize(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }

    // True when the two share at least one pixel; touching edges do not count.
    constexpr bool Intersects(const TableRect& o) const
    {
        return !IsEmpty() && !o.IsEmpty() && left < o.right && o.left < right && top < o.bottom &&
               o.top < bottom;
    }
    constexpr TableRect United(const TableRect& o) const
    {
        // An empty rectangle must not take part in the min and max: a default one at 0, 0 would
        // stretch the result to the table's corner.
        if (IsEmpty())
            return o;
        if (o.IsEmpty())
            return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                std::max(bottom, o.bottom)};
    }
    constexpr TableRect Intersected(const TableRect& o) const
    {
        TableRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                    std::min(bottom, o.bottom)};
        // Rectangles that do not meet give swapped edges here; returning the default makes such
        // results compare equal.
        return r.IsEmpty() ? TableRect{} : r;
    }
    constexpr bool Contains(int x, int y) const
    {
        return x >= left && x < right && y >= top && y < bottom;
    }
    constexpr bool operator==(const TableRect&) const = default;
};
