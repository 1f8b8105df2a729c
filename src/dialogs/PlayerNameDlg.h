#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QCheckBox;

// "Choose Player Name": type a name or pick one of the roster, and say whether to be
// asked at every start. Anything but Rejected means the name was taken.
class CPlayerNameDlg : public QDialog
{
    Q_OBJECT
public:
    CPlayerNameDlg(QWidget* parent, const QString& currentName);

    QString GetName() const { return m_name; }

    QComboBox* NameBox() const { return m_names; }
    QCheckBox* DoNotDisplayBox() const { return m_doNotDisplay; }

public slots:
    void accept() override;

private:
    QString m_name;
    QComboBox* m_names = nullptr;
    QCheckBox* m_doNotDisplay = nullptr;
};
