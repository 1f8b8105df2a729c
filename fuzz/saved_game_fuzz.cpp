// The saved-game dispatch and the common table block: any bytes are recognised or refused
// without reading past the end, a refused block leaves its target alone, and a block that
// is taken writes back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frame/SavedGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int kind = GameKindOfSavedFile(data, size);
    CBlockReader in(data, size);
    if (kind != 0 && !ReadSavedGameHeader(in, kind))
        return 0;
    CommonTableBlock block;
    block.localName = "untouched";
    const size_t start = in.Position();
    if (!ReadCommonBlock(in, block)) {
        if (block.localName != "untouched")
            std::abort();
        return 0;
    }
    CBlockWriter out;
    WriteCommonBlock(out, block);
    CBlockReader again(out.Bytes());
    CommonTableBlock back;
    if (out.Size() != kCommonBlockSize || !ReadCommonBlock(again, back))
        std::abort();
    CBlockWriter twice;
    WriteCommonBlock(twice, back);
    if (twice.Bytes() != out.Bytes())
        std::abort();
    // What counts comes back as it was read: the character, the card back, and from the
    // voices flag on (the second copies of the repeated fields included). The first copies,
    // the reserved word and the bytes after the name's zero are not kept.
    const uint8_t* written = out.Bytes().data();
    const uint8_t* read = data + start;
    if (std::memcmp(written + 44, read + 44, 4) != 0 ||
        std::memcmp(written + 68, read + 68, 4) != 0 ||
        std::memcmp(written + 76, read + 76, kCommonBlockSize - 76) != 0)
        std::abort();
    return 0;
}
