/*
 * Shows the opponent screen for a single choice and stores the chosen character in the frame's
 * local player record.
 */
#include "app/AppGlobals.h"
#include "dialogs/MessageBox.h"
#include "dialogs/OpponentsDlg.h"
#include "frame/FrameNetwork.h"
#include "frame/MainFrame.h"
#include "gfx/TablePictures.h"

// The character that stands for the player on the other machines, chosen once per run on
// the opponent screen.
bool ChooseNetworkCharacter(CMainFrame& frame, const QString& title)
{
    const PictureLoadResult loaded = LoadCharacterPictures(g_pictures, g_bitmapsFolder, -1);
    if (!loaded.ok) {
        // Pictures read before the missing one are released too.
        FreeCharacterPictures(g_pictures);
        ShowMessageBox(QStringLiteral("Unable to find bitmap %1.").arg(loaded.missingPath));
        return false;
    }
    int chosen = -1;
    int unused1 = -1;
    int unused2 = -1;
    bool ok = false;
    {
        // The inner block destroys the dialog before the pictures it shows are freed.
        COpponentsDlg dialog(kOpponentsNetwork, &frame, title, 1, 1);
        ok = dialog.exec() == QDialog::Accepted;
        if (ok)
            dialog.GetChosen(chosen, unused1, unused2);
    }
    FreeCharacterPictures(g_pictures);
    // Cancelling, or accepting without a choice, leaves the player record unchanged.
    if (!ok || chosen < 0)
        return false;
    frame.m_localPlayer.character = chosen;
    return true;
}
