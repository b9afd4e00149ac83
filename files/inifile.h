#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace orvex {

// A settings file in INI form, kept line by line in file order.
//
// Section and key names are matched without regard to ASCII case; a new key
// is written with the spelling given, an existing one keeps the file's. Blanks
// around names and values are trimmed. Of duplicate keys the first one is read
// and written. Lines that are neither a section header nor an entry (comments,
// garbage, blank lines) are kept as they are. A section that occurs twice is
// read as one: its keys in file order, the first occurrence of a key winning.
class IniFile
{
public:
    // The largest file load() reads.
    static constexpr qint64 LargestFile = 16 * 1024 * 1024;

    // A missing file gives an empty settings file and true; a file that
    // exists but cannot be read (also one that is no regular file, or is
    // larger than LargestFile) gives false, and why in problem.
    bool load(const QString &path, QString *problem = nullptr);
    // Reads UTF-8 when the bytes are valid UTF-8, Windows-1252 otherwise.
    void parse(QByteArrayView bytes);
    void clear();

    QString readString(QStringView section, QStringView key,
                       const QString &defaultValue = {}) const;
    // "0x"/"0X" or "$" followed by hex digits, or a decimal number with an
    // optional sign; anything else, or a number out of range, gives the default.
    int readInteger(QStringView section, QStringView key, int defaultValue) const;
    bool readBool(QStringView section, QStringView key, bool defaultValue) const;

    void writeString(QStringView section, QStringView key, QStringView value);
    void writeInteger(QStringView section, QStringView key, int value);
    void writeBool(QStringView section, QStringView key, bool value);

    void eraseSection(QStringView section);
    bool hasSection(QStringView section) const;
    // Every section with a header, once, spelt as where it first occurs.
    QStringList sectionNames() const;
    QStringList sectionKeys(QStringView section) const;

    // UTF-8 with LF line ends.
    QByteArray serialize() const;
    // Replaces the file only when the whole new file was written; creates the
    // folder when missing.
    bool save(const QString &path, QString *error = nullptr) const;

    static bool parseInteger(QStringView text, int *value);

private:
    struct Line
    {
        enum class Kind { Entry, Verbatim };
        Kind kind;
        QString key;  // Entry: the key as spelt in the file
        QString text; // Entry: the value; Verbatim: the whole line
    };
    struct Section
    {
        QString name; // empty for the lines before the first header
        bool hasHeader = false;
        std::vector<Line> lines;
        QHash<QString, qsizetype> firstEntry; // folded key -> index into lines
    };

    const QString *findValue(QStringView section, QStringView key) const;
    QList<qsizetype> sectionsNamed(QStringView section) const;
    Section &sectionForWriting(QStringView section);
    void addLine(Section &section, QStringView raw);
    void reindexSections();

    std::vector<Section> m_sections;
    QHash<QString, QList<qsizetype>> m_sectionIndex; // folded name -> indices
};

} // namespace orvex
