/*
 * Reads and writes named values in one shared INI store, turning backslash key paths into its
 * groups. The number and string readers also write: a missing or unusable value is replaced by the
 * default. A hold catches the store's deferred write request and the release posts it again, while
 * FlushSettings writes at once.
 */
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <memory>

QString SettingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/Quorvex/Vantrell.conf";
}

namespace {

QSettings& Store()
{
    // Created on first use, so tests can point HOME/XDG_CONFIG_HOME elsewhere first.
    static std::unique_ptr<QSettings> store =
        std::make_unique<QSettings>(SettingsFilePath(), QSettings::IniFormat);
    return *store;
}

// Keeps the store's own deferred write (an UpdateRequest it posts to itself after a change)
// from running while writes are held.
class CWriteHold : public QObject
{
public:
    bool held = false;
    // Set when a request was swallowed, so the release knows that a write is still owed.
    bool pending = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (held && event->type() == QEvent::UpdateRequest) {
            pending = true;
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

CWriteHold& WriteHold()
{
    static CWriteHold hold;
    return hold;
}

// "SOFTWARE\Quorvex\Vantrell\Hearts\Records\20" -> "Hearts/Records/20".
QString GroupOf(const QString& key)
{
    QString group = key;
    const QString product = QString::fromLatin1(kProductKey);
    if (group.startsWith(product, Qt::CaseInsensitive))
        group = group.mid(product.size());
    group.replace('\\', '/');
    // Cutting off the product key leaves its separator in front; the product key alone ends up
    // empty.
    while (group.startsWith('/'))
        group.remove(0, 1);
    while (group.endsWith('/'))
        group.chop(1);
    return group;
}

QString PathOf(const QString& key, const QString& name)
{
    const QString group = GroupOf(key);
    // With no group the value sits at the top level of the store, without a leading slash.
    return group.isEmpty() ? name : group + '/' + name;
}

constexpr int kMaxStringLength = 299;

} // namespace

uint32_t ReadRegDword(const QString& key, const QString& name, uint32_t defaultValue)
{
    const QVariant value = Store().value(PathOf(key, name));
    if (value.isValid()) {
        bool ok = false;
        const qulonglong number = value.toString().trimmed().toULongLong(&ok);
        // 4294967296 parses well but does not fit 32 bits, so it is treated like a missing value.
        if (ok && number <= 0xFFFFFFFFull)
            return static_cast<uint32_t>(number);
    }
    WriteRegDword(key, name, defaultValue);
    return defaultValue;
}

QString ReadRegString(const QString& key, const QString& name, const QString& defaultText)
{
    const QVariant value = Store().value(PathOf(key, name));
    if (value.isValid() && value.canConvert<QString>()) {
        const QString text = value.toString();
        if (text.size() <= kMaxStringLength)
            return text;
    }
    WriteRegString(key, name, defaultText);
    // Cut to the length WriteRegString stores, so this call and the next one return the same text.
    return defaultText.left(kMaxStringLength);
}

int WriteRegDword(const QString& key, const QString& name, uint32_t value)
{
    QSettings& store = Store();
    store.setValue(PathOf(key, name), static_cast<qulonglong>(value));
    return store.status() == QSettings::NoError ? 0 : 1;
}

int WriteRegString(const QString& key, const QString& name, const QString& text)
{
    QSettings& store = Store();
    store.setValue(PathOf(key, name), text.left(kMaxStringLength));
    return store.status() == QSettings::NoError ? 0 : 1;
}

QStringList ReadRegMultiString(const QString& key, const QString& name)
{
    const QVariant value = Store().value(PathOf(key, name));
    if (!value.isValid())
        return {};
    // A one-string list comes back from the file as a plain string.
    if (value.typeId() == QMetaType::QString)
        return value.toString().isEmpty() ? QStringList{} : QStringList{value.toString()};
    if (value.typeId() != QMetaType::QStringList)
        return {};
    return value.toStringList();
}

int WriteRegMultiString(const QString& key, const QString& name, const QStringList& strings,
                        int maxBytes)
{
    QStringList kept;
    int bytes = 1; // the empty string that ends the list
    for (const QString& s : strings) {
        const int size = static_cast<int>(s.toUtf8().size()) + 1;
        // With maxBytes 10, "abc" and "defg" bring the count from 1 to 5 and then 10, and "h" no
        // longer fits. The first string too many ends the list, even if a later one is shorter.
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        kept.push_back(s);
    }
    QSettings& store = Store();
    store.setValue(PathOf(key, name), kept);
    return store.status() == QSettings::NoError ? 0 : 1;
}

bool RegValueExists(const QString& key, const QString& name)
{
    return Store().contains(PathOf(key, name));
}

void DeleteRegKey(const QString& key)
{
    const QString group = GroupOf(key);
    // The product key itself gives an empty group, and remove() with an empty name would clear the
    // whole store.
    if (!group.isEmpty())
        Store().remove(group);
}

QStringList RegSubKeys(const QString& key)
{
    QSettings& store = Store();
    const QString group = GroupOf(key);
    if (!group.isEmpty())
        store.beginGroup(group);
    QStringList keys = store.childGroups();
    // The store is shared, so a group left open would be put in front of every later path.
    if (!group.isEmpty())
        store.endGroup();
    return keys;
}

void FlushSettings()
{
    // sync() works directly and not through the posted event, so it writes even during a hold.
    Store().sync();
}

void HoldSettingsWrites(bool hold)
{
    CWriteHold& filter = WriteHold();
    QSettings& store = Store();
    // Holds do not nest: a repeated call changes nothing, and one release ends them all.
    if (hold == filter.held)
        return;
    filter.held = hold;
    if (hold) {
        store.installEventFilter(&filter);
        return;
    }
    store.removeEventFilter(&filter);
    // The store still counts its changes as pending and posts no second request.
    if (filter.pending && QCoreApplication::instance())
        QCoreApplication::postEvent(&store, new QEvent(QEvent::UpdateRequest));
    filter.pending = false;
}
