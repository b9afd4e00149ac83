#pragma once

#include "tags/edits.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace orvex {

class CommandTable;
class TMemo;

// The tool-bar commands that insert a fixed text without asking anything.
enum class FixedText {
    List,
    NumList,
    Dir,
    Menu,
    DL,
    LI,
    DT,
    DD,
    BaseFont,
    Date,
    Time,
    Base,
    Index,
    Meta,
    NextID,
    Range,
    LargeFirstLetter,
};

enum class FixedKind {
    Wrap,        // open before the selection, close after it
    Insert,      // text at the caret, caret after it
    CaretInside, // text at the caret, caret at the offset into it
    FirstLetter, // open before the next character, close after it
};

struct FixedTextRow
{
    FixedText command;
    FixedKind kind;
    const char *open;
    const char *close;
    int caretOffset;
};

const FixedTextRow &fixedTextRow(FixedText command);

// The date in the locale's short format and the time in its long format
// (without the time zone), each followed by one blank.
QString dateText(const QDate &date, const QLocale &locale);
QString timeText(const QTime &time, const QLocale &locale);

// Inserts the command's text into the editor; the date and time come from
// the texts given.
void insertFixedText(TMemo &editor, const FixedTextRow &row, const QString &dateOrTime = {});

// The command on the current document; nothing without a document.
void runFixedText(TMemo *editor, FixedText command);

// Registers ListBtnClick and the other fixed-text commands, each on the
// current editor when it runs.
void registerFixedTextCommands(CommandTable &table, const CurrentEditor &currentEditor);

} // namespace orvex
