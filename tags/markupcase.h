#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace orvex {

class TMemo;

// The letter case of the tag and attribute names that commands insert into
// an editor ("Insert tags in lower case").
enum class TagCase {
    AsWritten, // as each command writes them
    Lower,
};

void setInsertedTagCase(TMemo &editor, TagCase tagCase);
TagCase insertedTagCase(const TMemo &editor);

// The markup with its tag and attribute names in lower case (the letters A
// to Z only); values, texts, comments, declarations and entities stay. The
// text before it says where the markup starts: an attribute inserted into a
// tag is a name, a colour put in place of a value stays a value.
QString lowerCaseNames(QStringView markup, QStringView before = {});

// The forms in which a command may have written a piece of markup: as it
// writes it, and where the editor writes names in lower case, that form too
// (before as for lowerCaseNames). What a command looks for to find what it
// wrote before: the BODY tag and its attributes, the TITLE.
QStringList writtenForms(const QString &markup, TagCase tagCase, QStringView before = {});

// The first occurrence of any of the forms in the editor's text (found as
// findFirstInEditor finds them), with its length; position -1 when none.
struct Occurrence
{
    int position = -1;
    int length = 0;
};
Occurrence findFirstOf(const TMemo &editor, const QStringList &forms);
Occurrence findFirstOf(const QString &text, const QStringList &forms);

// The markup a command inserts at the position (breaks as CR LF), in the
// editor's tag case. Every insertion of the tool bar, the builders and the
// completion passes here.
QString insertedMarkup(const TMemo &editor, int position, const QString &markup);
// A bare tag name (a completed end tag) in the editor's tag case.
QString insertedTagName(const TMemo &editor, const QString &name);

// Up to `reach` characters of the editor's text before the Qt position,
// breaks as U+2029, read without copying the rest.
QString textBefore(const TMemo &editor, int qtPosition, int reach);

} // namespace orvex
