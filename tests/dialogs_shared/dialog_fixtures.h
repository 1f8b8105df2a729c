#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "gfx/TablePictures.h"
#include "picture_fixtures.h"
#include "platform/Settings.h"

// The table pictures of one size and the opponent-screen portraits, written as small
// files and loaded into g_pictures. Portrait picture 3 of character c is filled with
// index 20 + c, picture 2 with 40 + c.
namespace dialog_fixture {

inline int OpenPortraitIndex(int c)
{
    return 20 + c;
}
inline int ShutPortraitIndex(int c)
{
    return 40 + c;
}

inline void LoadPictures(int size)
{
    static QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/size%1").arg(size);
    if (!QDir(folder).exists()) {
        QDir().mkpath(folder);
        picture_fixture::WriteTableSet(folder, size);
        const int side = DisplayScale::ForSize(size).portrait;
        for (int c = 0; c < 12; ++c)
            for (int picture : {2, 3})
                picture_fixture::WriteFile(
                    QDir(folder).filePath(
                        QString::fromStdString(PortraitFileName(c, picture, size))),
                    picture_fixture::Solid(side, side,
                                           static_cast<uint8_t>(picture == 3
                                                                    ? OpenPortraitIndex(c)
                                                                    : ShutPortraitIndex(c))));
    }
    ASSERT_TRUE(LoadTableBitmaps(g_pictures, folder, size).ok);
    ASSERT_TRUE(LoadCharacterPictures(g_pictures, folder, -1).ok);
}

// Every test starts from an empty settings store.
inline void ClearSettings()
{
    DeleteRegKey(QString::fromLatin1(kProductKey) + QStringLiteral("\\Players"));
    for (const QString& key : RegSubKeys(QString::fromLatin1(kProductKey)))
        DeleteRegKey(QString::fromLatin1(kProductKey) + '\\' + key);
}

} // namespace dialog_fixture
