// Times the page check of a 1 MB page against libtidy reading the same page
// with its defaults, and the part of a check the editor waits for (taking
// the text and starting the worker) against taking the text alone.

#include "benchtools.h"
#include "editor/memo.h"
#include "pagecheck_sample.h"
#include "tools/pagecheck.h"
#include "tools/pagecheckpanel.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr qsizetype PageSize = 1024 * 1024;
constexpr int Runs = 9;

double medianMilliseconds(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    const double median =
        values.size() % 2 ? double(values[middle]) : (values[middle - 1] + values[middle]) / 2.0;
    return median / 1e6;
}

double timeMedian(const std::function<void()> &run)
{
    std::vector<qint64> nanoseconds;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        nanoseconds.push_back(timer.nsecsElapsed());
    }
    return medianMilliseconds(nanoseconds);
}

// libtidy with its defaults: parse, clean, diagnose, report into a buffer.
void plainTidy(const QByteArray &bytes)
{
    TidyDoc doc = tidyCreate();
    TidyBuffer errors;
    tidyBufInit(&errors);
    tidySetErrorBuffer(doc, &errors);
    tidySetCharEncoding(doc, "utf8");
    tidyParseString(doc, bytes.constData());
    tidyCleanAndRepair(doc);
    tidyRunDiagnostics(doc);
    tidyBufFree(&errors);
    tidyRelease(doc);
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir folders; // never the user's settings or recovery files
    benchtools::useFoldersOfItsOwn(folders);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString page = makeCheckSamplePage(PageSize);
    const QByteArray bytes = page.toUtf8();
    std::printf("page: %lld characters, %lld UTF-8 bytes\n", qlonglong(page.size()),
                qlonglong(bytes.size()));

    std::size_t findings = 0;
    const double check = timeMedian([&] { findings = orvex::tools::checkPage(page).size(); });
    const double tidy = timeMedian([&] { plainTidy(bytes); });
    std::printf("page check:        median %.1f ms (%zu findings)\n", check, findings);
    std::printf("libtidy defaults:  median %.1f ms\n", tidy);
    std::printf("ratio check/tidy:  %.2f\n", check / tidy);

    // What the editor waits for when a check starts.
    orvex::TMemo editor;
    editor.setText(page);
    orvex::tools::PageCheckPanel panel;
    QSignalSpy done(&panel, &orvex::tools::PageCheckPanel::checked);
    std::vector<qint64> starts;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        panel.check(editor);
        starts.push_back(timer.nsecsElapsed());
        if (!done.wait(30000))
            qFatal("the check did not finish");
    }
    const double start = medianMilliseconds(starts);
    const double text = timeMedian([&] { (void)editor.text(); });
    std::printf("starting a check:  median %.2f ms (editor waits; the check runs in a worker)\n",
                start);
    std::printf("taking the text:   median %.2f ms\n", text);
    std::printf("ratio start/text:  %.2f\n", start / text);
    return 0;
}
