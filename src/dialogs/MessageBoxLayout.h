#pragma once

#include <string>
#include <vector>

// Message-box types and answers, with the numbers every caller has always used.
enum : unsigned
{
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};
enum : int
{
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

struct BoxRect
{
    int left = 0, top = 0, width = 0, height = 0;
};

struct BoxButton
{
    std::string label; // with its mnemonic ("&Yes")
    int id = IDOK;
    int left = 0, right = 0; // client x; every button runs from y 40 to 65
};

inline constexpr int kBoxHeight = 90;
inline constexpr int kBoxButtonTop = 40;
inline constexpr int kBoxButtonBottom = 65;

struct BoxLayout
{
    int x = 0, y = 0, width = 0; // window place; the height is always kBoxHeight
    std::vector<BoxButton> buttons;
    int defaultButton = 0;          // index into buttons
    int cancelResult = IDCANCEL;    // what Escape or closing the box answers
    int pointerX = 0, pointerY = 0; // screen point over the default button
};

// The box for a text measuring textWidth pixels, placed on the owner's rectangle
// (screen coordinates; the caller passes 0,0,640,480 when there is no owner or it is
// minimised). Only the low four bits of the type pick the buttons. Escape answers No in a
// Yes/No box, so a question is never taken as agreed when the player backs out.
BoxLayout LayoutMessageBox(int textWidth, unsigned type, const BoxRect& reference);

// The notice box: one OK button, its top edge two thirds down the owner frame.
BoxLayout LayoutNoticeBox(int textWidth, const BoxRect& reference);
