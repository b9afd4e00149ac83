/*
 * A plain widget whose topic and context requests both return false, whatever the argument.
 */
#pragma once
#include <QWidget>
namespace orvex {
class HelpViewer : public QWidget
{
public:
    explicit HelpViewer(QWidget *parent = nullptr) : QWidget(parent) {}
    bool showTopic(const QString &) { return false; }
    bool showContext(int) { return false; }
};
}
