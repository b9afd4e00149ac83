// The tree of block lengths behind the editor's position mapping, and the
// mapping itself under long runs of random edits.
#include "editor/blockindex.h"
#include "editor/memo.h"
#include "qtpositionreference.h"

#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTest>

#include <vector>

using orvex::BlockIndex;
using orvex::LengthTree;
using orvex::TMemo;

namespace {

// Short lines with an empty one now and then, breaks in any of Qt's forms.
QString randomText(QRandomGenerator &random, int maxLength)
{
    static const QString pieces[] = {QStringLiteral("a"),    QStringLiteral("<b>"),
                                     QStringLiteral(" "),    QStringLiteral("\n"),
                                     QStringLiteral("\r\n"), QStringLiteral("xyz")};
    QString text;
    const int count = random.bounded(maxLength + 1);
    for (int i = 0; i < count; ++i)
        text += pieces[random.bounded(int(std::size(pieces)))];
    return text;
}

enum class Edit { SetText, Clear, Undo, Redo, UndoStep, Replace };

// Whole-text changes now and then, so the text grows to some hundred lines.
Edit editKind(QRandomGenerator &random)
{
    const int roll = random.bounded(100);
    if (roll < 2)
        return Edit::SetText;
    if (roll < 3)
        return Edit::Clear;
    if (roll < 13)
        return Edit::Undo;
    if (roll < 20)
        return Edit::Redo;
    if (roll < 35)
        return Edit::UndoStep;
    return Edit::Replace;
}

std::vector<int> blockLengths(const QTextDocument *doc)
{
    std::vector<int> lengths;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        lengths.push_back(BlockIndex::contractLength(block));
    return lengths;
}

} // namespace

class TestBlockIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void treeMatchesPlainList();
    void indexFollowsEdits();
    void followedUndoStepsNeedNoRebuild();
    void mappingMatchesReference();
};

void TestBlockIndex::treeMatchesPlainList()
{
    QRandomGenerator random(7);
    LengthTree tree;
    std::vector<int> model;
    for (int step = 0; step < 3000; ++step) {
        const int first = random.bounded(int(model.size()) + 1);
        const int count = random.bounded(int(model.size()) - first + 1);
        std::vector<int> lengths(random.bounded(step % 50 == 0 ? 40 : 4));
        for (int &length : lengths)
            length = random.bounded(6);
        if (step % 500 == 0) {
            model = lengths;
            tree.assign(lengths);
        } else {
            model.erase(model.begin() + first, model.begin() + first + count);
            model.insert(model.begin() + first, lengths.begin(), lengths.end());
            tree.replace(first, count, lengths);
        }
        QCOMPARE(tree.lengths(), model);
        QCOMPARE(tree.size(), int(model.size()));

        int start = 0;
        for (int i = 0; i < int(model.size()); ++i) {
            for (int offset = start; offset < start + model[i]; ++offset) {
                const LengthTree::Hit hit = tree.find(offset);
                QCOMPARE(hit.index, i);
                QCOMPARE(hit.start, start);
            }
            start += model[i];
        }
        QCOMPARE(tree.total(), start);
        QCOMPARE(tree.find(start).index, -1);
        QCOMPARE(tree.find(-1).index, -1);
    }
}

// Without a lookup the index never rebuilds itself, so matching the document
// after every edit shows the upkeep from the change reports alone.
void TestBlockIndex::indexFollowsEdits()
{
    QRandomGenerator random(11);
    QPlainTextEdit editor;
    QTextDocument *doc = editor.document();
    BlockIndex index;
    index.attach(doc);
    for (int step = 0; step < 3000; ++step) {
        QTextCursor cursor(doc);
        const int end = doc->characterCount() - 1;
        switch (editKind(random)) {
        case Edit::SetText:
            editor.setPlainText(randomText(random, 300));
            break;
        case Edit::Clear:
            editor.clear();
            break;
        case Edit::Undo:
            doc->undo();
            break;
        case Edit::Redo:
            doc->redo();
            break;
        case Edit::UndoStep: {
            // Several edits in one undo step are reported as one change.
            cursor.beginEditBlock();
            for (int i = 0; i < 3; ++i) {
                cursor.setPosition(random.bounded(doc->characterCount()));
                cursor.insertText(randomText(random, 4));
            }
            cursor.endEditBlock();
            break;
        }
        case Edit::Replace:
            cursor.setPosition(random.bounded(end + 1));
            cursor.setPosition(qMin(end, cursor.position() + random.bounded(40)),
                               QTextCursor::KeepAnchor);
            cursor.insertText(end > 1500 ? QString() : randomText(random, 12));
            break;
        }
        QCOMPARE(index.lengths(), blockLengths(doc));
    }
}

// The editor tells the index each edit it makes inside an unfinished undo
// step (Qt reports them only when the step ends, joined). Such an index holds
// the document's lengths between the edits and after the step, and its
// lookups never fall back to reading the document whole.
void TestBlockIndex::followedUndoStepsNeedNoRebuild()
{
    QRandomGenerator random(31);
    QPlainTextEdit editor;
    QTextDocument *doc = editor.document();
    editor.setPlainText(TMemo::normalizedBreaks(randomText(random, 400)));
    BlockIndex index;
    index.attach(doc);
    const int rebuilds = index.rebuilds();
    for (int step = 0; step < 600; ++step) {
        QTextCursor undoStep(doc);
        undoStep.beginEditBlock();
        for (int i = random.bounded(1, 5); i > 0; --i) {
            const int end = doc->characterCount() - 1;
            QTextCursor cursor(doc);
            cursor.setPosition(random.bounded(end + 1));
            cursor.setPosition(qMin(end, cursor.position() + random.bounded(30)),
                               QTextCursor::KeepAnchor);
            const int position = cursor.selectionStart();
            const QString text =
                TMemo::normalizedBreaks(randomText(random, doc->characterCount() > 3000 ? 2 : 8));
            const quint64 reported = index.reportedChanges();
            cursor.insertText(text);
            QCOMPARE(index.reportedChanges(), reported);
            index.follow(doc, position, int(text.size()));
            QCOMPARE(index.lengths(), blockLengths(doc));
            const int contractLength = doc->characterCount() - 1 + doc->blockCount() - 1;
            if (contractLength > 0)
                index.blockAt(doc, random.bounded(contractLength));
        }
        undoStep.endEditBlock();
        QCOMPARE(index.lengths(), blockLengths(doc));
        if (random.bounded(4) == 0) {
            doc->undo();
            QCOMPARE(index.lengths(), blockLengths(doc));
        }
    }
    QCOMPARE(index.rebuilds(), rebuilds);
}

void TestBlockIndex::mappingMatchesReference()
{
    QRandomGenerator random(23);
    TMemo memo;
    const QTextDocument *doc = memo.document();
    const auto checkAllPositions = [&] {
        for (int position = -2; position <= memo.textLength() + 2; ++position) {
            if (memo.toQtPosition(position) != referenceToQtPosition(doc, position))
                return false;
        }
        return true;
    };
    for (int step = 0; step < 3000; ++step) {
        const int length = memo.textLength();
        switch (editKind(random)) {
        case Edit::SetText:
            memo.setText(randomText(random, 300));
            break;
        case Edit::Clear:
            memo.clearText();
            break;
        case Edit::Undo:
            memo.undo();
            break;
        case Edit::Redo:
            memo.redo();
            break;
        case Edit::UndoStep: {
            // Lookups between the edits of an unfinished undo step, which Qt
            // has not reported yet: the editor's own edits (as the tag wrap
            // and the builders make them) mixed with edits the index is not
            // told of.
            orvex::EditBlock undoStep(&memo);
            for (int i = 0; i < 3; ++i) {
                const int position = random.bounded(memo.textLength() + 1);
                if (random.bounded(3) == 0) {
                    QTextCursor cursor(memo.document());
                    cursor.setPosition(memo.toQtPosition(position));
                    cursor.insertText(TMemo::normalizedBreaks(randomText(random, 4)));
                } else {
                    memo.setSelStart(position);
                    memo.setSelLength(random.bounded(6));
                    memo.setSelText(randomText(random, 6));
                }
                QVERIFY2(checkAllPositions(), qPrintable(QString::number(step)));
            }
            break;
        }
        case Edit::Replace:
            memo.setSelStart(random.bounded(length + 1));
            memo.setSelLength(random.bounded(40));
            memo.setSelText(length > 1500 ? QString() : randomText(random, 12));
            break;
        }
        QVERIFY2(checkAllPositions(), qPrintable(QString::number(step)));
    }
}

QTEST_MAIN(TestBlockIndex)
#include "tst_blockindex.moc"
