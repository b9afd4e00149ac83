#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace orvex::spelling {

// One word of a page's text: where it stands in the source and the word a
// reader sees there, with its character references read as characters
// ("caf&eacute;" is "café").
struct TextWord
{
    int start = 0;  // in the scanned line or text
    int length = 0; // source characters, references included
    QString word;
    friend bool operator==(const TextWord &, const TextWord &) = default;
};

// Appends the words of one line of source to `words`: only the text between
// tags, never tag names, attributes, comments, declarations or the insides
// of SCRIPT and STYLE. Words with a digit or an underscore and words in
// capitals only are left out. `state` is the colouring lexer's packed state
// at the line's start (-1 at the start of a document); the result is its
// state at the line's end, for the next line.
int scanTextWords(QStringView line, int state, std::vector<TextWord> &words);

// The words of a whole text, lines split at any line break; positions count
// from the text's start.
std::vector<TextWord> textWordsOf(QStringView text);

// The character a reference stands for ("&eacute;", "&#233;", "&#xE9;"), or
// 0 when it names none this program knows.
char32_t referencedCharacter(QStringView reference);

} // namespace orvex::spelling
