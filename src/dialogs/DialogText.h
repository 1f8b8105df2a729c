#pragma once

#include <QFont>
#include <QString>

// The dialogs name their font ("Times New Roman"); where the machine substitutes a wider
// face, a line that would run into its neighbour is drawn a little smaller instead.
QFont FitFontToWidth(const QFont& font, const QString& text, int maxWidth);
