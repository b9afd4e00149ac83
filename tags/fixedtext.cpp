/*
 * Inserts the tool bar's ready-made texts from a constant table with one row for each FixedText
 * value. A registered command asks for the current editor when it runs, runFixedText looks up the
 * row and composes the date or time where one is needed, and insertFixedText places the text as
 * the row's kind says. The table is indexed by the enum's value, so both must keep the same order.
 */
#include "tags/fixedtext.h"

#include "editor/memo.h"
#include "tags/commands.h"
#include "tags/edits.h"
#include "tags/textops.h"

#include <QDateTime>

#include <array>
#include <utility>

namespace orvex {

namespace {

// clang-format off
constexpr std::array FixedTexts = {
    FixedTextRow{FixedText::List,     FixedKind::Wrap,   "<UL>\r\n",   "\r\n</UL>",   0},
    FixedTextRow{FixedText::NumList,  FixedKind::Wrap,   "<OL>\r\n",   "\r\n</OL>",   0},
    FixedTextRow{FixedText::Dir,      FixedKind::Wrap,   "<DIR>\r\n",  "\r\n</DIR>",  0},
    FixedTextRow{FixedText::Menu,     FixedKind::Wrap,   "<MENU>\r\n", "\r\n</MENU>", 0},
    FixedTextRow{FixedText::DL,       FixedKind::Wrap,   "<DL>\r\n",   "\r\n</DL>",   0},
    FixedTextRow{FixedText::LI,       FixedKind::Insert, "<LI>",              "", 0},
    FixedTextRow{FixedText::DT,       FixedKind::Insert, "<DT>",              "", 0},
    FixedTextRow{FixedText::DD,       FixedKind::Insert, "<DD>",              "", 0},
    FixedTextRow{FixedText::BaseFont, FixedKind::Insert, "<BASEFONT SIZE=3>", "", 0},
    FixedTextRow{FixedText::Date,     FixedKind::Insert, "",                  "", 0},
    FixedTextRow{FixedText::Time,     FixedKind::Insert, "",                  "", 0},
    FixedTextRow{FixedText::Base,     FixedKind::CaretInside, "<BASE>\r\n",              "", 5},
    FixedTextRow{FixedText::Index,    FixedKind::CaretInside, "<ISINDEX>",               "", 8},
    FixedTextRow{FixedText::Meta,     FixedKind::CaretInside, "<META>",                  "", 5},
    FixedTextRow{FixedText::NextID,   FixedKind::CaretInside, "<NEXTID N=>",             "", 10},
    FixedTextRow{FixedText::Range,    FixedKind::CaretInside, "<RANGE FROM= UNTIL=>",    "", 19},
    FixedTextRow{FixedText::LargeFirstLetter, FixedKind::FirstLetter, "<FONT SIZE=+2>", "</FONT>", 15},
};
// clang-format on

constexpr bool inCommandOrder()
{
    for (std::size_t i = 0; i < FixedTexts.size(); ++i) {
        // The first row must hold value 0, the second value 1, and so on. A row out of turn would
        // make fixedTextRow return another command's text, so it stops the build instead.
        if (static_cast<std::size_t>(FixedTexts[i].command) != i)
            return false;
    }
    return true;
}
static_assert(inCommandOrder(), "one row per command, in the order of FixedText");

// The long time format names the time zone; the date and time texts of this
// program never did.
QString withoutTimeZone(const QString &format)
{
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        // An apostrophe opens or closes literal text, whose letters stay, t included. A doubled
        // apostrophe flips the flag twice and so leaves it as it was.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        result += c;
    }
    // Dropping the zone can leave a blank at an end: "h:mm:ss AP t" is "h:mm:ss AP " before the
    // trim.
    return result.trimmed();
}

} // namespace

const FixedTextRow &fixedTextRow(FixedText command)
{
    // The value is the index itself, so command must be one of the enumerators.
    return FixedTexts[static_cast<std::size_t>(command)];
}

QString dateText(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, QLocale::ShortFormat) + QLatin1Char(' ');
}

QString timeText(const QTime &time, const QLocale &locale)
{
    return locale.toString(time, withoutTimeZone(locale.timeFormat(QLocale::LongFormat))) +
           QLatin1Char(' ');
}

void insertFixedText(TMemo &editor, const FixedTextRow &row, const QString &dateOrTime)
{
    const QString open = QString::fromLatin1(row.open);
    const QString close = QString::fromLatin1(row.close);
    const int start = editor.selStart();
    switch (row.kind) {
    case FixedKind::Wrap:
        wrapWith(editor, open, close);
        break;
    case FixedKind::Insert:
        // The date and time rows have an empty opening text, which is the sign to insert
        // dateOrTime instead.
        insertText(editor, start, open.isEmpty() ? dateOrTime : open);
        break;
    case FixedKind::CaretInside:
        insertText(editor, start, open);
        // The offset counts from start, which was read before the insertion. In the META row, 5
        // lies right before the closing bracket, where the attributes go.
        editor.setSelStart(start + row.caretOffset);
        break;
    case FixedKind::FirstLetter: {
        EditBlock undoStep(&editor);
        insertText(editor, start, open);
        // The opening FONT tag is 14 characters long, so offset 15 is past it and one character
        // more: with the caret before "Word", the closing tag lands between W and o. The opening
        // tag has to go in first, since the offset counts it.
        insertText(editor, start + row.caretOffset, close);
        editor.setSelStart(start + row.caretOffset);
        break;
    }
    }
}

void runFixedText(TMemo *editor, FixedText command)
{
    if (!editor)
        return;
    const FixedTextRow &row = fixedTextRow(command);
    QString dateOrTime;
    if (command == FixedText::Date)
        dateOrTime = dateText(QDate::currentDate(), QLocale::system());
    else if (command == FixedText::Time)
        dateOrTime = timeText(QTime::currentTime(), QLocale::system());
    insertFixedText(*editor, row, dateOrTime);
}

void registerFixedTextCommands(CommandTable &table, const CurrentEditor &currentEditor)
{
    static constexpr std::pair<TagCommand, FixedText> Commands[] = {
        {TagCommand::InsertUnorderedList, FixedText::List},
        {TagCommand::InsertNumberedList, FixedText::NumList},
        {TagCommand::InsertDirectoryList, FixedText::Dir},
        {TagCommand::InsertMenuList, FixedText::Menu},
        {TagCommand::InsertDescriptiveList, FixedText::DL},
        {TagCommand::InsertListItem, FixedText::LI},
        {TagCommand::InsertDescriptiveTerm, FixedText::DT},
        {TagCommand::InsertDescription, FixedText::DD},
        {TagCommand::InsertBaseFont, FixedText::BaseFont},
        {TagCommand::InsertDate, FixedText::Date},
        {TagCommand::InsertTime, FixedText::Time},
        {TagCommand::InsertBase, FixedText::Base},
        {TagCommand::InsertIsIndex, FixedText::Index},
        {TagCommand::InsertMeta, FixedText::Meta},
        {TagCommand::InsertNextId, FixedText::NextID},
        {TagCommand::InsertRange, FixedText::Range},
        {TagCommand::EnlargeFirstLetter, FixedText::LargeFirstLetter},
    };
    // Each action keeps its own copy of currentEditor and calls it anew on every run, so a command
    // works on the document that is current then, not on the one at registration.
    for (const auto &[command, text] : Commands)
        table.add(command, [currentEditor, text = text] { runFixedText(currentEditor(), text); });
}

} // namespace orvex
