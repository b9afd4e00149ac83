#pragma once

#include <QString>

namespace orvex::spelling {

// What the "Spelling" page of the options sets.
struct SpellingOptions
{
    bool checkAsYouType = true;
    QString language; // the options' choice; empty: the user's locale
    friend bool operator==(const SpellingOptions &, const SpellingOptions &) = default;
};

} // namespace orvex::spelling
