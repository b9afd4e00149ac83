// Times mapping editor positions (each line break counting two) to Qt's
// document: the editor's block index against the plain binary search over
// block numbers, on a short and a long page, and prints the medians.

#include "benchtools.h"
#include "editor/memo.h"
#include "qtpositionreference.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>
#include <vector>

using orvex::TMemo;

namespace {

constexpr int Positions = 100000;
constexpr int Runs = 15;

// Lines of 0..79 characters of markup-like text.
QString makePage(int lines, QRandomGenerator &random)
{
    QString text;
    for (int i = 0; i < lines; ++i) {
        text += QString(random.bounded(80), QLatin1Char('a' + i % 26));
        text += QStringLiteral("\r\n");
    }
    return text;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

struct Figures
{
    double plainNs = 0;
    double indexNs = 0;
};

// Nanoseconds per mapping, median over the runs, the two ways alternating.
Figures measure(TMemo &memo, const std::vector<int> &positions)
{
    std::vector<double> plain;
    std::vector<double> index;
    QElapsedTimer timer;
    qint64 plainSum = 0;
    qint64 indexSum = 0;
    for (int run = 0; run < Runs; ++run) {
        timer.start();
        for (const int position : positions)
            plainSum += referenceToQtPosition(memo.document(), position);
        plain.push_back(double(timer.nsecsElapsed()) / positions.size());
        timer.start();
        for (const int position : positions)
            indexSum += memo.toQtPosition(position);
        index.push_back(double(timer.nsecsElapsed()) / positions.size());
    }
    if (plainSum != indexSum)
        qFatal("the two mappings disagree");
    return {median(plain), median(index)};
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir folders; // never the user's settings or recovery files
    benchtools::useFoldersOfItsOwn(folders);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QRandomGenerator random(42);
    QTextStream out(stdout);
    out << Positions << " random positions, median of " << Runs << " runs, ns per mapping\n";
    out << "lines    binary search   block index   ratio\n";
    for (const int lines : {1000, 16000}) {
        TMemo memo;
        memo.setText(makePage(lines, random));
        std::vector<int> positions(Positions);
        for (int &position : positions)
            position = random.bounded(memo.textLength() + 1);
        memo.toQtPosition(1); // the index is built once, outside the timing
        const Figures figures = measure(memo, positions);
        out << qSetFieldWidth(9) << Qt::left << lines << qSetFieldWidth(16)
            << QString::number(figures.plainNs, 'f', 1) << qSetFieldWidth(14)
            << QString::number(figures.indexNs, 'f', 1) << qSetFieldWidth(0)
            << QString::number(figures.plainNs / figures.indexNs, 'f', 2) << "x\n";
    }
    return 0;
}
