/*
 * Turns a Hunspell dictionary into a plain list of the words it accepts. The affix file becomes
 * tables of prefix and suffix rules keyed by flag; each dictionary line is split into a stem and
 * its flags, and Expander applies the rules of those flags to the stem. The forms gather in a set
 * and go to Hunspell in batches, and what it accepts is packed in the dictionary's encoding. Text
 * is handled as QString until that last step, so both files are decoded first.
 */
#include "spelling/wordlistbuilder.h"

#include <hunspell/hunspell.hxx>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

namespace orvex::spelling {

namespace {

// How a run of flags is cut into single ones; the FLAG line of the affix file chooses it, and
// Character holds when there is none.
enum class FlagKind { Character, Long, Number, Utf8 };

// One position of an affix condition: a letter, a bracketed set or any.
struct ConditionPart
{
    QString letters;
    bool negated = false;
    bool any = false;
    // For the set [^ab] the letters are "ab" and negated is true: 'c' is not contained, false !=
    // true, so it matches; 'a' is contained, true != true, so it does not.
    bool matches(QChar c) const { return any || letters.contains(c) != negated; }
};

// One rule line. "SFX D y ied [^aeiou]y" has strip "y", affix "ied" and a condition of two parts,
// and makes "carried" of "carry".
struct AffixRule
{
    QString strip;
    QString affix;
    QStringList continuation; // the flags the affixed form carries on
    std::vector<ConditionPart> condition;
    bool cross = false;
};

struct AffixFile
{
    FlagKind flags = FlagKind::Character;
    QList<QStringList> aliases; // AF lines, numbered from 1
    QHash<QString, std::vector<AffixRule>> prefixes;
    QHash<QString, std::vector<AffixRule>> suffixes;
    bool compounds = false;
};

// "ABCD" gives A, B, C and D as Character but AB and CD as Long; "12,7" gives 12 and 7 as Number.
// Utf8 goes by code point, so a flag that takes two UTF-16 units stays in one piece.
QStringList splitFlags(const QString &text, FlagKind kind)
{
    QStringList flags;
    switch (kind) {
    case FlagKind::Long:
        // A single character left at the end has no partner and is dropped: "ABC" gives AB.
        for (qsizetype i = 0; i + 1 < text.size(); i += 2)
            flags << text.mid(i, 2);
        break;
    case FlagKind::Number:
        for (const QString &number : text.split(u',', Qt::SkipEmptyParts))
            flags << number.trimmed();
        break;
    case FlagKind::Utf8:
        for (const char32_t c : text.toUcs4())
            flags << QString::fromUcs4(&c, 1);
        break;
    case FlagKind::Character:
        for (const QChar c : text)
            flags << QString(c);
        break;
    }
    return flags;
}

// Once AF lines were read, a number is a place in their table, counted from 1: "3" means the flags
// of the third. A number outside the table gives no flags. While the table is empty, the text is
// split as flags, so the AF lines have to come before the rules that use them.
QStringList flagsOf(const AffixFile &aff, const QString &text)
{
    bool isAlias = false;
    const int alias = text.toInt(&isAlias);
    if (!aff.aliases.isEmpty() && isAlias)
        return aff.aliases.value(alias - 1);
    return splitFlags(text, aff.flags);
}

// Each part stands for one character of the word: "[^aeiou]y" gives two parts. A lone "." gives
// none, and a rule without parts fits by its strip text alone. So does one whose bracket is not
// closed.
std::vector<ConditionPart> parseCondition(const QString &text)
{
    std::vector<ConditionPart> parts;
    if (text == u".")
        return parts;
    for (qsizetype i = 0; i < text.size(); ++i) {
        ConditionPart part;
        if (text[i] == u'[') {
            const qsizetype close = text.indexOf(u']', i);
            if (close < 0)
                return {};
            part.letters = text.mid(i + 1, close - i - 1);
            if (part.letters.startsWith(u'^')) {
                part.negated = true;
                part.letters.remove(0, 1);
            }
            // Leaves i on the bracket, and the loop's own step moves past it.
            i = close;
        } else if (text[i] == u'.') {
            part.any = true;
        } else {
            part.letters = text[i];
        }
        parts.push_back(part);
    }
    return parts;
}

// The condition is laid against the end of the word. A word that is nothing but the strip text is
// refused, as no stem would be left: "y" cannot lose its "y". The length is tested first because
// the loop indexes n characters back from the end.
bool suffixFits(const AffixRule &rule, const QString &word)
{
    const qsizetype n = qsizetype(rule.condition.size());
    if (word.size() < n || !word.endsWith(rule.strip) || word.size() <= rule.strip.size())
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        // For "carry" and two parts, i = 0 reads position 5 - 2 + 0 = 3, the second r, and i = 1
        // reads the y.
        if (!rule.condition[size_t(i)].matches(word[word.size() - n + i]))
            return false;
    }
    return true;
}

// The mirror of suffixFits(): condition and strip text are held against the start of the word.
bool prefixFits(const AffixRule &rule, const QString &word)
{
    const qsizetype n = qsizetype(rule.condition.size());
    if (word.size() < n || !word.startsWith(rule.strip) || word.size() <= rule.strip.size())
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        if (!rule.condition[size_t(i)].matches(word[i]))
            return false;
    }
    return true;
}

// Affix files write "0" where there is nothing to strip or to add.
QString noZero(const QString &text)
{
    return text == u"0" ? QString() : text;
}

AffixFile parseAffixFile(const QString &text)
{
    AffixFile aff;
    // The flag kind comes first, as the AF lines and rules are read with it.
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QList<QStringView> f = line.trimmed().split(u' ', Qt::SkipEmptyParts);
        if (f.size() >= 2 && f[0] == u"FLAG") {
            if (f[1] == u"long")
                aff.flags = FlagKind::Long;
            else if (f[1] == u"num")
                aff.flags = FlagKind::Number;
            else if (f[1].compare(u"UTF-8", Qt::CaseInsensitive) == 0)
                aff.flags = FlagKind::Utf8;
        }
    }
    // Keyed by kind and flag together, as PFX A and SFX A are different affixes.
    QHash<QString, bool> cross;
    bool aliasCountSeen = false;
    for (const QString &rawLine : text.split(u'\n')) {
        const QStringList f = rawLine.simplified().split(u' ', Qt::SkipEmptyParts); // tabs too
        if (f.isEmpty())
            continue;
        const QString &key = f[0];
        if (key == u"COMPOUNDFLAG" || key == u"COMPOUNDBEGIN")
            aff.compounds = true;
        if (key == u"AF" && f.size() >= 2) {
            // The first AF line gives the count of those that follow.
            if (std::exchange(aliasCountSeen, true))
                aff.aliases << splitFlags(f[1], aff.flags);
        }
        if ((key != u"PFX" && key != u"SFX") || f.size() < 4)
            continue;
        // The first line of an affix has four fields, as in "SFX D Y 4", and opens it; the rules
        // that follow have at least five.
        if (f.size() == 4 && !cross.contains(key + f[1])) {
            cross.insert(key + f[1], f[2] == u"Y");
            continue;
        }
        if (f.size() < 5)
            continue;
        AffixRule rule;
        rule.cross = cross.value(key + f[1]);
        rule.strip = noZero(f[2]);
        // The affix may carry flags of its own: "ied/S" adds "ied" and lets the rules of S go on
        // from there.
        const qsizetype slash = f[3].indexOf(u'/');
        rule.affix = noZero(slash < 0 ? f[3] : f[3].left(slash));
        if (slash >= 0)
            rule.continuation = flagsOf(aff, f[3].mid(slash + 1));
        rule.condition = parseCondition(f[4]);
        (key == u"PFX" ? aff.prefixes : aff.suffixes)[f[1]].push_back(std::move(rule));
    }
    return aff;
}

// The stem and its flags of one line of a .dic file.
std::pair<QString, QString> stemAndFlags(QStringView line)
{
    // The entry ends at the first tab or space; what follows is not part of the word.
    qsizetype end = 0;
    while (end < line.size() && line[end] != u'\t' && line[end] != u' ')
        ++end;
    const QStringView entry = line.first(end);
    qsizetype slash = -1;
    for (qsizetype i = 0; i < entry.size(); ++i) {
        if (entry[i] == u'\\') {
            // An escaped character is stepped over, so its slash does not split: "km\/h/S" gives
            // the stem "km/h" and the flags "S". A slash in first place belongs to the word too.
            ++i;
        } else if (entry[i] == u'/' && i > 0) {
            slash = i;
            break;
        }
    }
    if (slash < 0)
        return {entry.toString().remove(u'\\'), {}};
    return {entry.first(slash).toString().remove(u'\\'), entry.sliced(slash + 1).toString()};
}

const std::vector<AffixRule> &rulesOf(const QHash<QString, std::vector<AffixRule>> &rules,
                                      const QString &flag)
{
    // Static, so that the reference returned for an unknown flag outlives the call.
    static const std::vector<AffixRule> none;
    const auto found = rules.constFind(flag);
    return found == rules.cend() ? none : found.value();
}

// Reads a dictionary file whole: a regular file of a dictionary's size.
std::optional<QByteArray> readDictionaryFile(const QString &path)
{
    constexpr qint64 LargestFile = 256 * 1024 * 1024;
    const QFileInfo info(QFileInfo(path).canonicalFilePath());
    QFile file(info.filePath());
    if (!info.isFile() || info.size() > LargestFile || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The read has the limit again, in case the file grew after its size was taken.
    return file.read(LargestFile);
}

// Keeps a reference to the rules, so the AffixFile must outlive it.
class Expander
{
public:
    explicit Expander(const AffixFile &aff) : m_aff(aff) {}

    // Hands every form to emit as it is made, the bare stem first. The same form may come more
    // than once through different flags; the caller has to sort that out.
    template <typename Emit>
    void forms(const QString &stem, const QStringList &flags, Emit emit) const
    {
        emit(stem);
        for (const QString &flag : flags) {
            for (const AffixRule &sfx : rulesOf(m_aff.suffixes, flag)) {
                if (!suffixFits(sfx, stem))
                    continue;
                const QString suffixed = stem.chopped(sfx.strip.size()) + sfx.affix;
                emit(suffixed);
                // The flags carried by the suffix are looked up among the suffixes, and the second
                // one's own flags are not followed, so the depth ends at two.
                for (const QString &next : sfx.continuation) {
                    for (const AffixRule &second : rulesOf(m_aff.suffixes, next)) {
                        if (suffixFits(second, suffixed))
                            emit(suffixed.chopped(second.strip.size()) + second.affix);
                    }
                }
            }
        }
        prefixed(stem, flags, emit);
    }

private:
    template <typename Emit>
    void prefixed(const QString &word, const QStringList &flags, Emit emit) const
    {
        for (const QString &flag : flags) {
            for (const AffixRule &pfx : rulesOf(m_aff.prefixes, flag)) {
                if (prefixFits(pfx, word))
                    emit(pfx.affix + word.sliced(pfx.strip.size()));
            }
        }
    }

    const AffixFile &m_aff;
};

// Returns the word unchanged when its first letter has no other single capital, and the callers
// compare to avoid asking twice. The work is by code point, since a first letter may take two
// UTF-16 units.
QString capitalised(const QString &word)
{
    const QList<uint> letters = word.toUcs4();
    if (letters.isEmpty())
        return word;
    const char32_t first = QChar::toUpper(letters.front());
    if (first == letters.front())
        return word;
    return QString::fromUcs4(&first, 1) +
           word.sliced(QChar::requiresSurrogates(letters.front()) ? 2 : 1);
}

} // namespace

std::optional<BuiltWordList> buildWordList(const Dictionary &dictionary,
                                           const std::atomic<bool> &cancel, qsizetype mostForms)
{
    const HunspellHandle hunspell = openHunspell(dictionary);
    if (!hunspell)
        return std::nullopt;
    BuiltWordList built;
    built.encoding = QByteArray::fromStdString(hunspell->get_dict_encoding());
    const QByteArray codec = qtEncodingName(QString::fromLatin1(built.encoding));
    // Stateless, so that one word's conversion leaves nothing behind for the next.
    QStringDecoder decoder(codec.constData(), QStringConverter::Flag::Stateless);
    QStringEncoder encoder(codec.constData(), QStringConverter::Flag::Stateless);
    const std::optional<QByteArray> affBytes = readDictionaryFile(dictionary.affPath);
    const std::optional<QByteArray> dicBytes = readDictionaryFile(dictionary.dicPath);
    if (!decoder.isValid() || !encoder.isValid() || !affBytes || !dicBytes)
        return std::nullopt;
    const AffixFile aff = parseAffixFile(decoder.decode(*affBytes));
    if (aff.compounds) {
        built.kind = WordList::Kind::Unlistable;
        return built;
    }
    const QString dic = decoder.decode(*dicBytes);
    const Expander expander(aff);
    // Counts the forms put to check(), capitals included. The set is emptied after a batch, so a
    // form met again in a later one counts again.
    qsizetype candidates = 0;
    QSet<QString> seen;
    const auto check = [&](const QString &form) {
        ++candidates;
        const QByteArray bytes = encoder.encode(form);
        // The encoder puts a substitute for a letter the encoding lacks, and the bytes would then
        // be another word. Decoding them back and comparing finds this.
        if (bytes.isEmpty() || bytes.size() > WordList::LongestWord ||
            decoder.decode(bytes) != form)
            return;
        if (hunspell->spell(bytes.toStdString()))
            built.words.add(bytes);
    };
    bool first = true;
    for (const QStringView line : QStringView(dic).split(u'\n')) {
        if (std::exchange(first, false) || line.trimmed().isEmpty())
            continue; // the word count
        // Tested once a line; the words found so far are given up with the rest.
        if (cancel.load(std::memory_order_relaxed))
            return std::nullopt;
        const auto [stem, flagText] = stemAndFlags(line.trimmed());
        expander.forms(stem, flagsOf(aff, flagText),
                       [&](const QString &form) { seen.insert(form); });
        // Batches keep the set small while still dropping the repeats that one stem and its
        // neighbours give.
        if (seen.size() > 4096 || candidates > mostForms) {
            for (const QString &form : std::as_const(seen)) {
                check(form);
                const QString upper = capitalised(form);
                if (upper != form)
                    check(upper);
            }
            seen.clear();
        }
        // The limit is tested between batches, so the count may pass it by part of a batch before
        // the words are thrown away.
        if (candidates > mostForms) {
            built.kind = WordList::Kind::Unlistable;
            built.words.clear();
            return built;
        }
    }
    // The forms left since the last batch, which may themselves pass the limit; hence the second
    // test below.
    for (const QString &form : std::as_const(seen)) {
        check(form);
        const QString upper = capitalised(form);
        if (upper != form)
            check(upper);
    }
    if (candidates > mostForms) {
        built.kind = WordList::Kind::Unlistable;
        built.words.clear();
    }
    return built;
}

} // namespace orvex::spelling
