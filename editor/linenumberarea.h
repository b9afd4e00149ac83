#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QWidget>

namespace orvex {

class TMemo;

// The gutter at an editor's left edge that shows the line numbers.
class LineNumberArea : public QWidget
{
    Q_OBJECT

public:
    explicit LineNumberArea(TMemo *editor);

    // The width the gutter needs for the document's last line number.
    int neededWidth() const;
    QSize sizeHint() const override;

    // Keeps the gutter beside the editor's viewport and in step with its
    // scrolling.
    void follow(const QRect &rect, int dy);
    void placeBeside();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QStaticText &numberText(int number);

    TMemo *m_editor;
    // The numbers laid out once: a paint follows every key.
    QHash<int, QStaticText> m_numbers;
    QFont m_numbersFont;
};

} // namespace orvex
