/*
 * Keeps the list of players in the settings, one subkey per numeric id under Players with the name
 * as a value inside it. Adding, counting and lookup by index each read the existing subkeys
 * afresh, so nothing is cached between calls. Ids are probed upward from kFirstRosterId, so a gap
 * ends the count.
 */
#include "dialogs/Roster.h"

#include <QSet>

#include "dialogs/Records.h"
#include "platform/Settings.h"

namespace {

QString PlayersKey()
{
    return QString::fromLatin1(kProductKey) + QStringLiteral("\\Players");
}

QString PlayerKey(int id)
{
    return PlayersKey() + QStringLiteral("\\%1").arg(id);
}

QSet<QString> ExistingIds()
{
    const QStringList keys = RegSubKeys(PlayersKey());
    return QSet<QString>(keys.begin(), keys.end());
}

} // namespace

int FindOrAddRosterPlayer(const QString& name)
{
    const QSet<QString> existing = ExistingIds();
    for (int id = kFirstRosterId;; ++id) {
        if (!existing.contains(QString::number(id))) {
            // An id freed by hand must not hand its old records to the new player.
            ClearPlayerRecords(id);
            WriteRegString(PlayerKey(id), QStringLiteral("Name"), name);
            return id;
        }
        if (GetRosterName(id) == name)
            return id;
    }
}

int CountRosterPlayers()
{
    const QSet<QString> existing = ExistingIds();
    int count = 0;
    // With subkeys 20, 21 and 23 the loop stops at the missing 22 and returns 2, which makes 0 and
    // 1 the indexes a caller can walk.
    while (existing.contains(QString::number(kFirstRosterId + count)))
        ++count;
    return count;
}

void GetRosterPlayer(int index, int& id, QString& name)
{
    const int candidate = kFirstRosterId + index;
    if (index < 0 || !ExistingIds().contains(QString::number(candidate))) {
        id = -1;
        name.clear();
        return;
    }
    id = candidate;
    name = GetRosterName(candidate);
}

QString GetRosterName(int id)
{
    const QString key = PlayerKey(id);
    if (!RegValueExists(key, QStringLiteral("Name")))
        return {};
    return ReadRegString(key, QStringLiteral("Name"), QString());
}
