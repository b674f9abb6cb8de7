// How a label lays out its caption: line breaks and the "&" accelerator prefix.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace vor {

// One line of a caption as it is drawn: the visible characters and which of them are
// underlined.
struct LabelLine {
  QString text;
  std::vector<bool> underlined;  // one entry per QChar of `text`
};

// A single "&" is not drawn and underlines the character after it; "&&" draws one "&".
LabelLine ApplyAcceleratorPrefix(const QString& line);

// Splits at "\r\n", "\r" or "\n"; a final break opens no extra line.
QStringList SplitLabelLines(const QString& text);

}  // namespace vor
