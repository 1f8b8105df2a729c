#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

#include "platform/Settings.h"

// One rules value under a game's registry key: its value name, the member it fills and
// the default written back when the value is missing.
template <class Rules> struct RuleValue
{
    const char* name;
    int32_t Rules::*field;
    int32_t byDefault;
};

// Reads every value in the table, then brings the whole set into range.
template <class Rules, std::size_t N>
Rules ReadRuleValues(const QString& key, const RuleValue<Rules> (&values)[N])
{
    Rules r;
    for (const RuleValue<Rules>& v : values)
        r.*v.field = static_cast<int32_t>(
            ReadRegDword(key, QString::fromLatin1(v.name), static_cast<uint32_t>(v.byDefault)));
    r.Normalise();
    return r;
}

template <class Rules, std::size_t N>
void WriteRuleValues(const QString& key, const Rules& r, const RuleValue<Rules> (&values)[N])
{
    for (const RuleValue<Rules>& v : values)
        WriteRegDword(key, QString::fromLatin1(v.name), static_cast<uint32_t>(r.*v.field));
}
