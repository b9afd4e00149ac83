/*
 * Prints an editor's display lines as rows of fixed-width text, one print job per call.
 * printCurrentDocument() gets a printer from the replaceable provider, and printEditor() sends the
 * lines through a PrintChannel. The channel must be opened before anything is written, since that
 * starts the painter and sets the font that rows are measured with. Each line has its tabs
 * expanded, is split to the page width and is drawn at a running height that starts a new page
 * when needed.
 */
#include "tools/printing.h"

#include "editor/memo.h"
#include "files/errors.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPrinter>
#include <QPrinterInfo>

namespace orvex {

namespace {

constexpr int TabWidth = 8;
constexpr int PrintPointSize = 10;

QString expandTabs(const QString &line)
{
    if (!line.contains(QLatin1Char('\t')))
        return line;
    QString result;
    for (const QChar c : line) {
        // Fills up to the next multiple of TabWidth: after "ab" a tab adds 6 spaces, and after 8
        // characters it adds a full 8.
        if (c == QLatin1Char('\t'))
            result += QString(TabWidth - result.size() % TabWidth, QLatin1Char(' '));
        else
            result += c;
    }
    return result;
}

// The default printer, looked up only when something is printed: asking the
// print system for its printers can take seconds.
std::unique_ptr<QPrinter> defaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

PrinterProvider &printerProvider()
{
    static PrinterProvider provider = defaultPrinter;
    return provider;
}

} // namespace

PrintChannel::PrintChannel(QPrinter &printer) : m_printer(printer) {}

PrintChannel::~PrintChannel()
{
    // Ends a job that was not closed. The result is dropped here; close() is what reports a
    // failure.
    if (m_painter.isActive())
        m_painter.end();
}

void PrintChannel::open()
{
    // The name has to be set before begin() starts the job. A name the caller gave is kept.
    if (m_printer.docName().isEmpty())
        m_printer.setDocName(QStringLiteral("Orvex"));
    if (!m_painter.begin(&m_printer))
        throw PlatformError(QStringLiteral("Printer error: the print job could not be started"));
    m_font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_font.setPointSize(PrintPointSize);
    m_painter.setFont(m_font);
    m_y = 0;
}

int PrintChannel::fittingLength(const QString &text) const
{
    // Measured for the printer, whose resolution differs from the screen's.
    const QFontMetrics metrics(m_painter.font(), &m_printer);
    const int width = m_printer.width();
    if (metrics.horizontalAdvance(text) <= width)
        return int(text.size());
    // The longest start of the text that fits; at least one character, so
    // that every row makes progress.
    int low = 1;
    int high = int(text.size());
    while (low < high) {
        // Rounding up makes the search end: with low 4 and high 5, rounding down would try 4 again
        // and again.
        const int mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    // Keeps both halves of a surrogate pair on the same row, unless that would leave the row
    // empty.
    if (low > 1 && text.at(low - 1).isHighSurrogate())
        --low;
    return low;
}

void PrintChannel::printRow(const QString &row)
{
    const QFontMetrics metrics(m_painter.font(), &m_printer);
    // At the top of a page a row is drawn even if it is taller than the page. With a page height
    // of 1000 and a row height of 40, a row at 970 moves to the next page.
    if (m_y > 0 && m_y + metrics.height() > m_printer.height()) {
        if (!m_printer.newPage())
            throw PlatformError(QStringLiteral("Printer error: a new page could not be started"));
        m_y = 0;
    }
    // drawText() takes the baseline, hence the ascent. An empty row draws nothing but still takes
    // up its height.
    if (!row.isEmpty())
        m_painter.drawText(0, m_y + metrics.ascent(), row);
    m_y += metrics.lineSpacing();
}

void PrintChannel::writeLine(const QString &line)
{
    QString rest = expandTabs(line);
    // The body runs at least once, so an empty line prints as a blank row.
    do {
        const int length = fittingLength(rest);
        printRow(rest.left(length));
        rest.remove(0, length);
    } while (!rest.isEmpty());
}

void PrintChannel::close()
{
    if (m_painter.isActive() && !m_painter.end())
        throw PlatformError(QStringLiteral("Printer error: the print job could not be finished"));
}

void printEditor(TMemo &editor, QPrinter &printer)
{
    // Lines are taken whole: nothing of a long line is cut away.
    const QStringList lines = editor.displayLines();
    PrintChannel channel(printer);
    channel.open();
    try {
        for (const QString &line : lines)
            channel.writeLine(line);
    } catch (...) {
        channel.close();
        throw;
    }
    channel.close();
}

void setPrinterProvider(PrinterProvider provider)
{
    // An empty provider brings back the default printer lookup.
    printerProvider() = provider ? std::move(provider) : PrinterProvider(defaultPrinter);
}

void printCurrentDocument(TMemo *editor)
{
    // Without an editor the possibly slow printer lookup is not made.
    if (!editor)
        return;
    const std::unique_ptr<QPrinter> printer = printerProvider()();
    if (!printer)
        throw PlatformError(
            QStringLiteral("There is no printer to print on. Set up a default printer and try "
                           "again; nothing was printed."));
    printEditor(*editor, *printer);
}

} // namespace orvex
