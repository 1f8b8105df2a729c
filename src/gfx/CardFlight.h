#pragma once

// A card flying across the table: drawn frame by frame on the back buffer with the
// table restored behind it, paced by the animation rate through the waits.
//
// How the frame uses it: CMainFrame::AnimateCardFace / AnimateCardBack forward here with
// its surface, g_pictures and m_animationRate. With leaveDrawn the card stays at the
// destination; without it the destination shows what lay there before and the caller
// draws the card where it belongs. g_animating is raised for the flight and table input
// is held. Returns false when the waits were aborted (the window is closing).

#include "cards/Card.h"
#include "gfx/TablePictures.h"
#include "platform/Surface.h"

bool AnimateCardFace(CTableSurface& surface, const CTablePictures& pictures, int rate, double x0,
                     double y0, double x1, double y1, CCard card, bool leaveDrawn);
bool AnimateCardBack(CTableSurface& surface, const CTablePictures& pictures, int rate, int back,
                     double x0, double y0, double x1, double y1, bool leaveDrawn);
