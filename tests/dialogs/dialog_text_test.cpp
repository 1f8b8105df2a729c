#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPushButton>

#include "app/VantrellApp.h"
#include "dialogs/Records.h"
#include "dialogs/Roster.h"
#include "drawn_texts.h"
#include "frame/SavedGame.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "test_env.h"

namespace {

using vantrell_test::PaintedTexts;
using vantrell_test::TextLayoutFaults;

// The tables, sheets and boxes place their texts at fixed pixels for these faces' widths;
// a wider stand-in makes them collide. Widths at 18 pixels, from the faces' own metrics.
TEST(TextFaces, NamedFacesDrawAtTheWidthsTheLayoutsAssume)
{
    struct Face
    {
        const char* family;
        int points, amountLeft; // "Points", "Amount Left"
    };
    for (const Face& face :
         {Face{"Times New Roman", 45, 93}, Face{"Arial", 50, 97}, Face{"Courier New", 65, 119}}) {
        QFont font(QString::fromLatin1(face.family));
        font.setPixelSize(18);
        const QFontMetricsF fm(font);
        const std::string drawn = QFontInfo(font).family().toStdString();
        EXPECT_NEAR(fm.horizontalAdvance(QStringLiteral("Points")), face.points, 1)
            << face.family << " is drawn in " << drawn
            << ": install fonts-liberation (scripts/install-deps)";
        EXPECT_NEAR(fm.horizontalAdvance(QStringLiteral("Amount Left")), face.amountLeft, 1)
            << face.family << " is drawn in " << drawn;
    }
    // The program's own face for them.
    EXPECT_EQ(QFontInfo(TimesFont(19)).family(), QFontInfo(QFont("Times New Roman")).family());
    EXPECT_EQ(TimesFont(19).pixelSize(), 19);
}

// Every character's entry on both columns of a full page, and the headings: no text runs
// into the next column, the buttons or off the dialog.
TEST(DialogText, RecordsEntriesKeepToTheirColumns)
{
    vantrell_test::UsePrivateHome();
    DeleteRegKey(QString::fromLatin1(kProductKey));
    for (int c = 0; c < 12; ++c) {
        for (int w = 0; w < 1000; w += 100)
            AddWin(kGameHearts, c);
        AddLoss(kGameHearts, c);
    }
    CRecordsDlg records(nullptr, kGameHearts, CRecordsDlg::NoRun{});
    records.show();
    ASSERT_EQ(records.Pages(), 2);
    for (int page = 0; page < records.Pages(); ++page) {
        const std::vector<vantrell_test::DrawnText> texts = PaintedTexts(records);
        // The headings, the footer and ten entries in each column.
        EXPECT_EQ(texts.size(), page == 0 ? 3u + 40u : 3u + 8u) << "page " << page;
        const auto faults =
            TextLayoutFaults(texts, vantrell_test::ButtonRects(records), records.rect());
        for (const std::string& f : faults)
            ADD_FAILURE() << "page " << page << ": " << f;
        records.NextButton()->click();
    }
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
