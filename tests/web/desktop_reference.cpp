// What the desktop's engine and decoders give, for the browser's end-to-end test to
// compare against: the same engine over in-memory controls, with the same files.
//   desktop_reference slot STORYDIR OUT STEP...   the slot record saved after the steps
//       (c: a click on the text; 0..7: that choice), each followed by its automatic steps
//   desktop_reference picture STORYDIR NAME OUT   the picture as the window shows it:
//       a line "left top width height" in client pixels, then RGBA rows
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "common/errors.h"
#include "engine/engine_state.h"
#include "engine/picture_view.h"
#include "engine/plain_controls.h"
#include "engine/story_engine.h"
#include "frontend/window_definition.h"
#include "frontend/window_start.h"

using namespace vor;

namespace {

class PlainWindow : public WindowHost {
 public:
  PlainWindow() {
    for (const ControlDefinition& def : ControlDefinitions()) {
      std::unique_ptr<PlainControl> control;
      if (def.kind == ControlKind::Picture) {
        control = std::make_unique<PlainPictureControl>();
      } else {
        control = std::make_unique<PlainControl>();
      }
      control->left = def.left;
      control->top = def.top;
      control->width = def.width;
      control->height = def.height;
      control->visible = def.visible;
      control->tag = def.tag;
      controls_.emplace(std::string(def.name), std::move(control));
    }
  }
  Control& ControlNamed(std::string_view name) override { return *Find(name); }
  PictureControl& PictureNamed(std::string_view name) override {
    auto* picture = dynamic_cast<PictureControl*>(Find(name));
    if (picture == nullptr) throw RangeError();
    return *picture;
  }
  void SetClientSize(int, int) override {}

 private:
  PlainControl* Find(std::string_view name) {
    const auto found = controls_.find(std::string(name));
    if (found == controls_.end()) throw RangeError();
    return found->second.get();
  }
  std::map<std::string, std::unique_ptr<PlainControl>> controls_;
};

void RunPending() {
  for (int guard = 0; Engine.StepPending && guard < 10000; ++guard) AutoStepTick();
}

int Slot(int argc, char** argv) {
  const std::string out = std::filesystem::absolute(argv[3]).string();
  std::filesystem::current_path(argv[2]);
  std::filesystem::remove("save0.dat");
  PlainWindow window;
  BoundControls bound;
  StartWindow(window, bound);
  RunPending();
  for (int i = 4; i < argc; ++i) {
    const std::string step = argv[i];
    if (step == "c") {
      AdvanceScript();
    } else {
      SelectChoice(std::stoi(step));
    }
    RunPending();
  }
  SaveToSlot(0);
  std::filesystem::copy_file("save0.dat", out, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove("save0.dat");
  return 0;
}

int PictureOf(char** argv) {
  std::filesystem::current_path(argv[2]);
  PlainPictureControl image;
  PlainControl area;
  area.width = 208;
  area.height = 128;
  ShowCgIn(image, area, argv[3]);
  const Image& drawn = image.picture->Draw();
  std::ofstream out(argv[4], std::ios::binary);
  // The play page lies at -1, -1 in the client area, the picture area at its origin.
  out << (-1 + image.left + drawn.left) << ' ' << (-1 + image.top + drawn.top) << ' ' << drawn.width << ' '
      << drawn.height << '\n';
  for (int y = 0; y < drawn.height; ++y)
    for (int x = 0; x < drawn.width; ++x) {
      const std::uint32_t p = drawn.PixelAt(x, y);
      const char rgba[4] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p),
                            static_cast<char>(0xFF)};
      out.write(rgba, 4);
    }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "slot" && argc >= 4) return Slot(argc, argv);
    if (mode == "picture" && argc == 5) return PictureOf(argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "desktop_reference: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "usage: desktop_reference slot STORYDIR OUT STEP... | picture STORYDIR NAME OUT\n");
  return 2;
}
