#include <gtest/gtest.h>

#include <QFontMetrics>

#include "app/VantrellApp.h"
#include "dialogs/DialogText.h"
#include "dialogs/Records.h"
#include "dialogs/Roster.h"
#include "frame/SavedGame.h"
#include "platform/Settings.h"
#include "test_env.h"

namespace {

QFont Dialog19()
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(19);
    return font;
}

bool AllFit(const QFont& font, const QStringList& texts, int room)
{
    for (const QString& t : texts)
        if (QFontMetrics(font).horizontalAdvance(t) > room)
            return false;
    return true;
}

TEST(DialogText, LinesReadTogetherShareOneFontThatFitsThemAll)
{
    const QFont font = Dialog19();
    const QStringList shortLines{"1. Tae Kim", "2. Mina Kim"};
    const QFont same = FitFontToWidths(font, shortLines, 150);
    EXPECT_EQ(same.pixelSize(), 19);
    EXPECT_EQ(same.stretch(), font.stretch());

    // A little too wide: narrowed, still at the height the dialog gives.
    const int wide = QFontMetrics(font).horizontalAdvance("10. Nerdy Norbert");
    const QStringList list{"1. Tae Kim", "10. Nerdy Norbert"};
    const QFont narrowed = FitFontToWidths(font, list, wide * 9 / 10);
    EXPECT_EQ(narrowed.pixelSize(), 19);
    EXPECT_TRUE(AllFit(narrowed, list, wide * 9 / 10));

    // Far too wide for narrowing alone: smaller too, and still every line fits.
    const QFont smaller = FitFontToWidths(font, list, wide / 2);
    EXPECT_LT(smaller.pixelSize(), 19);
    EXPECT_TRUE(AllFit(smaller, list, wide / 2));
    // One line alone is fitted the same way.
    EXPECT_EQ(FitFontToWidth(font, "10. Nerdy Norbert", wide / 2).pixelSize(), smaller.pixelSize());
}

TEST(DialogText, TheRecordsKeepTheirSizeForTheLongestCharacterName)
{
    vantrell_test::UsePrivateHome();
    DeleteRegKey(QString::fromLatin1(kProductKey));
    for (int c = 0; c < 12; ++c)
        AddWin(kGameHearts, c);
    CRecordsDlg records(nullptr, kGameHearts, CRecordsDlg::NoRun{});
    EXPECT_EQ(records.Pages(), 2);
    EXPECT_EQ(records.ListFontPixels(), 19);
}

} // namespace

// The program's palette: black text where enabled, grey where a control is disabled, so a
// read-only rules dialog or a refused bid looks refused.
TEST(DialogPalette, DisabledTextIsGreyAndEnabledTextBlack)
{
    const QPalette pal = DialogPalette(QPalette());
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) {
        EXPECT_EQ(pal.color(QPalette::Active, role), QColor(Qt::black)) << role;
        EXPECT_EQ(pal.color(QPalette::Inactive, role), QColor(Qt::black)) << role;
        EXPECT_EQ(pal.color(QPalette::Disabled, role), QColor(128, 128, 128)) << role;
    }
    EXPECT_EQ(pal.color(QPalette::Active, QPalette::Button), QColor(192, 192, 192));
}
