#pragma once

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
    TMemo *m_editor;
};

} // namespace orvex
