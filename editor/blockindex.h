#pragma once

#include <QObject>
#include <QPointer>
#include <QTextBlock>

#include <cstdint>
#include <vector>

class QTextDocument;

namespace orvex {

// A sequence of non-negative lengths in order, as an implicit treap: split
// and merge by index and the search for the item that holds a running total
// all take O(log n) expected time.
class LengthTree
{
public:
    struct Hit
    {
        int index = -1;
        int start = 0; // the sum of the lengths before the item
        int length = 0;
    };

    void assign(const std::vector<int> &lengths);
    // Replaces count items from first on by the given lengths.
    void replace(int first, int count, const std::vector<int> &lengths);

    int size() const;
    int total() const;
    // The item whose range [start, start + length) holds the offset; index -1
    // when the offset is outside 0..total() - 1.
    Hit find(int offset) const;
    std::vector<int> lengths() const;

private:
    static constexpr int Nil = -1;
    struct Node
    {
        int left = Nil;
        int right = Nil;
        int size = 1;
        int length = 0;
        int sum = 0;
        std::uint32_t priority = 0;
    };

    int newNode(int length);
    void release(int node);
    void pull(int node);
    int build(const std::vector<int> &lengths);
    void split(int node, int count, int &left, int &right);
    int merge(int left, int right);
    void collect(int node, std::vector<int> &out) const;

    std::vector<Node> m_nodes;
    std::vector<int> m_free;
    int m_root = Nil;
    std::uint32_t m_seed = 0x9e3779b9u;
};

// The contract length of every block of a document (its characters, plus two
// for the CR LF of every block but the last), kept in step with the
// document's edits, so a contract position finds its block in O(log n).
class BlockIndex : public QObject
{
public:
    explicit BlockIndex(QObject *parent = nullptr);

    // Follows the document's edits from now on; rebuilt from it.
    void attach(QTextDocument *document);
    // Where the block whose contract range holds the position lies (0 <=
    // position < the contract length of the text); number -1 when none does.
    // The document is attached when it is not.
    struct Span
    {
        int number = -1;
        int qtStart = 0;    // its Qt position; its contract start adds number
        int lineLength = 0; // its characters, without the break
    };
    Span blockAt(QTextDocument *document, int position);

    // Inside an unfinished edit block Qt reports no change: the editor that
    // made one tells it here, just after making it (the Qt position of its
    // start and the characters added), so the index stays in step for
    // lookups before the block ends. Compare reportedChanges() before and
    // after the edit to know whether Qt reported it already.
    void follow(QTextDocument *document, int position, int charsAdded);
    quint64 reportedChanges() const { return m_reportedChanges; }
    // How many times the index was read whole from its document.
    int rebuilds() const { return m_rebuilds; }

    // The lengths held, in block order.
    std::vector<int> lengths() const { return m_tree.lengths(); }

    static int contractLength(const QTextBlock &block);
    static int contractLength(int lineLength, bool last)
    {
        return last ? lineLength : lineLength + 2;
    }

private:
    void rebuild();
    void update(int position, int charsAdded);
    int heldCharacters() const;

    QPointer<QTextDocument> m_document;
    QMetaObject::Connection m_connection;
    LengthTree m_tree;
    bool m_stale = true;
    quint64 m_reportedChanges = 0;
    int m_rebuilds = 0;
};

} // namespace orvex
