/*
 * Keeps the shared phrase book, built on first use, and fills it from a text file; a missing or
 * unreadable file gives 0 and leaves the texts unchanged.
 */
#include "characters/PhraseTexts.h"

#include <QFile>

#include "app/DataPaths.h"
#include "characters/Phrases.h"

CPhraseBook& ThePhraseBook()
{
    static CPhraseBook book;
    return book;
}

int LoadPhraseTexts(const QString& wavesFolder)
{
    const std::string path = FindEntryNoCase(wavesFolder.toStdString(), "PHRASES.TXT");
    if (path.empty())
        return 0;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return ThePhraseBook().LoadTexts(file.readAll().toStdString());
}
