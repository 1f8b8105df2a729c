#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The dialogs name their font ("Times New Roman"); where the machine substitutes a wider
// face, a line that would run into its neighbour is drawn a little narrower instead, and
// smaller only when narrowing is not enough.
QFont FitFontToWidth(const QFont& font, const QString& text, int maxWidth);

// The same for lines that are read together (a list, a column): one size for all of them,
// the largest at which every line fits, so that no line stands out smaller than the rest.
QFont FitFontToWidths(const QFont& font, const QStringList& texts, int maxWidth);
