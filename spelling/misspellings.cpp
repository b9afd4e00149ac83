/*
 * Finds misspelled words by scanning a document block by block, handing the lexer state at the end
 * of one block to the next. The finder remembers one block number with the state at its start and
 * the document revision this holds for; find() resumes there when the revision still matches and
 * the block is not past the one wanted, else it reads from the first block with state -1.
 */
#include "spelling/misspellings.h"

#include "editor/htmllexer.h"
#include "spelling/spellchecker.h"
#include "spelling/textwords.h"

#include <QTextBlock>
#include <QTextDocument>

namespace orvex::spelling {

void MisspellingFinder::remember(int blockNumber, int state)
{
    m_knownBlock = blockNumber;
    m_knownState = state;
    m_revision = m_document.revision();
}

void MisspellingFinder::editedAt(int position)
{
    // The state at a block's start depends only on the blocks before it, so an edit in that block
    // or later leaves it true and only the revision is brought up to date. The call belongs after
    // the edit, when the document has its new revision.
    if (m_document.findBlock(position).blockNumber() >= m_knownBlock)
        m_revision = m_document.revision();
}

int MisspellingFinder::stateAt(const QTextBlock &target)
{
    QTextBlock block = m_document.firstBlock();
    int state = -1;
    if (m_revision == m_document.revision() && m_knownBlock >= 0 &&
        m_knownBlock <= target.blockNumber()) {
        block = m_document.findBlockByNumber(m_knownBlock);
        state = m_knownState;
    }
    std::vector<RoleSpan> spans;
    while (block.isValid() && block.blockNumber() < target.blockNumber()) {
        spans.clear();
        state = scanHtmlLine(block.text(), state, spans);
        block = block.next();
    }
    remember(target.blockNumber(), state);
    return state;
}

std::optional<Misspelling> MisspellingFinder::find(Checker &checker, int from, int until)
{
    QTextBlock block = m_document.findBlock(std::max(0, from));
    int state = stateAt(block);
    std::vector<TextWord> words;
    while (block.isValid() && (until < 0 || block.position() < until)) {
        words.clear();
        const int next = scanTextWords(block.text(), state, words);
        for (const TextWord &word : words) {
            const int position = block.position() + word.start;
            // The scan starts at the block's beginning even when from lies inside it, because the
            // state is known only there; earlier words are passed over.
            if (position < from)
                continue;
            if (until >= 0 && position >= until)
                return std::nullopt;
            if (checker.isMisspelled(word.word))
                return Misspelling{position, word.length, word.word};
        }
        state = next;
        block = block.next();
        // A later find() that starts in this block or after it need not read the earlier ones
        // again.
        if (block.isValid())
            remember(block.blockNumber(), state);
    }
    return std::nullopt;
}

std::vector<Misspelling> MisspellingFinder::occurrences(const QString &word)
{
    std::vector<Misspelling> found;
    std::vector<TextWord> words;
    // Walks the whole document with a state of its own and leaves the remembered block alone, so
    // it can be called between two steps of find().
    int state = -1;
    for (QTextBlock block = m_document.firstBlock(); block.isValid(); block = block.next()) {
        words.clear();
        state = scanTextWords(block.text(), state, words);
        for (const TextWord &candidate : words) {
            if (candidate.word == word)
                found.push_back({block.position() + candidate.start, candidate.length, word});
        }
    }
    return found;
}

} // namespace orvex::spelling
