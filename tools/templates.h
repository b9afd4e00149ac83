#pragma once

#include <QObject>
#include <QStringList>

namespace orvex {

class Dialogs;
class DocumentList;
class TTemplatesDlg;

namespace tools {

inline constexpr const char *NoTemplateFile = "(none)";

// The display name of the n-th new document of the run.
QString newDocumentName(int count);

// The templates new documents are made from: a description and a file each
// (NoTemplateFile for a blank document), and the one last chosen. New
// documents go into the document list it is given. A change of the list is
// signalled, so that it is kept at once.
class Templates : public QObject
{
    Q_OBJECT

public:
    Templates(DocumentList &documents, Dialogs &dialogs);

    QStringList TemplateNames;
    QStringList TemplateFiles;
    int TemplateIndex = 0;

    Dialogs &dialogs() const { return m_dialogs; }

    // New File: the chooser, then a document from the chosen template.
    void newFile(TTemplatesDlg &chooser);
    // Makes a document from template TemplateIndex; its number is used up
    // even when its file cannot be loaded (throws PlatformError then).
    void CreateTemplateDoc();
    void clear();

    // The chooser's Add and Remove.
    void addTemplate(const QString &description, const QString &file);
    void removeTemplate(int index);
    // Takes both lists as a whole (merged with another program's).
    void setTemplates(const QStringList &names, const QStringList &files);

Q_SIGNALS:
    void changed();

private:
    DocumentList &m_documents;
    Dialogs &m_dialogs;
};

} // namespace tools
} // namespace orvex
