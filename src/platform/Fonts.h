#pragma once

#include <QFont>

// The face every table, score sheet and message text is laid out for, at a height in
// pixels. The layouts place texts at fixed pixels for its widths, so the machine must
// resolve the name to a face with the same metrics: fontconfig maps it to Liberation
// Serif (Debian's fonts-liberation, installed by scripts/install-deps).
QFont TimesFont(int pixelSize);
