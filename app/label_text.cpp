#include "app/label_text.h"

namespace vor {

LabelLine ApplyAcceleratorPrefix(const QString& line) {
  LabelLine out;
  bool underlineNext = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line.at(i);
    if (c == u'&' && !underlineNext) {
      if (i + 1 < line.size() && line.at(i + 1) == u'&') {
        out.text += u'&';
        out.underlined.push_back(false);
        ++i;
      } else {
        underlineNext = true;
      }
      continue;
    }
    out.text += c;
    // A surrogate pair is one character: both halves share the underline.
    const bool pairContinues = c.isHighSurrogate() && i + 1 < line.size();
    out.underlined.push_back(underlineNext);
    if (!pairContinues) underlineNext = false;
  }
  return out;
}

QStringList SplitLabelLines(const QString& text) {
  QString normalised = text;
  normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  normalised.replace(u'\r', u'\n');
  QStringList lines = normalised.split(u'\n');
  if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace vor
