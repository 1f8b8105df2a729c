/*
 * Fills a TableUi with callbacks that lead to the real dialogs, balloons, records, voices and
 * media. The callbacks hold no table state of their own: they reach balloons and music through the
 * frame, and carry the game kind and tune numbers as copies. The frame must therefore outlive the
 * TableUi.
 */
#include "frame/TableUi.h"

#include "app/AppGlobals.h"
#include "app/TheDeck.h"
#include "characters/Characters.h"
#include "characters/MusicPlayer.h"
#include "characters/PhraseTexts.h"
#include "characters/Phrases.h"
#include "characters/SpeechBalloon.h"
#include "characters/Video.h"
#include "characters/Voices.h"
#include "dialogs/MessageBox.h"
#include "dialogs/OpponentsDlg.h"
#include "dialogs/Records.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "gfx/TablePictures.h"

void InstallDefaultTableUi(TableUi& ui, CMainFrame& frame, int gameKind, int winTune, int loseTune)
{
    CMainFrame* f = &frame;
    // The character pictures are loaded only for the time of the dialog and freed on each way out,
    // also after a load that stopped at a missing file. The chosen array is written only when the
    // dialog is accepted.
    ui.chooseOpponents = [f, gameKind](int count, int chosen[3]) {
        const PictureLoadResult loaded = LoadCharacterPictures(g_pictures, g_bitmapsFolder, -1);
        if (!loaded.ok) {
            ShowMessageBox(QStringLiteral("Unable to find bitmap %1.").arg(loaded.missingPath));
            FreeCharacterPictures(g_pictures);
            return false;
        }
        COpponentsDlg dlg(gameKind, f, OpponentsTitle(gameKind, count), count, count);
        const bool ok = dlg.exec() == QDialog::Accepted;
        if (ok)
            dlg.GetChosen(chosen[0], chosen[1], chosen[2]);
        FreeCharacterPictures(g_pictures);
        return ok;
    };
    ui.notice = [f](const QString& text) { CNoticeBox box(f, text); };
    ui.askYesNo = [](const QString& text) { return ShowMessageBox(text, MB_YESNO); };
    ui.message = [](const QString& text) { ShowMessageBox(text); };
    // Kinds count from 1 and the table from 0, so Hearts (4) takes entry 3. A kind outside 1..10
    // gives 0, which makes showRecords do nothing.
    const int recordsCommand = IsGameKind(gameKind) ? kRecordsCommands[gameKind - 1] : 0;
    ui.showRecords = [f, recordsCommand] {
        if (recordsCommand)
            f->OnCommand(recordsCommand);
    };
    ui.record = [gameKind](int id, bool won) {
        if (won)
            AddWin(gameKind, id);
        else
            AddLoss(gameKind, id);
    };
    ui.say = [f](int seat, int character, int event, int picture, bool stay) {
        char clip[8] = {};
        const std::string& text = ThePhraseBook().ChoosePhrase(character, event, theRandom(), clip);
        // Only seats 1..3 have balloons. The voice clip below does not depend on this test, so it
        // is queued even when no balloon is shown.
        if (seat >= 1 && seat <= 3 && f->m_pBalloon[seat] && !text.empty())
            f->m_pBalloon[seat]->ShowPhrase(QString::fromStdString(text), picture, stay);
        if (clip[0])
            QueueVoiceClip(clip);
    };
    ui.hideBalloon = [f](int seat) {
        if (seat >= 1 && seat <= 3 && f->m_pBalloon[seat])
            f->m_pBalloon[seat]->HidePhrase();
    };
    ui.createBalloon = [f](int seat, int character) {
        if (seat < 1 || seat > 3)
            return;
        // A seat's earlier balloon goes first, or it would be lost when the pointer is
        // overwritten.
        delete f->m_pBalloon[seat];
        f->m_pBalloon[seat] = new CSpeechBalloon(f, character, seat);
    };
    ui.deleteBalloons = [f] {
        for (int s = 1; s < 4; ++s) {
            delete f->m_pBalloon[s];
            // The null makes later say and hideBalloon calls skip the seat.
            f->m_pBalloon[s] = nullptr;
        }
    };
    ui.endOfGameMedia = [f, winTune, loseTune](bool won) {
        if (f->m_pMusic) {
            if (won)
                f->m_pMusic->PlayWinTune(winTune);
            else
                f->m_pMusic->PlayLoseTune(loseTune);
        }
        PlayAviFile(f, won ? QStringLiteral("UWIN.AVI") : QStringLiteral("ULOSE.AVI"));
    };
    ui.stopMusic = [f] {
        if (f->m_pMusic)
            f->m_pMusic->Stop();
    };
}
