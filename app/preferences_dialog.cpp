/*
 * Builds a non-modal preferences dialog whose sliders, check boxes and zoom list edit the shared
 * preferences at once. Refresh copies ThePreferences() and the hook values into the controls. Each
 * preference control's signal passes a small change function to Edit, which sanitises and stores
 * the result and then calls the changed hook. Zoom and full screen skip Preferences and go
 * straight to their hooks. The refreshing_ flag is set while Refresh runs, so the signals that its
 * own setValue and setChecked calls fire write nothing back.
 */
#include "app/preferences_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/window_zoom.h"

namespace vor {
namespace {

QSlider* Slider(int low, int high, QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setRange(low, high);
  // A range that starts at 0, as the volumes do, moves 10 per page click; any other range moves 1.
  slider->setPageStep(low == 0 ? 10 : 1);
  slider->setMinimumWidth(160);
  return slider;
}

// A slider with its value in percent beside it.
QWidget* WithPercent(QSlider* slider, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* value = new QLabel(row);
  // The label keeps the width of "100 %", so the slider does not shift as the number grows or
  // shrinks.
  value->setMinimumWidth(QFontMetrics(value->font()).horizontalAdvance(QStringLiteral("100 %")));
  value->setText(QStringLiteral("%1 %").arg(slider->value()));
  // The label follows every later value, including the one that Refresh sets at the end of the
  // constructor.
  QObject::connect(slider, &QSlider::valueChanged, value,
                   [value](int percent) { value->setText(QStringLiteral("%1 %").arg(percent)); });
  layout->addWidget(slider);
  layout->addWidget(value);
  return row;
}

QWidget* BetweenWords(QSlider* slider, const QString& low, const QString& high, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(low, row));
  layout->addWidget(slider);
  layout->addWidget(new QLabel(high, row));
  return row;
}

}  // namespace

PreferencesDialog::PreferencesDialog(QWidget& window, PreferenceHooks hooks)
    : QDialog(&window), hooks_(std::move(hooks)) {
  setWindowTitle(QStringLiteral("設定"));
  setModal(false);
  auto* form = new QFormLayout;
  musicVolume = Slider(0, 100, this);
  effectsVolume = Slider(0, 100, this);
  muted = new QCheckBox(QStringLiteral("音を消す（M）"), this);
  autoReadSpeed = Slider(kSlowestAutoRead, kFastestAutoRead, this);
  skipUnread = new QCheckBox(QStringLiteral("まだ読んでいない行もスキップする"), this);
  fullScreen = new QCheckBox(QStringLiteral("全画面で表示する"), this);
  zoom = new QComboBox(this);
  // Each item carries its zoom factor as data, so itemData and findData convert between list index
  // and factor.
  for (int z = kSmallestZoom; z <= kLargestZoom; ++z) zoom->addItem(QStringLiteral("%1 倍").arg(z), z);
  smoothPictures = new QCheckBox(QStringLiteral("拡大した絵をなめらかにする"), this);

  form->addRow(QStringLiteral("音楽の音量"), WithPercent(musicVolume, this));
  form->addRow(QStringLiteral("効果音の音量"), WithPercent(effectsVolume, this));
  form->addRow(QString(), muted);
  form->addRow(QStringLiteral("自動で読む速さ"),
               BetweenWords(autoReadSpeed, QStringLiteral("ゆっくり"), QStringLiteral("はやく"), this));
  form->addRow(QString(), skipUnread);
  form->addRow(QString(), fullScreen);
  form->addRow(QStringLiteral("ウィンドウの大きさ"), zoom);
  form->addRow(QString(), smoothPictures);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  // Edit drops these calls while Refresh is filling the controls.
  connect(musicVolume, &QSlider::valueChanged, this, [this](int v) { Edit([v](Preferences& p) { p.musicVolume = v; }); });
  connect(effectsVolume, &QSlider::valueChanged, this,
          [this](int v) { Edit([v](Preferences& p) { p.effectsVolume = v; }); });
  connect(muted, &QCheckBox::toggled, this, [this](bool on) { Edit([on](Preferences& p) { p.muted = on; }); });
  connect(autoReadSpeed, &QSlider::valueChanged, this,
          [this](int v) { Edit([v](Preferences& p) { p.autoReadSpeed = v; }); });
  connect(skipUnread, &QCheckBox::toggled, this, [this](bool on) { Edit([on](Preferences& p) { p.skipUnread = on; }); });
  connect(smoothPictures, &QCheckBox::toggled, this,
          [this](bool on) { Edit([on](Preferences& p) { p.smoothPictures = on; }); });
  // These two do not go through Edit, so each checks refreshing_ itself before calling its hook.
  connect(zoom, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!refreshing_ && hooks_.setZoom) hooks_.setZoom(zoom->itemData(index).toInt());
  });
  connect(fullScreen, &QCheckBox::toggled, this, [this](bool on) {
    if (!refreshing_ && hooks_.setFullScreen) hooks_.setFullScreen(on);
  });
  // Runs after every connect, so the percent labels show the stored values and no hook fires.
  Refresh();
}

void PreferencesDialog::Open() {
  // Re-reads the preferences and hooks each time, so values changed while the dialog was hidden
  // show up.
  Refresh();
  show();
  raise();
  activateWindow();
}

void PreferencesDialog::Refresh() {
  refreshing_ = true;
  const Preferences& p = ThePreferences();
  musicVolume->setValue(p.musicVolume);
  effectsVolume->setValue(p.effectsVolume);
  muted->setChecked(p.muted);
  autoReadSpeed->setValue(p.autoReadSpeed);
  skipUnread->setChecked(p.skipUnread);
  smoothPictures->setChecked(p.smoothPictures);
  // Both the getter and the setter must be present for the control to be enabled.
  zoom->setEnabled(hooks_.zoom && hooks_.setZoom);
  // A zoom that is not in the list gives findData -1, which leaves no item selected.
  if (hooks_.zoom) zoom->setCurrentIndex(zoom->findData(hooks_.zoom()));
  fullScreen->setEnabled(hooks_.fullScreen && hooks_.setFullScreen);
  // With no getter hook the box stays unchecked.
  fullScreen->setChecked(hooks_.fullScreen && hooks_.fullScreen());
  refreshing_ = false;
}

void PreferencesDialog::Edit(const std::function<void(Preferences&)>& change) {
  if (refreshing_) return;
  Preferences p = ThePreferences();
  change(p);
  // The changed hook receives the sanitised copy now stored, not the raw edit.
  ThePreferences() = Sanitized(p);
  if (hooks_.changed) hooks_.changed(ThePreferences());
}

}  // namespace vor
