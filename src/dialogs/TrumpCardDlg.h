#pragma once

#include "cards/Card.h"
#include "dialogs/CardPictureDlg.h"

// "Trump card": the card that sets trump, face up, and OK (the pointer goes onto it).
// Runs modally from the constructor.
class CTrumpCardDlg : public CCardPictureDlg
{
    Q_OBJECT
public:
    CTrumpCardDlg(CCard card, QWidget* parent);

    struct NoRun
    {
    };
    CTrumpCardDlg(CCard card, QWidget* parent, NoRun);

    QPushButton* OkButton() const { return m_ok; }

public slots:
    void accept() override;
    void reject() override;

protected:
    void DrawPictures(CTableSurface& surface) override;
    void showEvent(QShowEvent* event) override;

private:
    CCard m_card;
    QPushButton* m_ok = nullptr;
};
