#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "characters/Characters.h"
#include "frame/FrameNetwork.h"
#include "frame/MainFrame.h"

// The character that stands for the player on the other machines, chosen once per run.
bool ChooseNetworkCharacter(CMainFrame& frame, const QString& title)
{
    QDialog dialog(&frame);
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    for (int c = 0; c < kCharacterCount; ++c)
        list->addItem(QString::fromUtf8(g_characters[c].name));
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0)
        return false;
    frame.m_localPlayer.character = list->currentRow();
    return true;
}
