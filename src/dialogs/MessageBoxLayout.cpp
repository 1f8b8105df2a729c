/*
 * Computes message-box geometry from plain numbers, with no window involved. Width comes first,
 * then the position on the owner, then the buttons around the middle, and last the pointer, which
 * depends on all of these.
 */
#include "dialogs/MessageBoxLayout.h"

namespace {

int BoxWidth(int textWidth)
{
    // A 100 pixel text gives 160, raised to 220; a 200 pixel text gives 260.
    const int width = textWidth + 60;
    return width < 220 ? 220 : width;
}

int BoxX(const BoxRect& ref, int width)
{
    // A box wider than its owner starts at the owner's left edge.
    return width <= ref.width ? ref.left + (ref.width - width) / 2 : ref.left;
}

void PlacePointer(BoxLayout& box)
{
    const BoxButton& b = box.buttons[static_cast<size_t>(box.defaultButton)];
    box.pointerX = box.x + (b.left + b.right) / 2;
    box.pointerY = box.y + (kBoxButtonTop + kBoxButtonBottom) / 2;
}

} // namespace

BoxLayout LayoutMessageBox(int textWidth, unsigned type, const BoxRect& ref)
{
    BoxLayout box;
    box.width = BoxWidth(textWidth);
    box.x = BoxX(ref, box.width);
    box.y = ref.top + ref.height / 2;
    const int h = box.width / 2;
    // Offsets count from the middle: in a 220 wide box, -70 puts OK at 40..100.
    auto add = [&](const char* label, int id, int left) {
        box.buttons.push_back({label, id, h + left, h + left + 60});
    };
    // The mask drops the default-button flags: 0x104 is still MB_YESNO.
    switch (type & 0xF) {
    case MB_OKCANCEL:
        add("OK", IDOK, -70);
        add("Cancel", IDCANCEL, 10);
        break;
    case MB_ABORTRETRYIGNORE:
        add("Abort", IDABORT, -100);
        add("Retry", IDRETRY, -30);
        add("Ignore", IDIGNORE, 40);
        break;
    case MB_YESNOCANCEL:
        add("Yes", IDYES, -100);
        add("No", IDNO, -30);
        add("Cancel", IDCANCEL, 40);
        break;
    case MB_YESNO:
        add("&Yes", IDYES, -70);
        add("&No", IDNO, 10);
        box.cancelResult = IDNO;
        break;
    case MB_RETRYCANCEL:
        add("Retry", IDRETRY, -70);
        add("Cancel", IDCANCEL, 10);
        break;
    default:
        add("OK", IDOK, -30);
        break;
    }
    // A flag asking for a button the box lacks leaves the first as default.
    if ((type & MB_DEFBUTTON2) && box.buttons.size() >= 2)
        box.defaultButton = 1;
    else if ((type & MB_DEFBUTTON3) && box.buttons.size() >= 3)
        box.defaultButton = 2;
    PlacePointer(box);
    return box;
}

BoxLayout LayoutNoticeBox(int textWidth, const BoxRect& ref)
{
    BoxLayout box;
    box.width = BoxWidth(textWidth);
    box.x = BoxX(ref, box.width);
    // On an owner 480 high from 0 the top is 320, where a message box has 240.
    box.y = ref.top + (2 * ref.height) / 3;
    const int h = box.width / 2;
    box.buttons.push_back({"OK", IDOK, h - 30, h + 30});
    box.cancelResult = IDOK;
    PlacePointer(box);
    return box;
}
