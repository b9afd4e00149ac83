#pragma once

#include <QString>

#include <vector>

namespace orvex::tools {

enum class FindingLevel { Warning, Error };

// One message of the page check, at a line and column counted from 1.
struct PageFinding
{
    int line = 0;
    int column = 0;
    FindingLevel level = FindingLevel::Warning;
    QString message;
};

// Checks a page's markup with libtidy and returns its errors and warnings
// in the order tidy reports them. The elements, attributes and entities the
// tool bar itself writes are taken as they are: tidy's complaint that it
// does not know or approve of one of them is left out. Safe to call from
// any thread; the text is only read.
std::vector<PageFinding> checkPage(const QString &text);

} // namespace orvex::tools
