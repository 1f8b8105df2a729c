#pragma once

#include <QBasicTimer>
#include <QDialog>
#include <QFont>
#include <QString>
#include <cstdint>
#include <memory>

#include "dialogs/OpponentsLayout.h"
#include "gfx/DisplayScale.h"
#include "platform/Surface.h"

class QPushButton;

// Game kind for the network screen: the player picks the character that stands for him
// on the other machines; no records and no skill headings.
inline constexpr int kOpponentsNetwork = 0;

// The title of the opponent screen that asks for `count` computer opponents in a game of
// gameKind: Cribbage's one opponent is "Choose your opponent", the four-seat games ask
// "Choose your %d opponents" (also for one, as a coordinator with two guests does).
QString OpponentsTitle(int gameKind, int count);

// The opponent screen: the twelve characters in three skill columns with portrait, name,
// age, home town and the player's record against each in this game. The caller loads
// pictures 2 and 3 of every character first (LoadCharacterPictures with -1) and runs the
// dialog modally: IDOK when the choice is made, IDCANCEL when the player backed out.
class COpponentsDlg : public QDialog
{
    Q_OBJECT
public:
    COpponentsDlg(int gameKind, QWidget* parent, const QString& title, int required, int maximum,
                  int excludedCharacter = -1);
    ~COpponentsDlg() override;

    void GetChosen(int& first, int& second, int& third) const;

    // For tests.
    const COpponentSelection& Selection() const { return m_selection; }
    int Required() const { return m_required; }
    int Maximum() const { return m_maximum; }
    int Excluded() const { return m_excluded; }
    const DisplayScale& Scale() const { return m_scale; }
    bool IsReady() const { return m_ready != 0; }
    bool IsBlinking() const { return m_timer.isActive(); }
    int BlinkCounter() const { return m_blinkCounter; }
    uint32_t Wins(int character) const { return m_wins[character]; }
    uint32_t Losses(int character) const { return m_losses[character]; }
    const CTableSurface* Surface() const { return m_surface.get(); }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    // One blink tick at once (what the 200 ms timer does).
    void Tick();

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildSurface();
    void DrawFrame(int character, bool selected);
    void ShowPicture(int character, int picture);
    void FreeSurface();

    int m_ready = 0;
    COpponentSelection m_selection;
    uint32_t m_wins[12] = {};
    uint32_t m_losses[12] = {};
    int m_excluded = -1;
    // A coordinator whose guests hold the first seats may ask for none at all.
    int m_required = 1;
    int m_maximum = 1;
    int m_blinkCounter = 0;
    bool m_network = false;
    DisplayScale m_scale;
    QFont m_font;
    std::unique_ptr<CTableSurface> m_surface;
    QBasicTimer m_timer;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
