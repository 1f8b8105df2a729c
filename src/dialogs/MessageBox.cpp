/*
 * Builds, paints and runs the program's one-line message and notice boxes. The text is measured in
 * the font that paints it, the layout functions turn that width and the owner's rectangle into
 * places, and the constructors apply them to the window and its buttons. On showing, the stored
 * layout also supplies the pointer's target.
 */
#include "dialogs/MessageBox.h"

#include <QCursor>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>

#include "app/AppGlobals.h"

namespace {

void StyleBox(QDialog* box)
{
    // Without a frame the window's corner is also the client's corner, so button offsets add
    // directly to the layout's screen position.
    box->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    box->setModal(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    pal.setColor(QPalette::WindowText, Qt::black);
    box->setPalette(pal);
    box->setAutoFillBackground(true);
}

void PaintBox(QDialog* box, const QString& text)
{
    QPainter p(box);
    p.setPen(QPen(QColor(96, 96, 96)));
    // Qt draws a one-pixel outline one pixel beyond the given width and height, so both are
    // reduced to keep it inside the box.
    p.drawRect(box->rect().adjusted(0, 0, -1, -1));
    p.setFont(MessageBoxFont());
    p.setPen(Qt::black);
    // One line, never wrapped, its top centre at (width / 2, 5).
    const QRect line(0, 5, box->width(), box->height() - 5);
    p.drawText(line, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
}

QPushButton* MakeButton(QDialog* box, const BoxButton& b)
{
    auto* button = new QPushButton(QString::fromStdString(b.label), box);
    button->setGeometry(b.left, kBoxButtonTop, b.right - b.left, kBoxButtonBottom - kBoxButtonTop);
    button->setAutoDefault(true);
    return button;
}

int TextWidth(const QString& text)
{
    // Must use the same font as PaintBox, or the box would be sized for a different line.
    return QFontMetrics(MessageBoxFont()).horizontalAdvance(text);
}

} // namespace

QFont MessageBoxFont()
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(19);
    return font;
}

BoxRect MessageBoxReference(QWidget* owner)
{
    if (!owner || owner->isMinimized() || !owner->isVisible())
        return BoxRect{0, 0, 640, 480};
    const QRect r = owner->frameGeometry();
    return BoxRect{r.left(), r.top(), r.width(), r.height()};
}

int ShowMessageBox(const QString& text, unsigned type)
{
    // The box lives on the stack; exec returns the id that a button or reject passed to done.
    CMessageBoxDlg box(g_mainWindow, text, type);
    return box.exec();
}

CMessageBoxDlg::CMessageBoxDlg(QWidget* owner, const QString& text, unsigned type,
                               unsigned helpContext)
    : QDialog(owner), m_text(text), m_type(type), m_helpContext(helpContext)
{
    StyleBox(this);
    // The layout comes first: the window size, the buttons and the default index are all taken
    // from it.
    m_layout = LayoutMessageBox(TextWidth(text), type, MessageBoxReference(owner));
    setGeometry(m_layout.x, m_layout.y, m_layout.width, kBoxHeight);
    setFixedSize(m_layout.width, kBoxHeight);
    for (const BoxButton& b : m_layout.buttons) {
        QPushButton* button = MakeButton(this, b);
        // Captured by value, since the click comes long after this loop variable is gone.
        const int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] { done(id); });
        m_buttons.push_back(button);
    }
    // LayoutMessageBox adds at least one button for every type, so the index is valid.
    QPushButton* def = m_buttons[static_cast<size_t>(m_layout.defaultButton)];
    def->setDefault(true);
    def->setFocus();
}

QPushButton* CMessageBoxDlg::Button(int id) const
{
    // m_buttons was filled in the order of m_layout.buttons, so one index serves both.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_layout.buttons[i].id == id)
            return m_buttons[i];
    return nullptr;
}

void CMessageBoxDlg::paintEvent(QPaintEvent*)
{
    PaintBox(this, m_text);
}

void CMessageBoxDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The pointer's target was computed from this place, so the box must stand here before the
    // pointer moves.
    move(m_layout.x, m_layout.y);
    m_buttons[static_cast<size_t>(m_layout.defaultButton)]->setFocus();
    // Every message box puts the pointer on its default button, AutoMouse or not.
    QCursor::setPos(m_layout.pointerX, m_layout.pointerY);
}

void CMessageBoxDlg::reject()
{
    // This is IDNO for a Yes/No box and IDCANCEL for the other types, even those without a Cancel
    // button, such as a plain OK box.
    done(m_layout.cancelResult);
}

CNoticeBox::CNoticeBox(QWidget* owner, const QString& text) : QDialog(owner), m_text(text)
{
    Build(owner);
    // Returns only when the box is closed, so the caller's next statement runs after the notice.
    exec();
}

CNoticeBox::CNoticeBox(QWidget* owner, const QString& text, NoRun) : QDialog(owner), m_text(text)
{
    Build(owner);
}

void CNoticeBox::Build(QWidget* owner)
{
    StyleBox(this);
    m_layout = LayoutNoticeBox(TextWidth(m_text), MessageBoxReference(owner));
    setGeometry(m_layout.x, m_layout.y, m_layout.width, kBoxHeight);
    setFixedSize(m_layout.width, kBoxHeight);
    QPushButton* ok = MakeButton(this, m_layout.buttons[0]);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void CNoticeBox::paintEvent(QPaintEvent*)
{
    PaintBox(this, m_text);
}

void CNoticeBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    move(m_layout.x, m_layout.y);
    if (g_autoMouse)
        QCursor::setPos(m_layout.pointerX, m_layout.pointerY);
}
