/*
 * Builds the key help as an HTML table from KeyHelp's rows and shows it in a window-modal box. The
 * box is found again through its object name, so each owner has at most one at a time.
 */
#include "app/key_help_dialog.h"

#include <QMessageBox>
#include <QWidget>

#include "app/error_report.h"
#include "frontend/key_help.h"

namespace vor {
namespace {

QString FromUtf8(std::string_view text) {
  // Escaping keeps a key name such as "<" or "&" from being read as markup in the rich-text box.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toHtmlEscaped();
}

}  // namespace

QString KeyHelpHtml() {
  QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\">");
  for (const KeyHelpRow& row : KeyHelp())
    html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(FromUtf8(row.keys), FromUtf8(row.action));
  return html + QStringLiteral("</table>");
}

void ShowKeyHelp(QWidget& owner) {
  // The object name set below is how a second request finds the box that is already open.
  if (auto* open = owner.findChild<QMessageBox*>(QStringLiteral("keyHelp"))) {
    open->raise();
    open->activateWindow();
    return;
  }
  auto* box = new QMessageBox(QMessageBox::NoIcon, FromUtf8(kKeyHelpTitle) + QStringLiteral(" — v_or"),
                              KeyHelpHtml(), QMessageBox::Ok, &owner);
  box->setObjectName(QStringLiteral("keyHelp"));
  box->setTextFormat(Qt::RichText);
  // Deleted on close, so findChild no longer finds it and the next request opens a new box.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  CentreOverOwner(*box);
  box->open();
}

}  // namespace vor
