/*
 * Builds and wires the widgets that rules dialogs and score sheets share, and checks a typed
 * winning score. Each widget gets the dialog as its parent, so Qt deletes it with the dialog and
 * the returned pointers carry no ownership. WinningScoreIn turns the text into a number, which
 * WinningScoreAllowed then judges.
 */
#include "games/common/DialogPieces.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/DialogPlacement.h"
#include "dialogs/MessageBox.h"
#include "gfx/AutoMouse.h"

QLineEdit* AddWinningScoreRow(QDialog* dlg, QBoxLayout* layout, const QString& label, int score)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, dlg));
    auto* box = new QLineEdit(QString::number(score), dlg);
    row->addWidget(box);
    layout->addLayout(row);
    return box;
}

QDialogButtonBox* AddOkCancel(QDialog* dlg, QBoxLayout* layout)
{
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, dlg);
    // accept is virtual: the dialog's own check runs.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    layout->addWidget(buttons);
    return buttons;
}

void SetReadOnly(bool readOnly, std::initializer_list<QWidget*> controls)
{
    // False changes nothing: controls that are already disabled are not enabled again.
    if (readOnly)
        for (QWidget* w : controls)
            w->setEnabled(false);
}

int WinningScoreIn(const QLineEdit* box)
{
    bool ok = false;
    const int score = box->text().trimmed().toInt(&ok);
    // An empty box, or a number too large for int, also gives 0.
    return ok ? score : 0;
}

bool WinningScoreAllowed(int score, int min, int max)
{
    if (score >= min && score <= max)
        return true;
    ShowMessageBox(QStringLiteral("Only scores between 1 and 10000 are allowed."));
    return false;
}

QPushButton* AddSheetOkButton(QDialog* sheet, int centreX, int bottomY)
{
    auto* ok = new QPushButton(QStringLiteral("OK"), sheet);
    ok->setDefault(true);
    ok->adjustSize();
    // Uses the size adjustSize has just set: 80 by 24 with centreX 200 and bottomY 300 lands at
    // 160, 276.
    ok->move(centreX - ok->width() / 2, bottomY - ok->height());
    QObject::connect(ok, &QPushButton::clicked, sheet, &QDialog::accept);
    return ok;
}

void PlaceShownSheet(QDialog* sheet, QWidget* centreOn, QPushButton* ok)
{
    // Centring comes first, so the pointer goes to where OK ends up.
    if (centreOn)
        CentreOnMainWindow(sheet);
    PointToWidgetCentre(ok, true);
}
