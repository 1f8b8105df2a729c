#include <gtest/gtest.h>

#include "gfx/DirtyRects.h"

TEST(DirtyRects, MergesOnlyIntoTheNewest)
{
    CDirtyRectList list;
    list.Add(TableRect::FromSize(0, 0, 10, 10));
    list.Add(TableRect::FromSize(5, 5, 10, 10)); // overlaps: one union
    ASSERT_EQ(list.Rects().size(), 1u);
    EXPECT_EQ(list.Rects()[0], (TableRect{0, 0, 15, 15}));

    list.Add(TableRect::FromSize(100, 100, 10, 10)); // apart: a new entry
    list.Add(TableRect::FromSize(2, 2, 4, 4));       // touches only the older one: new entry
    ASSERT_EQ(list.Rects().size(), 3u);

    // Edges that only touch are not an overlap.
    CDirtyRectList touching;
    touching.Add(TableRect::FromSize(0, 0, 10, 10));
    touching.Add(TableRect::FromSize(10, 0, 10, 10));
    EXPECT_EQ(touching.Rects().size(), 2u);

    TableRect r;
    ASSERT_TRUE(list.TakeNewest(r));
    EXPECT_EQ(r, (TableRect{2, 2, 6, 6}));
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(list.TakeNewest(r));
}
