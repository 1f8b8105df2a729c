#pragma once

#include <QDialog>
#include <memory>

#include "gfx/DisplayScale.h"
#include "platform/Surface.h"

class QPushButton;

// The common ground of the card-back, passed-cards, trump-card and suit boxes: their
// pictures are drawn once into an 8-bit surface of their own (light grey, the shared
// palette) that every paint copies to the window; closing frees it.
class CCardPictureDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CCardPictureDlg(QWidget* parent);
    ~CCardPictureDlg() override;

    const DisplayScale& Scale() const { return m_scale; }
    // Null before the first show and after closing.
    const CTableSurface* Surface() const { return m_surface.get(); }

protected:
    // Draws the box's pictures onto the fresh surface.
    virtual void DrawPictures(CTableSurface& surface) = 0;
    // Paints over the copied surface (selection frames).
    virtual void PaintOver(QPainter&) {}

    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Frees the surface, then ends the box.
    void Finish(int result);

    // Fixed client size, centred on the main window.
    void PlaceCentred(int width, int height);
    // The button centred at the bottom, 5 pixels above the client's bottom.
    void PlaceBottomButton(QPushButton* button);

    DisplayScale m_scale;

private:
    void BuildSurface();

    std::unique_ptr<CTableSurface> m_surface;
    bool m_finished = false;
};
