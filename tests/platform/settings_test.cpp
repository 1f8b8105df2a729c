/*
 * Checks the settings store and the preferences built on it, from values in memory down to the
 * text of the INI file. The fixture clears the preferences key before its tests, which then write
 * through the registry-style calls or LoadPreferences and read back through the same calls,
 * through a separate QSettings or as raw file text. Writes reach the disk only on FlushSettings or
 * a pass of the event loop, so one of these must come before a look at the file. The last test
 * needs no store and checks how a desktop width maps to a size.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include "app/Preferences.h"
#include "platform/Settings.h"

namespace {

const QString kPrefs = QString::fromLatin1(kPreferencesKey);

class SettingsTest : public ::testing::Test
{
protected:
    // Only the preferences key is cleared, so a test that writes under another key has to remove
    // it itself.
    void SetUp() override { DeleteRegKey(kPrefs); }
};

TEST_F(SettingsTest, StoreLivesInThePrivateConfigFolder)
{
    WriteRegDword(kPrefs, "Probe", 1);
    FlushSettings();
    const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
    // The fixture deletes preferences under whatever HOME is in use, so HOME has to be a test
    // folder and not a user's own.
    EXPECT_TRUE(home.startsWith("/tmp/vantrell-test-")) << home.toStdString();
    QSettings file(home + "/.config/Quorvex/Vantrell.conf", QSettings::IniFormat);
    EXPECT_EQ(file.value("Preferences/Probe").toInt(), 1);
}

TEST_F(SettingsTest, FirstStartWritesEveryDefault)
{
    const Preferences p = LoadPreferences();
    EXPECT_EQ(p.animationRate, 2);
    EXPECT_EQ(p.cardBack, 0);
    EXPECT_EQ(p.backColor, QColor(21, 83, 106));
    EXPECT_EQ(p.textColor, QColor(255, 255, 0));
    EXPECT_EQ(ReadDelayForSpeed(p.messageSpeed), 2000);
    const char* names[] = {"AnimationRate", "CardBack",     "BackRed",      "BackGreen",
                           "BackBlue",      "TextRed",      "TextGreen",    "TextBlue",
                           "MusicEnabled",  "WaveTable",    "SongEnabled0", "SongEnabled10",
                           "SoundEnabled",  "MessageSpeed", "AutoMouse",    "FutureSelect",
                           "PlayerName"};
    for (const char* name : names)
        EXPECT_TRUE(RegValueExists(kPrefs, name)) << name;
    EXPECT_EQ(ReadRegDword(kPrefs, "BackGreen", 0), 83u);
}

// What the file on disk holds (another QSettings in this process would share the store's
// unwritten changes).
QByteArray FileText()
{
    QFile file(SettingsFilePath());
    // A file that can't be opened reads as empty, so checks that a text is absent also pass when
    // there is no file yet.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(SettingsTest, HeldWritesReachTheFileInOneWriteAfterTheRelease)
{
    FlushSettings();
    // The flush above puts the fixture's deletion on disk; a line left by an earlier test would
    // spoil the checks made during the hold.
    ASSERT_FALSE(FileText().contains("AnimationRate="));
    HoldSettingsWrites(true);
    LoadPreferences(); // every default is missing and written
    WriteRegDword(kPrefs, "Probe", 7);
    // Gives a pending write its chance to run, so the next check shows that the hold stops it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(FileText().contains("AnimationRate="));
    EXPECT_EQ(ReadRegDword(kPrefs, "Probe", 0), 7u); // kept in memory meanwhile

    HoldSettingsWrites(false);
    EXPECT_FALSE(FileText().contains("Probe=")); // from the event loop, not in the caller
    QCoreApplication::processEvents();
    const QByteArray text = FileText();
    EXPECT_TRUE(text.contains("AnimationRate=2"));
    EXPECT_TRUE(text.contains("Probe=7"));

    // Released, a write goes out on its own as before.
    WriteRegDword(kPrefs, "Probe", 8);
    QCoreApplication::processEvents();
    EXPECT_TRUE(FileText().contains("Probe=8"));
}

TEST_F(SettingsTest, MissingOrDamagedValuesComeBackAsDefaults)
{
    LoadPreferences();
    FlushSettings();
    {
        // Edit the file behind the program's back, as a user might.
        QSettings raw(SettingsFilePath(), QSettings::IniFormat);
        raw.remove("Preferences/AutoMouse");
        raw.setValue("Preferences/AnimationRate", "not a number");
        // This is 2^32, one past the largest 32-bit value; cut to 32 bits it would be 0, but the
        // default 1 is expected.
        raw.setValue("Preferences/MessageSpeed", "4294967296"); // more than 32 bits
    }
    QSettings(SettingsFilePath(), QSettings::IniFormat).sync();
    FlushSettings();

    const Preferences p = LoadPreferences();
    EXPECT_EQ(p.autoMouse, 1);
    // The fallback 9 differs from the default, so reading 1 proves that loading also wrote the
    // default back to the store.
    EXPECT_EQ(ReadRegDword(kPrefs, "AutoMouse", 9), 1u);
    EXPECT_EQ(p.animationRate, 2);
    EXPECT_EQ(ReadRegDword(kPrefs, "AnimationRate", 9), 2u);
    EXPECT_EQ(p.messageSpeed, 1);
}

TEST_F(SettingsTest, OutOfRangeValuesReadAsDefaults)
{
    WriteRegDword(kPrefs, "CardBack", 99);
    WriteRegDword(kPrefs, "AnimationRate", 0);
    WriteRegDword(kPrefs, "MessageSpeed", 7);
    // A colour part ends at 255, so 300 gives way to the default red, 21.
    WriteRegDword(kPrefs, "BackRed", 300);
    WriteRegDword(kPrefs, "CardBack", 99);
    const Preferences p = LoadPreferences();
    EXPECT_EQ(p.cardBack, 0);
    EXPECT_EQ(p.animationRate, 2);
    EXPECT_EQ(p.messageSpeed, 1);
    EXPECT_EQ(p.backColor.red(), 21);
}

TEST_F(SettingsTest, LongNamesAndStrings)
{
    const QString name = "ABCDEFGHIJKLMNOPQRSTUVWXY"; // 25 characters
    SavePlayerName(name);
    const Preferences p = LoadPreferences();
    EXPECT_EQ(p.playerName, name);
    // The store keeps all 25 letters; only the name used locally is cut, here to end at R.
    EXPECT_EQ(LocalPlayerName(p.playerName), name.left(18));

    WriteRegString(kPrefs, "Long", QString(400, 'z'));
    EXPECT_EQ(ReadRegString(kPrefs, "Long", "d").size(), 299);
}

TEST_F(SettingsTest, KeysAreGroupsBelowTheProduct)
{
    const QString records = QString::fromLatin1(kProductKey) + "\\Hearts\\Records\\20";
    WriteRegDword(records, "Wins", 3);
    WriteRegDword(QString::fromLatin1(kProductKey) + "\\Hearts\\Records\\21", "Wins", 1);
    EXPECT_EQ(ReadRegDword(records, "Wins", 0), 3u);
    EXPECT_EQ(RegSubKeys(QString::fromLatin1(kProductKey) + "\\Hearts\\Records"),
              QStringList({"20", "21"}));
    // Deleting a key takes the keys nested below it too, here both record groups.
    DeleteRegKey(QString::fromLatin1(kProductKey) + "\\Hearts");
    EXPECT_FALSE(RegValueExists(records, "Wins"));
}

TEST_F(SettingsTest, StringListsKeepEveryEntryWithinTheirSize)
{
    const QStringList lists[] = {{}, {"Ann\t555-1234"}, {"Bo, Jr.\t1 (800) 555", "\"Q\"\t#9", "C"}};
    for (const QStringList& list : lists) {
        ASSERT_EQ(WriteRegMultiString(kPrefs, "PhoneList", list), 0);
        FlushSettings();
        EXPECT_EQ(ReadRegMultiString(kPrefs, "PhoneList"), list);
        // The file itself holds the same list for the next start.
        QSettings file(SettingsFilePath(), QSettings::IniFormat);
        const QVariant raw = file.value("Preferences/PhoneList");
        // QSettings saves a list of one entry as a plain string, so that case is compared after
        // wrapping it in a list again.
        EXPECT_EQ(list.size() == 1 ? QStringList{raw.toString()} : raw.toStringList(), list);
    }

    // 18 bytes an entry with its end mark: 3555 fit beside the list's own end mark.
    QStringList many;
    for (int i = 0; i < 5000; ++i)
        many.push_back(QString("user%1\t5551234").arg(i, 5, 10, QChar('0')));
    WriteRegMultiString(kPrefs, "PhoneList", many);
    const QStringList kept = ReadRegMultiString(kPrefs, "PhoneList");
    // 3555 entries take 3555 * 18 + 1 = 63991 bytes and one more would need 64009; the tail is
    // dropped and the first entries stay in order.
    EXPECT_EQ(kept.size(), 3555);
    EXPECT_TRUE(kept == many.mid(0, 3555));

    // A number stored under the list's name reads as an empty list, just as a missing value does.
    WriteRegDword(kPrefs, "PhoneList", 7);
    EXPECT_TRUE(ReadRegMultiString(kPrefs, "PhoneList").isEmpty());
    EXPECT_TRUE(ReadRegMultiString(kPrefs, "Missing").isEmpty());
}

TEST(DisplaySize, ChosenFromTheDesktopWidth)
{
    // The pairs sit on both sides of each limit: 1024 and 800 are the first widths of their sizes,
    // and 0 still gives the smallest.
    const std::pair<int, int> cases[] = {{1280, 2}, {1024, 2}, {1023, 1}, {800, 1},
                                         {799, 0},  {640, 0},  {0, 0}};
    for (const auto& [width, size] : cases)
        EXPECT_EQ(ChooseDisplaySize(width), size) << width;
}

} // namespace
