#pragma once

#include <QFont>
#include <QString>

// The score sheets place their texts at fixed pixels laid out for Times New Roman. Where
// that face is missing, the serif font that stands in for it is often much wider, and the
// columns run into each other; this font is narrowed to Times widths in that case.
QFont SheetFont(int pixelSize);

// The width of a text in Times at a pixel size, from the face's own advance widths (ASCII
// letters, digits and common punctuation; anything else counts as a digit).
double TimesTextWidth(const QString& text, int pixelSize);
