#pragma once

#include "spelling/spellchecker.h"
#include "spelling/wordlist.h"

#include <QByteArray>

#include <atomic>
#include <optional>

namespace orvex::spelling {

// The words of a dictionary as a word list holds them.
struct BuiltWordList
{
    WordList::Kind kind = WordList::Kind::Words;
    QByteArray encoding; // Hunspell's name of the dictionary's encoding
    PackedWords words;
};

// The forms of the dictionary's words: each stem, with each prefix or suffix
// its flags allow, and with a suffix on a suffix; each form also with a
// capital first letter. A prefix and a suffix together are left to
// Hunspell: in French they would make the list five times as long.
// Every form is asked of Hunspell and only those it accepts are kept, so
// the expansion may miss forms (they are then checked by Hunspell) but never
// lists a word Hunspell would mark. A dictionary that builds words by
// compounding, or that has more than `mostForms` forms, cannot be listed.
// Nothing when the dictionary cannot be loaded or `cancel` was set.
std::optional<BuiltWordList> buildWordList(const Dictionary &dictionary,
                                           const std::atomic<bool> &cancel,
                                           qsizetype mostForms = 8'000'000);

} // namespace orvex::spelling
