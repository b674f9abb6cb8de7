/*
 * Builds the single window from the constant window and control definitions and keeps each control
 * by name, as a QWidget and as a WidgetControl. The constructor builds the controls first, then
 * wires the mouse handlers, which look the controls up by name, and then runs FormCreate.
 * FormCreate shrinks the window, places the pages, fills the choice and load reference arrays,
 * binds the engine to the controls, loads the script and takes the first step. Each handler
 * forwards to one engine operation, and the main loop starts once the first show has been handled.
 */
#include "app/unit1.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QPainter>

#include "app/error_report.h"
#include "app/my_time.h"
#include "app/window_definition.h"
#include "engine/application.h"
#include "engine/errors.h"
#include "engine/unit_zq.h"
#include "media/my_midi.h"
#include "media/my_wave.h"
#include "platform/code_page.h"

namespace vor {

QFont DefinitionFont(int pixelHeight, bool bold) {
  // The list is built once per process and keeps only the installed faces, in the order wanted;
  // when none is installed, the sans-serif style hint picks the face.
  static const QStringList families = [] {
    QStringList wanted{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                       QStringLiteral("IPA Pゴシック")};
    QStringList present;
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : wanted)
      if (installed.contains(family)) present << family;
    return present;
  }();
  QFont font;
  font.setFamilies(families);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

namespace {

std::string SjisCaption(std::string_view utf8) {
  // When the caption cannot be converted, its UTF-8 bytes are used unchanged.
  return platform::Utf8ToSjis(utf8).value_or(std::string(utf8));
}

// Returns two views of the one new widget: the QWidget through `widget` and the WidgetControl as
// the result. The parent owns it.
WidgetControl* CreateControl(ControlKind kind, QWidget* parent, QWidget*& widget) {
  switch (kind) {
    case ControlKind::Panel:
    case ControlKind::BevelledPanel: {
      auto* panel = new PanelWidget(parent, kind == ControlKind::BevelledPanel);
      widget = panel;
      return panel;
    }
    case ControlKind::Label:
    case ControlKind::CentredLabel: {
      auto* label = new LabelWidget(parent, kind == ControlKind::CentredLabel ? Qt::AlignHCenter : Qt::AlignLeft);
      widget = label;
      return label;
    }
    case ControlKind::Picture: {
      auto* picture = new PictureWidget(parent);
      widget = picture;
      return picture;
    }
    case ControlKind::Button: {
      auto* button = new ButtonWidget(parent);
      widget = button;
      return button;
    }
  }
  // Reached only for a value outside the listed kinds.
  throw RangeError();
}

}  // namespace

TForm1::TForm1() {
  const FormDefinition& form = Form1Definition();
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(DefinitionFont(form.font.pixelHeight, form.font.bold));
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The title bar stays empty. Qt replaces an empty title with the application's name,
  // so the title is one zero-width space; the desktop lists the window by its class.
  setWindowTitle(QStringLiteral("\u200B"));
  move(form.left, form.top);
  setFixedSize(form.clientWidth, form.clientHeight);
  BuildFromDefinition();
  WireHandlers();
  Guarded([this] { FormCreate(); });
}

void TForm1::BuildFromDefinition() {
  for (const ControlDefinition& def : ControlDefinitions()) {
    // A parent must come earlier in the definition list, because FindWidget throws RangeError for
    // any name not yet built; "Form1" names the window itself.
    QWidget* parent = def.parent == "Form1" ? this : &FindWidget(std::string(def.parent));
    QWidget* widget = nullptr;
    WidgetControl* control = CreateControl(def.kind, parent, widget);
    widget->setObjectName(QString::fromUtf8(def.name.data(), static_cast<qsizetype>(def.name.size())));
    widget->setGeometry(def.left, def.top, def.width, def.height);
    widget->setFont(DefinitionFont(def.font.pixelHeight, def.font.bold));
    // A control without a colour of its own takes its parent's colour.
    if (def.color) {
      control->SetColor(*def.color);
    } else {
      control->UseParentColor();
    }
    control->SetFontColor(def.font.color);
    // An empty caption is left unset.
    if (!def.captionUtf8.empty()) control->SetCaption(SjisCaption(def.captionUtf8));
    control->SetTag(def.tag);
    control->SetVisible(def.visible);
    // emplace keeps the first entry for a name, so a repeated name would be built but never found
    // by name.
    controls_.emplace(std::string(def.name), std::make_pair(widget, control));
  }
}

WidgetControl& TForm1::FindControl(const std::string& name) const {
  const auto found = controls_.find(name);
  if (found == controls_.end()) throw RangeError();
  return *found->second.second;
}

QWidget& TForm1::FindWidget(const std::string& name) const {
  const auto found = controls_.find(name);
  if (found == controls_.end()) throw RangeError();
  return *found->second.first;
}

// The wiring table: no other control and no other event has a handler.
void TForm1::WireHandlers() {
  // Mouse tracking is turned on only for controls that have a move handler, so those get move
  // events with no button held.
  const auto each = [this](std::initializer_list<const char*> names, auto wire) {
    for (const char* name : names) {
      WidgetControl& control = FindControl(name);
      wire(control);
      FindWidget(name).setMouseTracking(static_cast<bool>(control.handlers.mouseMove));
    }
  };
  // Wraps an action so that, when the event fires, it runs through Guarded as FormCreate does.
  const auto guarded = [](auto action) { return [action] { Guarded(action); }; };

  // A click or a double click on the picture or the text area both advance the script; moving over
  // them clears the choice highlight.
  each({"PanelCg", "Image1", "PanelText", "LabMain"}, [&](WidgetControl& c) {
    c.handlers.click = guarded([this] { PanelCgClick(); });
    c.handlers.doubleClick = guarded([this] { PanelCgClick(); });
    c.handlers.mouseMove = guarded([this] { SelectsMouseOut(); });
    c.handlers.contextPopup = guarded([this] { OnRightClick(); });
  });
  each({"Label0", "Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7"}, [&](WidgetControl& c) {
    c.handlers.click = guarded([this, &c] { SelectsClick(c); });
    c.handlers.mouseMove = guarded([this, &c] { SelectsMouseMove(c); });
    c.handlers.contextPopup = guarded([this] { OnRightClick(); });
  });
  each({"ButSave0", "ButSave1", "ButSave2"},
       [&](WidgetControl& c) { c.handlers.click = guarded([this, &c] { OnSave(c); }); });
  each({"ButLoad0", "ButLoad1", "ButLoad2"},
       [&](WidgetControl& c) { c.handlers.click = guarded([this, &c] { OnLoad(c); }); });
  each({"But2Cancel"}, [&](WidgetControl& c) { c.handlers.click = guarded([this] { But2CancelClick(); }); });
  // The data-menu controls are wired a second time for the right click only, so the click handlers
  // set above stay in place.
  each({"Page2", "Label8", "ButSave0", "ButSave1", "ButSave2", "ButLoad0", "ButLoad1", "ButLoad2", "But2Cancel"},
       [&](WidgetControl& c) { c.handlers.contextPopup = guarded([this] { On2Cancel(); }); });
}

void TForm1::SetClientWidth(int width) { setFixedSize(width, height()); }

void TForm1::SetClientHeight(int height) { setFixedSize(width(), height); }

// With the client area set to 206×190, a page at -1,-1 and 208×192 reaches one pixel past every
// edge, so its bevel lies outside and the page covers the whole area.
void TForm1::PlacePage(Control& page) {
  page.SetLeft(-1);
  page.SetTop(-1);
  page.SetWidth(208);
  page.SetHeight(192);
  page.SetVisible(false);
}

void TForm1::FormCreate() {
  MidiClose();
  WaveStop();
  SetClientWidth(206);
  SetClientHeight(190);
  InitTimers();
  PlacePage(FindControl("Page1"));
  FindControl("Image1").SetVisible(false);
  FindControl("LabMain").SetCaption("");
  PlacePage(FindControl("Page2"));
  FindControl("Page1").SetVisible(true);
  // Label i goes into slot i with tag i, so the tag that SelectsClick passes is the index of the
  // choice.
  for (int i = 0; i < static_cast<int>(ChoiceLabelRefs.size()); ++i) {
    Control& label = FindControl("Label" + std::to_string(i));
    At(ChoiceLabelRefs, i) = &label;
    label.SetTag(i);
  }
  // The load buttons get the tag of their index by name, whatever order the definition lists them
  // in.
  for (int i = 0; i < static_cast<int>(LoadButtonRefs.size()); ++i) {
    Control& button = FindControl("ButLoad" + std::to_string(i));
    At(LoadButtonRefs, i) = &button;
    button.SetTag(i);
  }
  ConfigureEngine(4, 7, 96, 195);
  BindEngine(&FindControl("LabMain"), dynamic_cast<PictureWidget*>(&FindControl("Image1")), ChoiceLabelRefs,
             &FindControl("PanelCg"), &FindControl("Page1"), &FindControl("Page2"), LoadButtonRefs);
  ResetEngine();
  // When the script fails to load, there is no first step and the timer interval below is never
  // set.
  if (!LoadScript(kScriptFileName)) return;
  // A first step that fails (say, a broken first picture) is reported, and the story
  // still gets its automatic-step tick: the engine counts the failed command as done.
  Guarded(AdvanceScript);
  SetTimerInterval(2, 100);
}

void TForm1::PanelCgClick() { AdvanceScript(); }
void TForm1::SelectsClick(const Control& sender) { SelectChoice(sender.Tag()); }
void TForm1::SelectsMouseMove(const Control& sender) { HighlightChoice(sender.Tag()); }
void TForm1::SelectsMouseOut() { ClearHighlight(); }
void TForm1::OnRightClick() { OpenDataMenu(); }
void TForm1::On2Cancel() { CloseDataMenu(); }
void TForm1::But2CancelClick() { CloseDataMenu(); }
void TForm1::OnSave(const Control& sender) { SaveToSlot(sender.Tag()); }
void TForm1::OnLoad(const Control& sender) { LoadFromSlot(sender.Tag()); }
void TForm1::FormPaint() { RunMainLoop(); }

// Fills the window with the definition's colour; the pages cover it once they are placed.
void TForm1::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(Form1Definition().color));
}

// The pages cover the whole client area, so the window itself is never painted: the
// main loop starts from the first show instead, once that notification is over (the
// loop pumps events itself, which no notification handler may do).
void TForm1::showEvent(QShowEvent*) {
  if (firstShowSeen_) return;
  firstShowSeen_ = true;
  // Queued so that the loop starts after showEvent returns; firstShowSeen_ keeps a later show from
  // starting it again.
  QMetaObject::invokeMethod(this, [this] { Guarded([this] { FormPaint(); }); }, Qt::QueuedConnection);
}

void TForm1::closeEvent(QCloseEvent* event) {
  // Ending the application is left to App().Terminate once the close has been accepted.
  event->accept();
  App().Terminate();
}

}  // namespace vor
