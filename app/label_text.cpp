/*
 * Turns caption text into drawable lines: it splits at any style of line break, and it removes
 * accelerator ampersands while it records which UTF-16 units are underlined. CaptionCharRoles
 * decides each character's role.
 */
#include "app/label_text.h"

#include "frontend/accelerator_prefix.h"

namespace vor {

LabelLine ApplyAcceleratorPrefix(const QString& line) {
  // Characters, not UTF-16 units: a surrogate pair is one character and both halves
  // share its underline.
  std::vector<QString> chars;
  std::vector<bool> isAmpersand;
  for (qsizetype i = 0; i < line.size(); ++i) {
    // A high surrogate at the very end has no partner and stays a one-unit character.
    const bool pair = line.at(i).isHighSurrogate() && i + 1 < line.size();
    chars.push_back(line.mid(i, pair ? 2 : 1));
    isAmpersand.push_back(line.at(i) == u'&');
    if (pair) ++i;
  }
  const std::vector<CaptionChar> roles = CaptionCharRoles(isAmpersand);
  LabelLine out;
  for (std::size_t c = 0; c < chars.size(); ++c) {
    if (roles[c] == CaptionChar::Prefix || roles[c] == CaptionChar::Escape) continue;
    out.text += chars[c];
    // Both units of a pair get the same flag, so there is still one entry per QChar: "&a" gives
    // text "a" with underlined {true}.
    out.underlined.insert(out.underlined.end(), static_cast<std::size_t>(chars[c].size()),
                          roles[c] == CaptionChar::Underlined);
  }
  return out;
}

QStringList SplitLabelLines(const QString& text) {
  QString normalised = text;
  normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  normalised.replace(u'\r', u'\n');
  QStringList lines = normalised.split(u'\n');
  // "a\nb\n" gives "a" and "b"; "\n" gives one empty line, and "" also gives one.
  if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace vor
