#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace orvex::spelling {

// The personal word list: a plain UTF-8 text file, one word a line, in the
// user's data folder. Lines that are no word (blank, not valid UTF-8, with
// spaces inside, longer than a word can be) are passed over when reading and
// kept as they are when a word is added.
QString personalWordsPath();

QStringList parsePersonalWords(QByteArrayView bytes);
QStringList readPersonalWords(const QString &path);

// Adds the word to the file, written whole or not at all; false when the
// file could not be written, with why in problem when the file could not be
// read. Words another program added since are kept. Only a regular file is
// read (of at most 4 MB), and nothing waits on it.
bool addPersonalWord(const QString &path, const QString &word, QString *problem = nullptr);

// A word the list can hold: one line, no blanks, not too long.
bool isListableWord(const QString &word);

} // namespace orvex::spelling
