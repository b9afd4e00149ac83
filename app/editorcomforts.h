#pragma once

#include <QObject>
#include <QString>

class QTimer;

namespace orvex {

class Dialogs;
class TMemo;

// The editing aids beside the editor's own behaviour: HTML colouring, line
// numbers, the caret's line and column, Go to Line and the matching tag.
// Their settings are keys of the settings file ("Editor Extras").
class EditorComforts
{
public:
    struct Settings
    {
        bool colouring = true;
        bool lineNumbers = false;
        bool closeTags = false;        // "Close tags as I type"
        bool lowerCaseTags = false;    // "Insert tags in lower case"
        bool suggestAsYouType = false; // "Suggest as I type"
        friend bool operator==(const Settings &, const Settings &) = default;
    };

    const Settings &settings() const { return m_settings; }
    // The settings file's keys are bound to this.
    Settings &settings() { return m_settings; }
    void setSettings(const Settings &settings) { m_settings = settings; }

    // Gives an editor the aids as the settings say; safe to call again.
    void attach(TMemo &editor) const;

    // "Ln 12, Col 5", or empty without an editor.
    static QString caretText(const TMemo *editor);

    // Asks for a line number and puts the caret at that line's start, in
    // view. False when the prompt was cancelled or the answer is no number.
    static bool goToLine(Dialogs &dialogs, TMemo &editor);

    // Moves the caret to the start of the tag that matches the one under it.
    static bool jumpToMatchingTag(TMemo &editor);

private:
    Settings m_settings;
};

// Highlights the tag under an editor's caret and its matching tag, as extra
// selections (the text and its undo steps stay untouched). The work waits
// for the event loop, so a run of keys costs one search.
class TagMatchMarker : public QObject
{
    Q_OBJECT

public:
    explicit TagMatchMarker(TMemo &editor);
    static TagMatchMarker *of(TMemo &editor);

    // Marks at once (tests, and after a jump).
    void markNow();

private:
    TMemo &m_editor;
    QTimer *m_timer;
};

} // namespace orvex
