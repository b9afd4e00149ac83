#pragma once

#include <QString>

#include <optional>
#include <vector>

class QTextBlock;
class QTextDocument;

namespace orvex::spelling {

class Checker;

// A word of the page's text, in the editor's (Qt's) positions.
struct Misspelling
{
    int position = 0;
    int length = 0;
    QString word;
    friend bool operator==(const Misspelling &, const Misspelling &) = default;
};

// Walks a document's text words in order, for the Spelling window. It
// remembers how far it has read the markup, so stepping on through a large
// page never reads it again from the start.
class MisspellingFinder
{
public:
    explicit MisspellingFinder(const QTextDocument &document) : m_document(document) {}

    // The first misspelled word that starts at or after `from` and, when
    // `until` is not negative, before `until`.
    std::optional<Misspelling> find(Checker &checker, int from, int until = -1);

    // Every text word that reads `word`, in order.
    std::vector<Misspelling> occurrences(const QString &word);

    // An edit at the position, made while stepping, leaves what was read
    // before it valid.
    void editedAt(int position);

private:
    int stateAt(const QTextBlock &block);
    void remember(int blockNumber, int state);

    const QTextDocument &m_document;
    int m_knownBlock = -1; // the lexer state at this block's start is known
    int m_knownState = -1;
    int m_revision = -1;
};

} // namespace orvex::spelling
