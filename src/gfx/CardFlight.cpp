/*
 * Flies a card by drawing it on the back buffer, flushing, putting the background back and waiting
 * out the rest of the frame. Both public functions pass Fly a drawing callback, so faces and backs
 * share one loop. The background is saved once, before the first draw, so the copy never contains
 * the flying card.
 */
#include "gfx/CardFlight.h"

#include <functional>

#include "gfx/CardDrawing.h"
#include "gfx/FlightPlan.h"
#include "platform/Waits.h"

namespace {

bool Fly(CTableSurface& surface, const CTablePictures& pictures, int rate, double x0, double y0,
         double x1, double y1, bool leaveDrawn, const std::function<void(int, int)>& draw)
{
    const FlightPace pace = FlightPaceForRate(rate);
    const FlightPlan plan = PlanFlight(x0, y0, x1, y1, pace.step);
    // A move shorter than one step has no frames: nothing is drawn, even with leaveDrawn, and the
    // result is true because no wait was aborted.
    if (plan.frames == 0 || !surface.IsValid())
        return true;
    CFlightScope animating;
    CInputHold hold;

    const int W = pictures.scale.cardW;
    const int H = pictures.scale.cardH;
    const TableRect box = FlightBox(plan, W, H);
    CDIB saved;
    if (!saved.Create(box.Width(), box.Height()))
        return true;
    CDIB& buffer = surface.BackBuffer();
    buffer.CopyBits(saved, 0, 0, box.Width(), box.Height(), box.left, box.top, kNoKey);
    auto restore = [&](int x, int y) {
        // The saved copy begins at the box's corner, so table coordinates are shifted by that
        // corner to find the source.
        saved.CopyBits(buffer, x, y, W, H, x - box.left, y - box.top, kNoKey);
        surface.AddDirtyRect(TableRect::FromSize(x, y, W, H));
    };

    const std::vector<FlightPoint> frames = FlightFramePositions(plan);
    bool alive = true;
    for (size_t i = 0; i < frames.size(); ++i) {
        const int64_t start = SteadyMilliseconds();
        const FlightPoint at = frames[i];
        draw(at.x, at.y);
        surface.AddDirtyRect(TableRect::FromSize(at.x, at.y, W, H));
        surface.FlushDirtyRects();
        const bool last = i + 1 == frames.size();
        if (last) {
            if (!leaveDrawn) {
                restore(at.x, at.y);
                surface.FlushDirtyRects();
            }
            break;
        }
        // The old place goes to the window with the next frame's flush, merged with the
        // new place when they overlap.
        restore(at.x, at.y);
        // Drawing time counts toward the frame: with frameMs 5 and 2 ms spent, 3 are waited. At
        // the fast rate frameMs is 0, so there is no wait.
        const int64_t left = pace.frameMs - (SteadyMilliseconds() - start);
        if (left > 0 && !WaitMilliseconds(static_cast<int>(left))) {
            alive = false;
            // The card is already off the back buffer; this flush takes it off the window too,
            // whatever leaveDrawn says.
            surface.FlushDirtyRects();
            break;
        }
    }
    return alive;
}

} // namespace

bool AnimateCardFace(CTableSurface& surface, const CTablePictures& pictures, int rate, double x0,
                     double y0, double x1, double y1, CCard card, bool leaveDrawn)
{
    return Fly(surface, pictures, rate, x0, y0, x1, y1, leaveDrawn,
               [&](int x, int y) { DrawCardFace(surface, pictures, x, y, card); });
}

bool AnimateCardBack(CTableSurface& surface, const CTablePictures& pictures, int rate, int back,
                     double x0, double y0, double x1, double y1, bool leaveDrawn)
{
    return Fly(surface, pictures, rate, x0, y0, x1, y1, leaveDrawn,
               [&](int x, int y) { DrawCardBack(surface, pictures, back, x, y); });
}
