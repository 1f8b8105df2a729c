/*
 * Finds the table pictures of one display size on disk, reads them into a CTablePictures, and
 * turns the built-in suit drawings into masks. LoadStartPictures checks that every file exists but
 * reads one card back; EnsureTableBitmaps later reads the full set through LoadTableBitmaps,
 * guided by the complete flag and the scale the start left behind. Portraits are loaded and freed
 * separately and do not affect complete. Loaders stop at the first missing file and report its
 * path.
 */
#include "gfx/TablePictures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>
#include <string>
#include <vector>

CTablePictures g_pictures;

namespace {

// By suit number: clubs, diamonds, spades, hearts.
constexpr const char* kSuitRows[4][12] = {
    {"....####....", "...######...", "...######...", "....####....", ".##..##..##.", "############",
     "############", ".##..##..##.", ".....##.....", "....####....", "...######...",
     "............"},
    {".....##.....", "....####....", "...######...", "..########..", ".##########.", "############",
     "############", ".##########.", "..########..", "...######...", "....####....",
     ".....##....."},
    {".....##.....", "....####....", "...######...", "..########..", ".##########.", "############",
     "############", ".####..####.", ".....##.....", "....####....", "...######...",
     "............"},
    {"............", ".###....###.", "#####..#####", "############", "############", "############",
     ".##########.", "..########..", "...######...", "....####....", ".....##.....",
     "............"},
};

SuitSymbolMask g_suitSymbols[4];
bool g_suitSymbolsLoaded = false;

} // namespace

void LoadSuitSymbols()
{
    // The masks are filled once; SuitSymbol calls this too, so a symbol can be asked for before
    // any picture is loaded.
    if (g_suitSymbolsLoaded)
        return;
    for (int suit = 0; suit < 4; ++suit)
        for (int row = 0; row < 12; ++row)
            for (int col = 0; col < 12; ++col)
                g_suitSymbols[suit].ink[row][col] = kSuitRows[suit][row][col] == '#';
    g_suitSymbolsLoaded = true;
}

const SuitSymbolMask& SuitSymbol(int suit)
{
    // An unknown suit gets a blank mask. It is static, like the four real ones, so the returned
    // reference stays valid for the rest of the program.
    static const SuitSymbolMask none;
    LoadSuitSymbols();
    return suit >= 0 && suit < 4 ? g_suitSymbols[suit] : none;
}

QString FindPictureFile(const QString& folder, const QString& name)
{
    const QString exact = QDir(folder).filePath(name);
    if (QFileInfo(exact).isFile())
        return exact;
    const QDir dir(folder);
    // Where file names are case-sensitive, the exact test above fails for a name that differs only
    // in case, so the folder is searched. Hidden files are listed too.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
}

bool LoadPicture(CDIB& picture, const QString& folder, const QString& name, QString* missingPath)
{
    const QString path = FindPictureFile(folder, name);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        // path is empty when nothing matched, so the reported path is rebuilt from the requested
        // name.
        if (missingPath)
            *missingPath = QDir(folder).filePath(name);
        return false;
    }
    // Only a file that is missing or cannot be opened counts as a failure. Contents that do not
    // decode are logged and still return true, so loading goes on with the next picture.
    if (!picture.Read(file))
        qWarning().noquote() << "Picture" << path << "was not read:" << picture.LastError();
    return true;
}

PictureLoadResult LoadTableBitmaps(CTablePictures& pictures, const QString& folder, int size)
{
    PictureLoadResult result;
    LoadSuitSymbols();
    if (size < 0 || size > 2)
        return result;
    pictures.scale = DisplayScale::ForSize(size);
    auto load = [&](CDIB& pic, const std::string& name) {
        // After the first failure the remaining calls do nothing, which keeps missingPath at the
        // first missing file. Pictures read before it stay replaced.
        if (!result.ok)
            return;
        result.ok = LoadPicture(pic, folder, QString::fromStdString(name), &result.missingPath);
    };
    load(pictures.faceSheet, FaceSheetFileName(size));
    for (int i = 0; i < 16; ++i)
        load(pictures.cardBacks[i], CardBackFileName(i + 1, size));
    for (int i = 0; i < 3; ++i)
        load(pictures.cribBoards[i], CribBoardFileName(i + 1, size));
    for (int i = 0; i < 2; ++i)
        load(pictures.cribPegs[i], CribPegFileName(i + 1, size));
    pictures.complete = result.ok;
    return result;
}

PictureLoadResult LoadStartPictures(CTablePictures& pictures, const QString& folder, int size)
{
    PictureLoadResult result;
    LoadSuitSymbols();
    if (size < 0 || size > 2)
        return result;
    pictures.scale = DisplayScale::ForSize(size);
    // Marks the set as partial, so that the next EnsureTableBitmaps reads all of it, including the
    // back loaded here.
    pictures.complete = false;
    // The names follow the order in which LoadTableBitmaps loads, so both report the same first
    // missing file. Index 0 is the face sheet and index 1 the first card back, which the read at
    // the end relies on.
    std::vector<std::string> names{FaceSheetFileName(size)};
    for (int i = 0; i < 16; ++i)
        names.push_back(CardBackFileName(i + 1, size));
    for (int i = 0; i < 3; ++i)
        names.push_back(CribBoardFileName(i + 1, size));
    for (int i = 0; i < 2; ++i)
        names.push_back(CribPegFileName(i + 1, size));
    // A missing file still ends the start, as when every picture was read here.
    for (const std::string& name : names) {
        const QString qname = QString::fromStdString(name);
        if (FindPictureFile(folder, qname).isEmpty()) {
            result.ok = false;
            result.missingPath = QDir(folder).filePath(qname);
            return result;
        }
    }
    result.ok = LoadPicture(pictures.cardBacks[0], folder, QString::fromStdString(names[1]),
                            &result.missingPath);
    return result;
}

PictureLoadResult EnsureTableBitmaps(CTablePictures& pictures, const QString& folder)
{
    if (pictures.complete)
        return {};
    // The size comes from the scale stored by an earlier load. If this fails, complete stays false
    // and the next call tries again.
    return LoadTableBitmaps(pictures, folder, pictures.scale.size);
}

PictureLoadResult LoadCharacterPictures(CTablePictures& pictures, const QString& folder,
                                        int character)
{
    PictureLoadResult result;
    const int size = pictures.scale.size;
    auto load = [&](int ch, int pic) {
        // The new picture takes its slot only once its file was found; on failure a portrait
        // loaded earlier stays in place.
        auto dib = std::make_unique<CDIB>();
        if (!LoadPicture(*dib, folder, QString::fromStdString(PortraitFileName(ch, pic, size)),
                         &result.missingPath)) {
            result.ok = false;
            return false;
        }
        pictures.portraits[ch][pic] = std::move(dib);
        return true;
    };
    if (character == -1) {
        // Override cursors form a stack, so each set needs its restore: keep early returns out of
        // the loop between them. Without an application object there is no cursor to change.
        const bool cursor = QApplication::instance() != nullptr;
        if (cursor)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        for (int ch = 0; ch < 12 && result.ok; ++ch)
            if (load(ch, 3))
                load(ch, 2);
        if (cursor)
            QApplication::restoreOverrideCursor();
        return result;
    }
    if (character < 0 || character > 11)
        return result;
    for (int pic = 0; pic < 8; ++pic)
        if (!load(character, pic))
            break;
    return result;
}

void FreeCharacterPictures(CTablePictures& pictures)
{
    // Pointers taken from portraits dangle after this. Calling it again is harmless, as empty
    // slots stay empty.
    for (auto& row : pictures.portraits)
        for (auto& pic : row)
            pic.reset();
}
