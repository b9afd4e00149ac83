#pragma once

#include "files/filesave.h"
#include "pages/pagecodec.h"
#include "tools/textsearch.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Searching and replacing in page files that are not open, and in copies of
// open documents' texts. Nothing here touches a widget, so it runs on worker
// threads.
//
// A file is searched as it is stored: its bytes decoded in the encoding the
// editor would detect, entities as written, every line end (CR LF, LF or CR)
// one LF. A replacement changes only the bytes of the matched spans; every
// other byte of the file stays as it was.
namespace orvex::filesearch {

// The file-name filter of Find in Files: patterns separated by ";" (or ","
// or blanks), each with * and ? (and [...]), matched against the whole file
// name (the text after its last "/"), case-sensitively. An empty filter
// takes every file.
class NameFilter
{
public:
    explicit NameFilter(const QString &filter);
    bool matches(const QString &fileName) const;

private:
    QList<QRegularExpression> m_patterns;
    // The endings of the patterns that are "*" and a plain text ("*.html"),
    // tested without a regular expression; empty when a pattern is not.
    QStringList m_endings;
};

inline const QString DefaultFilter = QStringLiteral("*.htm;*.html;*.xhtml");

// The files under the folder and its subfolders whose names match, in path
// order; symbolic links to folders are not followed, so a link loop ends.
// FIFOs, devices, broken links and names that are not UTF-8 are listed too,
// for the search to report.
// Stops early, with what it has, once cancelled is set.
QStringList filesInFolder(const QString &folder, const NameFilter &filter,
                          const std::function<bool()> &cancelled = {});

constexpr int MaxHitsListed = 5000;

struct Hit
{
    int line = 0;        // from 1
    int column = 0;      // from 1, in characters of the stored line
    qsizetype start = 0; // in the searched text (breaks as LF)
    qsizetype length = 0;
    // The line (or as much of a long one as is shown) and where the match
    // stands in it.
    QString lineText;
    int markStart = 0;
    int markLength = 0;
};

struct FileResult
{
    QString path;
    // The open document searched in place of the file (its index in the
    // list the search was given); -1 for a file read from disk.
    int document = -1;
    // Every match counts; the list keeps the first MaxHitsListed.
    int count = 0;
    QList<Hit> hits;
    // Why the file was skipped ("binary file", "not a regular file", the
    // system's reason it could not be read); empty when it was searched.
    QString problem;
    // What the search read, and the file it read, to see at replace time
    // whether it changed.
    QByteArray digest;
    FileIdentity identity;
};

// Takes out of the list the names of files that another name in it already
// stands for (a hard link, a symbolic link): each file is searched and
// replaced once. A name that is no link is kept before one that is. Given the searched folder (and
// its filter), also takes out the links that lead out of the folder or to a file whose name the
// filter does not take, and gives them back as skipped files: they are neither searched nor
// written.
QList<FileResult> oneNamePerFile(QStringList &files, const QString &folder = {},
                                 const NameFilter *filter = nullptr);

// The hits of the pattern in a text with LF breaks, all counted and the
// first maxHits listed. A pattern that needs too much backtracking makes a
// problem, not a short list.
FileResult searchText(const QString &text, const search::Pattern &pattern,
                      int maxHits = MaxHitsListed);

// Reads the file and searches it.
FileResult searchFile(const QString &path, const search::Pattern &pattern,
                      int maxHits = MaxHitsListed);

// A page file's text as the search reads it: its bytes decoded in the
// encoding the editor would detect, entities and line ends as written; or
// why it cannot be read ("binary file", the system's reason).
struct StoredText
{
    QString text;
    QString problem;
};
StoredText readStoredText(const QString &path);

// The column that a stored column of a line of the file has in the editor,
// where the entities before it read as one character each; the stored
// column when the file cannot be read.
int editorColumn(const QString &path, int line, int column);

struct Replaced
{
    QByteArray bytes; // the whole new file
    int count = 0;
    QString problem; // why the file cannot be changed; empty when it can
    // What a save of the same change would tell; empty when nothing.
    QString notice;
};

// The bytes of a page file with every match replaced: only the matched
// spans' bytes change. The replacement is written as a save writes the same
// change: in script and style as it is, elsewhere its characters 161..255
// as entities when `entities` converts them, what the encoding cannot hold
// as references; its breaks as the file's own line end.
Replaced replaceInBytes(const QByteArray &bytes, const search::Pattern &pattern,
                        const QString &replaceText,
                        pagecodec::Entities entities = pagecodec::Entities::ToCharacters);

// A stretch of a searched text (breaks as LF) and the text that takes its
// place.
struct SpanReplacement
{
    qsizetype start = 0;
    qsizetype length = 0;
    QString text;
};

// The bytes of a page file with the spans, in ascending order and none
// overlapping, replaced as replaceInBytes() replaces its matches: only their
// bytes change. A span that does not fit the text makes a problem.
Replaced replaceSpansInBytes(const QByteArray &bytes, const QList<SpanReplacement> &spans,
                             pagecodec::Entities entities = pagecodec::Entities::ToCharacters);

// A page file's text as searchFile() searches it (every line end one LF),
// with what was read (the digest and identity of `file`, to see later
// whether it changed) and why it could not be read (file.problem).
struct SearchedText
{
    FileResult file;
    QString text; // breaks as LF
};
SearchedText readSearchedText(const QString &path);

// Why a file read earlier is no longer the file and the bytes it was: empty
// while it still is.
QString unchangedProblem(const FileResult &read);

struct FileReplaced
{
    QString path;
    int count = 0;
    QString problem;
    QString notice;
};

// How Replace in Files writes a file: as a save does.
struct WriteChoices
{
    pagecodec::Entities entities = pagecodec::Entities::ToCharacters;
    // Where the old bytes of a file overwritten in place are kept meanwhile.
    SafetyCopies *copies = nullptr;
};

// Reads the file again and, when it is still the file and the bytes the
// search read, writes it back with the matches replaced through the save's
// own write, which keeps the file's owner, group, mode, access control
// lists, extended attributes and hard links.
FileReplaced replaceInFile(const FileResult &searched, const search::Pattern &pattern,
                           const QString &replaceText, const WriteChoices &choices = {});
// The same for spans of the text that readSearchedText() gave.
FileReplaced replaceSpansInFile(const FileResult &read, const QList<SpanReplacement> &spans,
                                const WriteChoices &choices = {});

} // namespace orvex::filesearch
