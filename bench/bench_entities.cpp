// Times opening and saving a page with its entity conversion against a plain
// read and write of the same file, and prints the medians.

#include "benchtools.h"
#include "pages/cp1252.h"
#include "pages/encodings.h"
#include "pages/entities.h"
#include "pages/pagecodec.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

using namespace orvex;

namespace {

constexpr qsizetype PageBytes = 32000;
constexpr int AccentedCharacters = 3000;
constexpr int Runs = 200;

// A page whose saved form holds PageBytes bytes, with AccentedCharacters
// characters 192..255 spread over its lines.
QString makePage()
{
    QString text = QStringLiteral("<HTML>\r\n<BODY>\r\n");
    // Every pass adds two plain letters, one accented character and a separator. The separator is
    // a line break when i ends in 9, so 3000 passes make 300 lines of ten groups.
    for (int i = 0; i < AccentedCharacters; ++i) {
        text += QStringLiteral("ab");
        // Cycles through the 64 codes: i = 0 gives 192, i = 63 gives 255 and i = 64 starts again
        // at 192.
        text += QChar(192 + i % 64);
        text += (i % 10 == 9) ? QStringLiteral("\r\n") : QStringLiteral(" ");
    }
    text += QStringLiteral("</BODY>\r\n</HTML>\r\n");
    // Measured after the conversion, because an entity takes more bytes in the file than its one
    // character takes in the text.
    const qsizetype saved = cp1252::saveBytes(entities::charsToEntities(text).text).size();
    // The 9 is 4 for the comment's opening, 3 for its end and 2 for the line break. The padding
    // letters are plain ASCII, one byte each when saved.
    const qsizetype padding = PageBytes - saved - 9; // "<!--" "-->" CR LF
    Q_ASSERT(padding >= 0);
    text += QStringLiteral("<!--") + QString(padding, QLatin1Char('x')) + QStringLiteral("-->\r\n");
    return text;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", qPrintable(path));
    }
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncating lets every run rewrite the same path from empty. A short write counts as a
    // failure too, since a partial file would make the timing meaningless.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

struct Measure
{
    const char *name;
    std::function<void()> run;
    std::vector<qint64> nanoseconds;
};

// Takes a copy, so sorting leaves the recorded run order alone. With an even count it averages the
// two middle values: for 200 runs, those at indexes 99 and 100.
double medianMicroseconds(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    const double median =
        values.size() % 2 ? double(values[middle]) : (values[middle - 1] + values[middle]) / 2.0;
    return median / 1000.0;
}

} // namespace

int main()
{
    QTemporaryDir folders; // never the user's settings or recovery files
    benchtools::useFoldersOfItsOwn(folders);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        qFatal("no temporary folder");
    }
    const QString pagePath = dir.filePath(QStringLiteral("page.htm"));
    const QString outPath = dir.filePath(QStringLiteral("out.htm"));
    const QString page = makePage();
    const QByteArray pageBytes = cp1252::saveBytes(entities::charsToEntities(page).text);
    writeFile(pagePath, pageBytes);

    // The conversions must give back what they were given.
    if (pagecodec::readPage(readFile(pagePath)).decoded.text != page) {
        qFatal("opening does not give the page back");
    }

    // The order matters: the ratios at the end pick the medians by index, 0 to 3. The plain write
    // gets bytes converted beforehand, so only the save pays for the conversion inside its timed
    // step.
    std::vector<Measure> measures = {
        {"plain read", [&] { readFile(pagePath); }, {}},
        {"open with conversion", [&] { pagecodec::readPage(readFile(pagePath)); }, {}},
        {"plain write", [&] { writeFile(outPath, pageBytes); }, {}},
        {"save with conversion",
         [&] { writeFile(outPath, pagecodec::encodePage(page, encodings::Windows1252, false)); },
         {}},
    };
    QElapsedTimer timer;
    // The four steps take turns within each run, so a slow spell of the machine falls on all of
    // them rather than on one.
    for (int run = 0; run < Runs; ++run) {
        for (Measure &measure : measures) {
            timer.start();
            measure.run();
            // The clock is read before the vector grows, so storing the result is not part of the
            // time.
            measure.nanoseconds.push_back(timer.nsecsElapsed());
        }
    }

    QTextStream out(stdout);
    out << "page: " << pageBytes.size() << " bytes, " << AccentedCharacters
        << " accented characters, median of " << Runs << " runs\n";
    std::vector<double> medians;
    for (const Measure &measure : measures) {
        medians.push_back(medianMicroseconds(measure.nanoseconds));
        // The field width stays in force until changed, so it goes back to 0 before the number and
        // its unit.
        out << qSetFieldWidth(22) << Qt::left << measure.name << qSetFieldWidth(0)
            << QString::number(medians.back(), 'f', 1) << " us\n";
    }
    // A ratio of 1.00 would mean the conversion adds nothing; 50 us against 40 us prints 1.25x.
    out << "open / plain read:   " << QString::number(medians[1] / medians[0], 'f', 2) << "x\n";
    out << "save / plain write:  " << QString::number(medians[3] / medians[2], 'f', 2) << "x\n";
    // Divides the summed times instead of averaging the two ratios, so the slower operation weighs
    // more.
    out << "open + save / plain read + write: "
        << QString::number((medians[1] + medians[3]) / (medians[0] + medians[2]), 'f', 2) << "x\n";
    return 0;
}
