// The box that lists the keys (F1), over the window and belonging to it.
#pragma once

#include <QString>

class QWidget;

namespace vor {

// The key table as the box shows it: rich text, one row a key.
QString KeyHelpHtml();

// Opens the box over `owner` without waiting for it: the story's music and clock go on
// while it shows, and only `owner` is blocked. A second request raises the open box.
void ShowKeyHelp(QWidget& owner);

}  // namespace vor
