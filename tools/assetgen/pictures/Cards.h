#pragma once

#include "Generator.h"

#include <QImage>

// suit in face-sheet row order, rank 1 (ace) to 13 (king).
QImage DrawCardFace(int suit, int rank, int w, int h);
QImage DrawCardBack(const ArtData& backs, const std::string& section, int w, int h);
