#pragma once

#include <QString>

namespace orvex {

class DocumentHost;
class TMemo;

// One open document: its editor, the name on its tab, its path and whether
// it is bound to a file of its own on disk.
class TDocInfo
{
public:
    // Makes the record and its editor and loads the file when a path is
    // given; throws PlatformError when the file cannot be loaded.
    TDocInfo(DocumentHost &host, const QString &path);
    ~TDocInfo();
    TDocInfo(const TDocInfo &) = delete;
    TDocInfo &operator=(const TDocInfo &) = delete;

    TMemo *Editor = nullptr;
    QString DisplayName;
    QString Path;
    bool Saved = false;

    void Activate();
    bool CloseDocument();
    // Writes the document, asking for a name when it has no file or when
    // saveAs is set. False when the user cancelled the dialog; a failed
    // write throws PlatformError.
    bool SaveDocument(bool saveAs);
    void WrapSelection(int tagNumber);
    int Search(const QString &findText, int start, bool keepFocus);
    void InsertText(int position, const QString &text);
    void CharsToEntities();
    void EntitiesToChars();

private:
    void createEditor();
    void load();

    DocumentHost &m_host;
};

// The file-name part of a path: the text after its last "/".
QString fileNamePart(const QString &path);

// Lowering and raising change only the letters A to Z.
QString lowerAscii(const QString &text);
QString upperAscii(const QString &text);

} // namespace orvex
