#pragma once

#include <QTextBlock>
#include <QTextDocument>

// The plain way to map an editor position (each line break counting two) to
// Qt's document: a binary search over the block numbers, O(log² n). Kept as
// the reference the editor's own mapping is checked and timed against.
inline int referenceToQtPosition(const QTextDocument *doc, int position)
{
    const int textLength = doc->characterCount() - 1 + doc->blockCount() - 1;
    if (position <= 0)
        return 0;
    if (position >= textLength)
        return doc->characterCount() - 1;

    const auto contractStart = [doc](int blockNumber) {
        return doc->findBlockByNumber(blockNumber).position() + blockNumber;
    };
    int low = 0;
    int high = doc->blockCount() - 1;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (contractStart(mid) <= position)
            low = mid;
        else
            high = mid - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(low);
    const int offset = position - (block.position() + low);
    if (offset > block.length() - 1) // between CR and LF: after the break
        return block.position() + block.length();
    return block.position() + offset;
}
