#pragma once

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace orvex {

// The attribute keyword menu: the keywords in columns, each a button; a
// chosen keyword closes the menu and goes to chosen.
QMenu *makeKeywordPopup(QWidget *parent, const std::function<void(QAction *)> &chosen);

} // namespace orvex
