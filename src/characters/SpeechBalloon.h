#pragma once

#include <QFrame>
#include <QString>
#include <memory>

#include "characters/BalloonSteps.h"
#include "gfx/DisplayScale.h"

class CDIB;
class CMainFrame;
class QLabel;
class QTimer;

// A character's speech balloon: a small child window on the table with the character's
// portrait and a line of speech in quotes. The mouth moves for a time that follows the
// length of the text; after the reading time of the message speed the balloon hides again
// (later while a card is flying), unless it was asked to stay.
//
// How the games use it: one per computer or remote seat, created with new when a game
// starts or resumes (kept in CMainFrame::m_pBalloon[seat]) and deleted when it ends; the
// character's portraits must be loaded (LoadCharacterPictures). After a display-size
// change the frame calls RelayoutBalloon on each.
class CSpeechBalloon : public QFrame
{
    Q_OBJECT
public:
    // position: 1 left, 2 top, 3 right. A character outside 0..11 shows no portrait.
    CSpeechBalloon(CMainFrame* owner, int character, int position);
    // For tests: a balloon on any widget, at display size 0..2.
    CSpeechBalloon(QWidget* table, int displaySize, int character, int position);
    ~CSpeechBalloon() override;

    void ShowPhrase(const QString& text, int restImage, bool stay);
    void HidePhrase();
    void RelayoutBalloon();

    // For tests.
    QString Text() const;
    const CBalloonMouth& Mouth() const { return m_mouth; }
    int LastDrawnPicture() const { return m_lastDrawn; }
    int DrawCount() const { return m_drawCount; }
    // Multiplies every timer period (tests run them faster).
    static void SetTimeScaleForTests(double scale);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Init(QWidget* table);
    void Place();
    void StopTimer(QTimer* timer);
    void StartTimer(QTimer* timer, int ms);
    void DrawPicture(int picture);
    void EnsureSurface();
    void Hide(QTimer* expiring);
    void OnStartTalking();
    void OnMouth();
    void OnReadingTime();
    void OnFlightCheck();
    DisplayScale Scale() const;

    CMainFrame* m_owner = nullptr;
    int m_displaySize = 0;
    int m_character = -1;
    int m_position = 2;
    CBalloonMouth m_mouth;
    QLabel* m_text = nullptr;
    std::unique_ptr<CDIB> m_surface;  // the portrait as shown, portrait size square
    QTimer* m_readingTimer = nullptr; // 1
    QTimer* m_startTimer = nullptr;   // 2
    QTimer* m_flightTimer = nullptr;  // 3
    QTimer* m_mouthTimer = nullptr;   // 5
    int m_lastDrawn = -1;
    int m_drawCount = 0;
};
