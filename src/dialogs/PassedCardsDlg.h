#pragma once

#include "cards/Card.h"
#include "dialogs/CardPictureDlg.h"

// "Cards passed to you": the three cards received, face up, and OK (the pointer goes
// onto it). Runs modally from the constructor.
class CPassedCardsDlg : public CCardPictureDlg
{
    Q_OBJECT
public:
    CPassedCardsDlg(const CCard cards[3], QWidget* parent);

    struct NoRun
    {
    };
    CPassedCardsDlg(const CCard cards[3], QWidget* parent, NoRun);

    QPushButton* OkButton() const { return m_ok; }

public slots:
    void accept() override;
    void reject() override;

protected:
    void DrawPictures(CTableSurface& surface) override;
    void showEvent(QShowEvent* event) override;

private:
    const CCard* m_cards;
    QPushButton* m_ok = nullptr;
};
