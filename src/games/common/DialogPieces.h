#pragma once

#include <QString>
#include <initializer_list>

class QBoxLayout;
class QDialog;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QWidget;

// Pieces the games' rules dialogs and score sheets share. Each dialog keeps its own
// title, controls, ids and layout; these only build and check what is the same in all.

// --- Rules dialogs ---

// A row of the label and a box holding the winning score.
QLineEdit* AddWinningScoreRow(QDialog* dlg, QBoxLayout* layout, const QString& label, int score);
// OK and Cancel under the controls, wired to the dialog's accept and reject.
QDialogButtonBox* AddOkCancel(QDialog* dlg, QBoxLayout* layout);
// A read-only dialog (a guest, a resumed game) leaves only OK and Cancel working.
void SetReadOnly(bool readOnly, std::initializer_list<QWidget*> controls);
// The number in a winning-score box; what is not a number reads as 0, which is refused
// like any score out of range.
int WinningScoreIn(const QLineEdit* box);
// False, once the user was told, for a winning score outside min..max.
bool WinningScoreAllowed(int score, int min = 1, int max = 10000);

// --- Score sheets ---

// The sheet's default OK button at its natural size, centred on centreX with its
// bottom at bottomY, closing the sheet.
QPushButton* AddSheetOkButton(QDialog* sheet, int centreX, int bottomY);
// As the sheet shows: centred on the main window when asked, the pointer brought to OK
// (the sheet always does, AutoMouse or not).
void PlaceShownSheet(QDialog* sheet, QWidget* centreOn, QPushButton* ok);
