#pragma once

#include <QDialog>
#include <QFont>
#include <QString>
#include <vector>

#include "dialogs/MessageBoxLayout.h"

class QPushButton;

// Every message of the program: a borderless panel with one line of serif text and the
// buttons of the type. Placed on the owner, the pointer moved onto the default button.
// Runs modally and answers the id of the button (IDYES, IDNO ...).
int ShowMessageBox(const QString& text, unsigned type = MB_OK);

// The box's text font; widths are taken from its own metrics, so any character of a name
// is measured.
QFont MessageBoxFont();

class CMessageBoxDlg : public QDialog
{
    Q_OBJECT
public:
    CMessageBoxDlg(QWidget* owner, const QString& text, unsigned type, unsigned helpContext = 0);

    const BoxLayout& Layout() const { return m_layout; }
    QString Text() const { return m_text; }
    QPushButton* Button(int id) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

public slots:
    // Escape and closing the box: the type's answer for backing out (No in a Yes/No box).
    void reject() override;

private:
    QString m_text;
    unsigned m_type;
    unsigned m_helpContext;
    BoxLayout m_layout;
    std::vector<QPushButton*> m_buttons;
};

// A short notice during play ("Ann won the trick."), one OK button. Runs modally from its
// constructor; the pointer moves to OK only with AutoMouse on.
class CNoticeBox : public QDialog
{
    Q_OBJECT
public:
    CNoticeBox(QWidget* owner, const QString& text);

    // For tests: the box is built but not run.
    struct NoRun
    {
    };
    CNoticeBox(QWidget* owner, const QString& text, NoRun);

    const BoxLayout& Layout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Build(QWidget* owner);

    QString m_text;
    BoxLayout m_layout;
};

// The owner's rectangle on the screen, or 0,0,640,480 without an owner or while it is
// minimised.
BoxRect MessageBoxReference(QWidget* owner);
