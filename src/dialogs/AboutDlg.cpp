/*
 * Shows a small About box of fixed size and supplies the program icon, drawing a playing card when
 * the application has none. The constructor builds the whole layout once. Each showing then places
 * the window before it passes the OK button to PointToWidgetCentre, because moving the window
 * moves the button too.
 */
#include "dialogs/AboutDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppGlobals.h"
#include "dialogs/DialogPlacement.h"
#include "gfx/AutoMouse.h"

QPixmap ProgramIcon(int side)
{
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull())
        return icon.pixmap(side, side);
    QPixmap pixmap(side, side);
    // A new pixmap starts with undefined contents, so it is cleared first; the area around the
    // card stays transparent.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // All measures scale with `side`: at 32 the card is 19.2 wide and 28.8 high. The character
    // drawn on it is the black spade.
    const QRectF card(side * 0.2, side * 0.05, side * 0.6, side * 0.9);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, side * 0.08, side * 0.08);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(side / 2);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(card, Qt::AlignCenter, QString(QChar(0x2660)));
    return pixmap;
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Vantrell"));
    QFont dialogFont(QStringLiteral("Times New Roman"));
    dialogFont.setPointSize(8);
    setFont(dialogFont);

    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon(32));
    auto* name = new QLabel(QStringLiteral("Vantrell"), this);
    // Copied from the dialog font, so the name keeps its family and changes only weight and size.
    QFont nameFont = dialogFont;
    nameFont.setBold(true);
    nameFont.setPointSize(10);
    name->setFont(nameFont);
    auto* credits = new QLabel(QStringLiteral("Ten card games against twelve characters, alone "
                                              "or over the network.\n"
                                              "Pictures, music and voices made for this program."),
                               this);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(credits);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    top->addWidget(m_ok, 0, Qt::AlignTop);
    setLayout(top);
    adjustSize();
    // Comes last because the size hint depends on the fonts and the finished layout.
    setFixedSize(sizeHint());
}

void CAboutDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (parentWidget())
        CentreOnMainWindow(this);
    PointToWidgetCentre(m_ok, g_autoMouse);
}
