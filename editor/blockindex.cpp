#include "editor/blockindex.h"

#include <QTextDocument>

namespace orvex {

// ---- LengthTree ----

int LengthTree::newNode(int length)
{
    // xorshift32: the priorities only need to look random to the shape of
    // the edits, so a fixed seed keeps runs repeatable.
    m_seed ^= m_seed << 13;
    m_seed ^= m_seed >> 17;
    m_seed ^= m_seed << 5;
    Node node;
    node.length = length;
    node.sum = length;
    node.priority = m_seed;
    if (m_free.empty()) {
        m_nodes.push_back(node);
        return int(m_nodes.size()) - 1;
    }
    const int index = m_free.back();
    m_free.pop_back();
    m_nodes[index] = node;
    return index;
}

void LengthTree::release(int node)
{
    if (node == Nil)
        return;
    release(m_nodes[node].left);
    release(m_nodes[node].right);
    m_free.push_back(node);
}

void LengthTree::pull(int node)
{
    Node &n = m_nodes[node];
    n.size = 1;
    n.sum = n.length;
    for (const int child : {n.left, n.right}) {
        if (child != Nil) {
            n.size += m_nodes[child].size;
            n.sum += m_nodes[child].sum;
        }
    }
}

// A treap over the lengths in O(n): the right spine on a stack, each new node
// taking over the run of spine nodes of lower priority as its left subtree.
int LengthTree::build(const std::vector<int> &lengths)
{
    std::vector<int> spine;
    for (const int length : lengths) {
        const int node = newNode(length);
        int last = Nil;
        while (!spine.empty() && m_nodes[spine.back()].priority < m_nodes[node].priority) {
            last = spine.back();
            spine.pop_back();
            pull(last); // nothing more is attached below it
        }
        m_nodes[node].left = last;
        if (!spine.empty())
            m_nodes[spine.back()].right = node;
        spine.push_back(node);
    }
    while (!spine.empty()) {
        pull(spine.back());
        if (spine.size() == 1)
            return spine.back();
        spine.pop_back();
    }
    return Nil;
}

void LengthTree::split(int node, int count, int &left, int &right)
{
    if (node == Nil) {
        left = right = Nil;
        return;
    }
    const int leftChild = m_nodes[node].left;
    const int leftSize = leftChild == Nil ? 0 : m_nodes[leftChild].size;
    if (count <= leftSize) {
        split(leftChild, count, left, m_nodes[node].left);
        right = node;
    } else {
        split(m_nodes[node].right, count - leftSize - 1, m_nodes[node].right, right);
        left = node;
    }
    pull(node);
}

int LengthTree::merge(int left, int right)
{
    if (left == Nil)
        return right;
    if (right == Nil)
        return left;
    if (m_nodes[left].priority > m_nodes[right].priority) {
        m_nodes[left].right = merge(m_nodes[left].right, right);
        pull(left);
        return left;
    }
    m_nodes[right].left = merge(left, m_nodes[right].left);
    pull(right);
    return right;
}

void LengthTree::assign(const std::vector<int> &lengths)
{
    m_nodes.clear();
    m_free.clear();
    m_nodes.reserve(lengths.size());
    m_root = build(lengths);
}

void LengthTree::replace(int first, int count, const std::vector<int> &lengths)
{
    int before = Nil;
    int rest = Nil;
    int removed = Nil;
    int after = Nil;
    split(m_root, first, before, rest);
    split(rest, count, removed, after);
    release(removed);
    m_root = merge(merge(before, build(lengths)), after);
}

int LengthTree::size() const
{
    return m_root == Nil ? 0 : m_nodes[m_root].size;
}

int LengthTree::total() const
{
    return m_root == Nil ? 0 : m_nodes[m_root].sum;
}

LengthTree::Hit LengthTree::find(int offset) const
{
    if (offset < 0 || offset >= total())
        return {};
    Hit hit;
    hit.index = 0;
    int node = m_root;
    while (node != Nil) {
        const Node &n = m_nodes[node];
        if (n.left != Nil) {
            const Node &left = m_nodes[n.left];
            if (offset < left.sum) {
                node = n.left;
                continue;
            }
            offset -= left.sum;
            hit.start += left.sum;
            hit.index += left.size;
        }
        if (offset < n.length) {
            hit.length = n.length;
            return hit;
        }
        offset -= n.length;
        hit.start += n.length;
        ++hit.index;
        node = n.right;
    }
    return {};
}

void LengthTree::collect(int node, std::vector<int> &out) const
{
    if (node == Nil)
        return;
    collect(m_nodes[node].left, out);
    out.push_back(m_nodes[node].length);
    collect(m_nodes[node].right, out);
}

std::vector<int> LengthTree::lengths() const
{
    std::vector<int> out;
    out.reserve(size());
    collect(m_root, out);
    return out;
}

// ---- BlockIndex ----

BlockIndex::BlockIndex(QObject *parent) : QObject(parent) {}

int BlockIndex::contractLength(const QTextBlock &block)
{
    return contractLength(block.length() - 1, !block.next().isValid());
}

void BlockIndex::attach(QTextDocument *document)
{
    disconnect(m_connection);
    m_document = document;
    m_stale = true;
    if (!document)
        return;
    m_connection = connect(document, &QTextDocument::contentsChange, this,
                           [this](int position, int, int charsAdded) {
                               ++m_reportedChanges;
                               update(position, charsAdded);
                           });
    rebuild();
}

void BlockIndex::rebuild()
{
    std::vector<int> lengths;
    lengths.reserve(m_document->blockCount());
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next())
        lengths.push_back(contractLength(block));
    m_tree.assign(lengths);
    m_stale = false;
    ++m_rebuilds;
}

void BlockIndex::follow(QTextDocument *document, int position, int charsAdded)
{
    if (document == m_document)
        update(position, charsAdded);
}

// The Qt characters of the blocks held: each block's characters plus its
// break, two counted for each but the last in the contract lengths.
int BlockIndex::heldCharacters() const
{
    return m_tree.total() - m_tree.size() + 2;
}

// The blocks from the one holding the change's start to the one holding its
// end are new; before and after them the blocks are those held already, so
// the block counts tell how many held blocks the new ones replace. The
// reported range may be wider than the edit (Qt joins the changes of an edit
// block), and at the end of an edit block whose edits were followed one by one
// the index already holds them: both only cost more blocks re-read. Held
// blocks that no longer add up to the document show a change missed.
void BlockIndex::update(int position, int charsAdded)
{
    if (m_stale || !m_document)
        return;
    const int lastPosition = m_document->characterCount() - 1;
    const QTextBlock firstBlock = m_document->findBlock(qBound(0, position, lastPosition));
    const QTextBlock lastBlock =
        m_document->findBlock(qBound(0, position + charsAdded, lastPosition));
    const int first = firstBlock.blockNumber();
    const int newSpan = lastBlock.blockNumber() - first + 1;
    const int oldSpan = newSpan - (m_document->blockCount() - m_tree.size());
    if (!firstBlock.isValid() || newSpan < 1 || oldSpan < 1 || first + oldSpan > m_tree.size()) {
        m_stale = true; // not a change this index can follow: rebuilt on use
        return;
    }
    std::vector<int> lengths;
    lengths.reserve(newSpan);
    for (QTextBlock block = firstBlock; lengths.size() < size_t(newSpan); block = block.next())
        lengths.push_back(contractLength(block));
    m_tree.replace(first, oldSpan, lengths);
    if (m_tree.size() != m_document->blockCount() ||
        heldCharacters() != m_document->characterCount())
        m_stale = true;
}

BlockIndex::Span BlockIndex::blockAt(QTextDocument *document, int position)
{
    if (m_document != document)
        attach(document);
    if (m_stale)
        rebuild();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const LengthTree::Hit hit = m_tree.find(position);
        if (hit.index >= 0) {
            // Inside an unfinished edit block Qt reports no change yet, so
            // the answer stands only if the document's block still spans the
            // range held for it; the ranges before it then add up alike.
            const QTextBlock block = document->findBlockByNumber(hit.index);
            const Span span{hit.index, block.position(), block.length() - 1};
            const bool last = hit.index == document->blockCount() - 1;
            if (block.isValid() && span.qtStart + span.number == hit.start &&
                contractLength(span.lineLength, last) == hit.length)
                return span;
        }
        rebuild();
    }
    return {};
}

} // namespace orvex
