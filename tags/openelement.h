#pragma once

#include <QString>
#include <QStringView>

namespace orvex {

// The name of the innermost element still open at the end of the text, as
// its start tag spells it; empty when every element is closed. An end tag
// closes the nearest open element of its name and those opened inside it;
// an end tag with no open element of its name is passed over, as are
// elements that never have an end tag (BR, IMG ...), "<x/>", comments,
// declarations and the contents of SCRIPT and STYLE. The text may begin in
// the middle of a page (the part before a caret).
QString innermostOpenElement(QStringView text);

} // namespace orvex
