#pragma once

#include <QFont>
#include <QPainter>

#include <functional>
#include <memory>

class QPrinter;

namespace orvex {

class TMemo;

// The text channel of a printer: lines go down the page one after another,
// a new page starts when the next line would not fit, and a line wider than
// the page goes on on the following printed line. Failures throw
// PlatformError.
class PrintChannel
{
public:
    explicit PrintChannel(QPrinter &printer);
    ~PrintChannel();
    PrintChannel(const PrintChannel &) = delete;
    PrintChannel &operator=(const PrintChannel &) = delete;

    void open();
    void writeLine(const QString &line);
    void close();
    bool isOpen() const { return m_painter.isActive(); }

private:
    void printRow(const QString &row);
    int fittingLength(const QString &text) const;

    QPrinter &m_printer;
    QPainter m_painter;
    QFont m_font;
    int m_y = 0;
};

// Prints the editor's display lines, in order, on the printer.
void printEditor(TMemo &editor, QPrinter &printer);

// Where Print sends its job: the default printer, unless a test supplies
// another. A provider returns nullptr when there is no printer.
using PrinterProvider = std::function<std::unique_ptr<QPrinter>()>;
void setPrinterProvider(PrinterProvider provider);

// "Print": the current document's editor (none: nothing happens) on the
// default printer, with no dialog.
void printCurrentDocument(TMemo *editor);

} // namespace orvex
