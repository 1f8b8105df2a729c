#pragma once

#include <QDialog>

class QPushButton;

// "About Vantrell": the product name, the program's icon, credits and OK. The caller runs
// it modally.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QPushButton* OkButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* m_ok = nullptr;
};

// The program's icon: the application's own when it has one, else a drawn card.
QPixmap ProgramIcon(int side);
