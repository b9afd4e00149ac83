#pragma once

#include <QString>

namespace orvex {

class TMemo;
class TTag;

// The text primitives every insertion and search rests on.

// Puts the text at the position (the end when beyond it); a selection the
// user had is not replaced. The caret ends right after the inserted text.
void insertText(TMemo &editor, int position, const QString &text);

// The first occurrence of the find text whose position is greater than the
// start (a start of 0 or less accepts position 0); occurrences may overlap.
// Found: the occurrence is selected and its position returned. None: the
// caret goes back to the former selection start and -1 is returned.
int searchText(TMemo &editor, const QString &findText, int start, bool keepFocus);

// Position of that occurrence in the text, without touching any editor.
int findOccurrence(const QString &text, const QString &findText, int start);

// Position of the first occurrence at `from` or after it in the editor's
// text, without selecting it; -1 when none. The text is read from `from` on
// in windows that grow from `firstWindow` characters, so that an occurrence
// near `from` costs no copy of a large page.
inline constexpr int FindWindow = 64 * 1024;
int findInEditor(const TMemo &editor, const QString &findText, int from,
                 int firstWindow = FindWindow);

// Position of the first occurrence in the editor's text, as findOccurrence
// finds it in the whole text, reading only as much of the text as it needs:
// an occurrence near the start of a large page is found at once.
int findFirstInEditor(const TMemo &editor, const QString &findText);

// Puts open before the selection and close after it, as one undo step; the
// caret ends right after the selected text, before close.
void wrapWith(TMemo &editor, const QString &open, const QString &close);

// Wraps the selection in the entry's texts; one undo step.
void wrapSelection(TMemo &editor, const TTag &tag);

} // namespace orvex
