#pragma once

#include <QDialog>
#include <QFont>
#include <QString>
#include <cstdint>
#include <vector>

#include "dialogs/RecordsMaths.h"

class QPushButton;

// Wins and losses per game and player in the settings: "<product>\<game>\Records\<id>"
// with the DWORDs Wins and Loses. Games are named by their kind 1..10 (GameRecordsKey);
// ids are 0..11 for the characters and 20 and up for the roster. A missing value is 0.

// The settings key of one player's record in a game.
QString RecordKey(int gameKind, int id);

void AddWin(int gameKind, int id);
void AddLoss(int gameKind, int id);
// Both 0 when there is no record; reading never creates one.
void ReadRecord(int gameKind, int id, uint32_t& wins, uint32_t& losses);
// Removes every record of the game, whoever it belongs to.
void ClearRecords(int gameKind);
// Removes one id's records in every game (a roster id handed out anew starts clean).
void ClearPlayerRecords(int id);

// The characters 0..11, then the roster in its order, each kept when it has a record.
std::vector<RecordEntry> CollectRecords(int gameKind);

// The records of one game in two rankings, ten to a page. Runs modally from the
// constructor.
class CRecordsDlg : public QDialog
{
    Q_OBJECT
public:
    CRecordsDlg(QWidget* parent, int gameKind);

    // For tests: built and placed, not run.
    struct NoRun
    {
    };
    CRecordsDlg(QWidget* parent, int gameKind, NoRun);

    int Page() const { return m_page; }
    int Pages() const { return m_pages; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* PrevButton() const { return m_prev; }
    QPushButton* NextButton() const { return m_next; }
    QPushButton* ResetButton() const { return m_reset; }
    // The text lines of the page as painted (left column, then right column, per row).
    QStringList PageLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Build(QWidget* parent);
    void OnPrev();
    void OnNext();
    void OnReset();
    QString NameOf(int id) const;

    QFont m_font;
    int m_gameKind;
    std::vector<RecordEntry> m_byWins;
    std::vector<RecordEntry> m_byRatio;
    std::vector<QString> m_winNames;
    std::vector<QString> m_ratioNames;
    int m_page = 0;
    int m_pages = 0;
    QPushButton* m_ok = nullptr;
    QPushButton* m_prev = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_reset = nullptr;
};
