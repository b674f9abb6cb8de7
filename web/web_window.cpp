/*
 * Builds the window's controls from the window definition, owns them and indexes them by name for
 * the engine. Setters go through Change, which raises the shared static dirty flag; Draw repaints
 * the whole client area through the page bridge only when that flag or force is set, walking
 * top-level controls in definition order and each control's children inside its clip. Pointer
 * events find the topmost shown control by walking the same lists in reverse, then look up the
 * wiring route for that control and event and run its action with the control's tag inside
 * Guarded.
 */
#include "web/web_window.h"

#include "common/code_page.h"
#include "common/errors.h"
#include "engine/application.h"
#include "frontend/accelerator_prefix.h"
#include "web/page_bridge.h"
#include "web/web_application.h"

namespace vor::web {

// Starts raised so the first Draw paints even without force.
bool WebControl::dirty = true;

namespace {

// Each image handed to the page takes a fresh id; ids are never reused, even when a picture is
// replaced.
int g_nextImageId = 1;

constexpr Rgb kBevelShadow = 0xA0A0A0;
constexpr Rgb kBevelHighlight = 0xFFFFFF;
constexpr Rgb kButtonBorder = 0xADADAD;

// Splits at "\r\n", "\r" or "\n"; a final break opens no extra line.
std::vector<std::u32string> SplitLines(const std::u32string& text) {
  // Starts with one empty line, so empty text yields one empty line, and "\n" alone becomes two
  // lines of which the empty last is dropped, leaving one.
  std::vector<std::u32string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'\r' || text[i] == U'\n') {
      // Skipping the '\n' makes "\r\n" a single break.
      if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += text[i];
    }
  }
  // Only one trailing empty line goes: "a\n\n" splits to "a", "", "" and keeps "a", "".
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    char32_t cp = b;
    std::size_t len = 1;
    // The lead byte sets the length and its payload bits; bytes below 0xC0 pass through as one
    // code point. For C3 A9: 0xC3 & 0x1F is 0x03, then (0x03 << 6) | (0xA9 & 0x3F) gives 0xE9.
    if (b >= 0xF0) { cp = b & 0x07; len = 4; }
    else if (b >= 0xE0) { cp = b & 0x0F; len = 3; }
    else if (b >= 0xC0) { cp = b & 0x1F; len = 2; }
    for (std::size_t k = 1; k < len && i + k < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    // A sequence cut short at the end uses the bytes there are; i then passes the size and the
    // loop stops.
    i += len;
    out += cp;
  }
  return out;
}

// A caption line as the page draws it: "&" prefixes applied, underlined runs between
// 0x01 marks; other control characters show nothing.
std::string LineRuns(const std::u32string& line) {
  std::vector<bool> isAmpersand;
  for (char32_t c : line) isAmpersand.push_back(c == U'&');
  // Roles come from the '&' positions alone, one per character.
  const std::vector<CaptionChar> roles = CaptionCharRoles(isAmpersand);
  std::string runs;
  bool underlined = false;
  for (std::size_t i = 0; i < line.size() && i < roles.size(); ++i) {
    if (roles[i] == CaptionChar::Prefix || roles[i] == CaptionChar::Escape) continue;
    // Control characters are dropped after the role test, so they never switch underlining.
    if (line[i] < 0x20) continue;
    const bool wanted = roles[i] == CaptionChar::Underlined;
    // A 0x01 mark is written at each switch, so an underlined run is enclosed by two marks, or
    // ends the line after one.
    if (wanted != underlined) {
      runs += '\x01';
      underlined = wanted;
    }
    AppendUtf8(runs, line[i]);
  }
  return runs;
}

}  // namespace

// --- WebControl ---

WebControl::WebControl(const ControlDefinition& def, WebControl* parent)
    : name_(def.name), kind_(def.kind), parent_(parent), font_(def.font) {
  left_ = def.left;
  top_ = def.top;
  width_ = def.width;
  height_ = def.height;
  color_ = def.color;
  fontColor_ = def.font.color;
  tag_ = def.tag;
  visible_ = def.visible;
  // The caption is kept as the bytes Utf8ToSjis gives; when it gives no value the UTF-8 bytes are
  // kept unchanged.
  if (!def.captionUtf8.empty()) caption_ = Utf8ToSjis(def.captionUtf8).value_or(std::string(def.captionUtf8));
  // The parent must already exist; the window builds controls in definition order so that it does.
  if (parent_) parent_->children_.push_back(this);
}

void WebControl::SetCaption(const std::string& bytes) { Change(caption_, bytes); }

Rgb WebControl::Color() const {
  // An unset colour is taken from the nearest ancestor that has one, or white at the top.
  if (color_) return *color_;
  return parent_ != nullptr ? parent_->Color() : 0xFFFFFF;
}

void WebControl::SetColor(Rgb color) {
  // Masking to 24 bits means colours that differ only in the top byte count as no change; setting
  // it also stops inheriting the parent's colour.
  const std::optional<Rgb> wanted = color & 0xFFFFFFu;
  Change(color_, wanted);
}

// --- WebPictureControl ---

void WebPictureControl::SetPicture(std::shared_ptr<Picture> picture) {
  picture_ = std::move(picture);
  // Clearing prepared_ makes the next draw decode the new picture.
  prepared_ = false;
  hasImage_ = false;
  dirty = true;
}

void WebPictureControl::Prepare() {
  if (prepared_) return;
  // Set before decoding, so a picture that fails is not decoded again on every frame.
  prepared_ = true;
  if (!picture_) return;
  const Image* drawn = nullptr;
  // After the first error is reported, Draw is tried once more to show what was decoded.
  try {
    drawn = &picture_->Draw();
  } catch (const std::exception& e) {
    ShowErrorReport(e);
    // Later draws raise nothing and hand back what was decoded before the error.
    try {
      drawn = &picture_->Draw();
    } catch (const std::exception&) {
      drawn = nullptr;
    }
  }
  // A failed or empty image leaves hasImage_ false and the control draws nothing.
  if (drawn == nullptr || drawn->width <= 0 || drawn->height <= 0) return;
  const bool transparent = picture_->Transparent();
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(drawn->width) * static_cast<std::size_t>(drawn->height) * 4);
  std::size_t at = 0;
  for (int y = 0; y < drawn->height; ++y) {
    for (int x = 0; x < drawn->width; ++x) {
      // The pixel holds alpha, red, green and blue from high byte to low: 0x80FF8000 becomes FF 80
      // 00, with alpha 80 only for a transparent picture and FF otherwise.
      const std::uint32_t pixel = drawn->PixelAt(x, y);
      rgba[at++] = static_cast<std::uint8_t>(pixel >> 16);
      rgba[at++] = static_cast<std::uint8_t>(pixel >> 8);
      rgba[at++] = static_cast<std::uint8_t>(pixel);
      rgba[at++] = transparent ? static_cast<std::uint8_t>(pixel >> 24) : 0xFF;
    }
  }
  imageId_ = g_nextImageId++;
  PageStoreImage(imageId_, drawn->width, drawn->height, rgba.data());
  // The image's offset inside the control, added when it is drawn.
  imageLeft_ = drawn->left;
  imageTop_ = drawn->top;
  hasImage_ = true;
}

// --- WebWindow ---

WebWindow::WebWindow() {
  const WindowFrameDefinition& frame = WindowFrame();
  clientWidth_ = frame.clientWidth;
  clientHeight_ = frame.clientHeight;
  for (const ControlDefinition& def : ControlDefinitions()) {
    // Any parent but "window" must be a control defined earlier; otherwise Find throws RangeError
    // and the window is not built.
    WebControl* parent = def.parent == "window" ? nullptr : Find(def.parent);
    std::unique_ptr<WebControl> control;
    if (def.kind == ControlKind::Picture) {
      control = std::make_unique<WebPictureControl>(def, parent);
    } else {
      control = std::make_unique<WebControl>(def, parent);
    }
    // Definition order is drawing order, so later top-level controls lie on top.
    if (parent == nullptr) topLevel_.push_back(control.get());
    // emplace keeps the first control under a repeated name.
    byName_.emplace(std::string(def.name), control.get());
    controls_.push_back(std::move(control));
  }
}

// The std::less<> comparator lets a string_view search the map directly; an unknown name throws
// RangeError.
WebControl* WebWindow::Find(std::string_view name) const {
  const auto found = byName_.find(name);
  if (found == byName_.end()) throw RangeError();
  return found->second;
}

Control& WebWindow::ControlNamed(std::string_view name) { return *Find(name); }

PictureControl& WebWindow::PictureNamed(std::string_view name) {
  // A control that is not a picture fails the cast and raises the same RangeError as an unknown
  // name.
  auto* picture = dynamic_cast<PictureControl*>(Find(name));
  if (picture == nullptr) throw RangeError();
  return *picture;
}

void WebWindow::SetClientSize(int width, int height) {
  clientWidth_ = width;
  clientHeight_ = height;
  WebControl::dirty = true;
}

void WebWindow::Start() {
  SetApplication(&TheApplication());
  // StartWindow fills bound_, which this window keeps.
  Guarded([this] { StartWindow(*this, bound_); });
}

// Works in the parent's local coordinates; a hidden control hides its children too, and later
// children win because they are drawn over earlier ones.
WebControl* WebWindow::HitTest(WebControl& control, int x, int y) {
  if (!control.Visible()) return nullptr;
  if (x < control.Left() || y < control.Top() || x >= control.Left() + control.Width() ||
      y >= control.Top() + control.Height())
    return nullptr;
  const int localX = x - control.Left(), localY = y - control.Top();
  auto& children = control.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (WebControl* hit = HitTest(**it, localX, localY)) return hit;
  return &control;
}

std::string WebWindow::ControlAt(int x, int y) {
  if (x < 0 || y < 0 || x >= clientWidth_ || y >= clientHeight_) return {};
  for (auto it = topLevel_.rbegin(); it != topLevel_.rend(); ++it)
    if (WebControl* hit = HitTest(**it, x, y)) return hit->Name();
  return {};
}

void WebWindow::Route(WebControl* control, WindowEvent event) {
  if (control == nullptr) return;
  // An event with no route for this control is ignored; the action receives the control's tag.
  const EventRoute* route = FindRoute(control->Name(), event);
  if (route == nullptr) return;
  Guarded([route, control] { route->action(control->Tag()); });
}

void WebWindow::MouseDown(int x, int y, MouseButton button, int clicks) {
  if (button != MouseButton::Left) return;
  const std::string name = ControlAt(x, y);
  WebControl* control = name.empty() ? nullptr : Find(name);
  // The second press of a double-click is the double-click; its release clicks nothing.
  if (clicks >= 2 && clicks % 2 == 0) {
    leftPressed_ = nullptr;
    Route(control, WindowEvent::DoubleClick);
    return;
  }
  // May be null when the press lands on the bare window.
  leftPressed_ = control;
}

void WebWindow::MouseUp(int x, int y, MouseButton button) {
  if (button != MouseButton::Left) return;
  WebControl* pressed = leftPressed_;
  leftPressed_ = nullptr;
  if (pressed == nullptr || !pressed->Visible()) return;
  // A click is a press and a release over the same control, its children included.
  int left = 0, top = 0;
  // Left and Top are relative to the parent, so the absolute corner sums them up the chain: a
  // 20-by-20 control at 10,10 inside a parent at 5,5 covers 15 to 34.
  for (WebControl* c = pressed; c != nullptr; c = c->Parent()) {
    left += c->Left();
    top += c->Top();
  }
  if (x < left || y < top || x >= left + pressed->Width() || y >= top + pressed->Height()) return;
  Route(pressed, WindowEvent::Click);
}

void WebWindow::MouseMove(int x, int y) {
  const std::string name = ControlAt(x, y);
  // Moves route only over a control, never over the bare window.
  if (!name.empty()) Route(Find(name), WindowEvent::MouseMove);
}

void WebWindow::ContextMenu(int x, int y) {
  const std::string name = ControlAt(x, y);
  if (!name.empty()) Route(Find(name), WindowEvent::ContextPopup);
}

void WebWindow::Draw(bool force) {
  if (!WebControl::dirty && !force) return;
  // Cleared before drawing, so a change made while the frame is drawn raises it again for the next
  // frame.
  WebControl::dirty = false;
  PageBeginFrame();
  PageFillRect(0, 0, clientWidth_, clientHeight_, WindowFrame().color);
  for (WebControl* control : topLevel_) DrawControl(*control, 0, 0);
  PageEndFrame();
}

void WebWindow::DrawControl(WebControl& control, int originX, int originY) {
  if (!control.Visible()) return;
  const int x = originX + control.Left(), y = originY + control.Top();
  const int w = control.Width(), h = control.Height();
  // Clipped to its own rectangle, so the control's content and its children are cut at its edges
  // until PageUnclip after the children.
  PageClip(x, y, w, h);
  switch (control.Kind()) {
    case ControlKind::Panel:
      PageFillRect(x, y, w, h, control.Color());
      break;
    case ControlKind::BevelledPanel:
      PageFillRect(x, y, w, h, control.Color());
      // Shadow on the top and left edges and highlight on the bottom and right give the sunken
      // look.
      PageFillRect(x, y, w, 1, kBevelShadow);
      PageFillRect(x, y, 1, h, kBevelShadow);
      PageFillRect(x, y + h - 1, w, 1, kBevelHighlight);
      PageFillRect(x + w - 1, y, 1, h, kBevelHighlight);
      break;
    case ControlKind::Label:
    case ControlKind::CentredLabel:
      PageFillRect(x, y, w, h, control.Color());
      DrawLabel(control, x, y);
      break;
    case ControlKind::Picture: {
      // The window built a WebPictureControl for every Picture kind, so this cast holds.
      auto& picture = static_cast<WebPictureControl&>(control);
      // The picture is decoded lazily, on its first draw after being set.
      picture.Prepare();
      if (picture.HasImage()) PageDrawImage(picture.ImageId(), x + picture.ImageLeft(), y + picture.ImageTop());
      break;
    }
    case ControlKind::Button:
      DrawButton(control, x, y);
      break;
  }
  // Children are drawn after the control's own content, from its absolute corner.
  for (WebControl* child : control.Children()) DrawControl(*child, x, y);
  PageUnclip();
}

void WebWindow::DrawLabel(WebControl& control, int x, int y) {
  const FontDefinition& font = control.Font();
  const int lineHeight = PageTextLineHeight(font.pixelHeight, font.bold);
  int lineTop = y;
  // The Shift-JIS caption goes to UTF-8, then to code points, then to lines, each drawn one line
  // height below the last.
  for (const std::u32string& line : SplitLines(DecodeUtf8(SjisToUtf8(control.Caption())))) {
    // CentredLabel passes the control's width to PageDrawTextLine; a plain label passes 0.
    const int centred = control.Kind() == ControlKind::CentredLabel ? control.Width() : 0;
    PageDrawTextLine(x, lineTop, centred, LineRuns(line), font.pixelHeight, font.bold, control.FontColor());
    lineTop += lineHeight;
  }
}

void WebWindow::DrawButton(WebControl& control, int x, int y) {
  const int w = control.Width(), h = control.Height();
  // A one-pixel border in the fixed colour, then the face inset by one pixel on every side.
  PageFillRect(x, y, w, h, kButtonBorder);
  PageFillRect(x + 1, y + 1, w - 2, h - 2, control.Color());
  const FontDefinition& font = control.Font();
  const int lineHeight = PageTextLineHeight(font.pixelHeight, font.bold);
  const std::u32string caption = DecodeUtf8(SjisToUtf8(control.Caption()));
  // The caption is drawn as one line, its breaks dropped by LineRuns as control characters, and
  // centred vertically: height 24 with line height 16 puts it at y + 4.
  PageDrawTextLine(x, y + (h - lineHeight) / 2, w, LineRuns(caption), font.pixelHeight, font.bold, control.FontColor());
}

WebWindow& TheWindow() {
  // One window for the page, built on first use.
  static WebWindow window;
  return window;
}

}  // namespace vor::web
