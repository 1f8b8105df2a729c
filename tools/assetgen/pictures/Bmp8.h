#pragma once

#include "Palette.h"

#include <string>
#include <vector>

// Writes an uncompressed 8-bit Windows BMP with the shared palette.
std::vector<uint8_t> EncodeBmp8(const pal::Indexed& picture);
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);
