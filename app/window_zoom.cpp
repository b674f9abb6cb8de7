#include "app/window_zoom.h"

#include <QSettings>
#include <algorithm>

namespace vor {
namespace {

int g_zoom = kSmallestZoom;

// The configuration lives apart from the story folder, in the reader's own settings.
QSettings Configuration() {
  return QSettings(QStringLiteral("v_or"), QStringLiteral("v_or"));
}

const QString kZoomKey = QStringLiteral("window/zoom");

}  // namespace

int ZoomAfter(int zoom, ZoomStep step) {
  switch (step) {
    case ZoomStep::In: return std::min(zoom + 1, kLargestZoom);
    case ZoomStep::Out: return std::max(zoom - 1, kSmallestZoom);
    case ZoomStep::Reset: return kSmallestZoom;
  }
  return zoom;
}

int WindowZoom() { return g_zoom; }

void SetWindowZoom(int zoom) { g_zoom = std::clamp(zoom, kSmallestZoom, kLargestZoom); }

void SetDrawnZoom(int zoom) { g_zoom = std::clamp(zoom, kSmallestZoom, kLargestDrawnZoom); }

int StoredZoom() {
  bool valid = false;
  const int zoom = Configuration().value(kZoomKey).toInt(&valid);
  return valid && zoom >= kSmallestZoom && zoom <= kLargestZoom ? zoom : kSmallestZoom;
}

void StoreZoom(int zoom) {
  QSettings settings = Configuration();
  settings.setValue(kZoomKey, zoom);
  settings.sync();
}

}  // namespace vor
