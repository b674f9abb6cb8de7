/*
 * Forwards each C++ call to a method of Module.page through EM_JS functions, whose JavaScript
 * bodies run inside the page. Strings cross as UTF-8 pointers read with UTF8ToString. Pixel, file
 * and sample buffers cross as views or copies of the wasm heap (HEAPU8, HEAPF32). The C++ wrappers
 * only convert types: std::string to a C string, size_t to int, and int results to bool.
 */
#include "web/page_bridge.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// clang-format off
EM_JS(void, js_begin_frame, (), { Module.page.beginFrame(); });
EM_JS(void, js_fill_rect, (int x, int y, int w, int h, unsigned rgb), { Module.page.fillRect(x, y, w, h, rgb); });
EM_JS(void, js_clip, (int x, int y, int w, int h), { Module.page.clip(x, y, w, h); });
EM_JS(void, js_unclip, (), { Module.page.unclip(); });
// !!bold turns the C int into a JavaScript boolean.
EM_JS(int, js_text_line_height, (int px, int bold), { return Module.page.textLineHeight(px, !!bold); });
EM_JS(void, js_draw_text_line, (int x, int y, int centredWidth, const char* runs, int px, int bold, unsigned rgb), {
  Module.page.drawTextLine(x, y, centredWidth, UTF8ToString(runs), px, !!bold, rgb);
});
// subarray hands the page a view of w*h*4 heap bytes, not a copy.
EM_JS(void, js_store_image, (int id, int w, int h, const unsigned char* rgba), {
  Module.page.storeImage(id, w, h, HEAPU8.subarray(rgba, rgba + w * h * 4));
});
EM_JS(void, js_draw_image, (int id, int x, int y), { Module.page.drawImage(id, x, y); });
EM_JS(void, js_end_frame, (), { Module.page.endFrame(); });
EM_JS(void, js_show_message, (const char* text, const char* caption, int error), {
  Module.page.showMessage(UTF8ToString(text), UTF8ToString(caption), !!error);
});
EM_JS(void, js_terminate, (), { Module.page.terminate(); });
// A double carries the page's number unchanged, including the negative codes.
EM_JS(double, js_entry_size, (const char* path), { return Module.page.entrySize(UTF8ToString(path)); });
// The joined names are copied into memory from _malloc; the caller owns that memory and must free
// it.
EM_JS(char*, js_list_folder, (const char* folder), {
  const text = Module.page.listFolder(UTF8ToString(folder)).join("\n");
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
// A number in place of bytes is the page's error code, passed back as is. A range past the end of
// the file returns 100.
EM_JS(int, js_read_file, (const char* path, double offset, int count, unsigned char* out), {
  const bytes = Module.page.readFile(UTF8ToString(path));
  if (typeof bytes === "number") return bytes;
  if (offset + count > bytes.length) return 100;
  HEAPU8.set(bytes.subarray(offset, offset + count), out);
  return 0;
});
// slice copies the record out of the heap, so the page's copy outlives the call.
EM_JS(int, js_write_slot, (const char* name, const unsigned char* data, int size), {
  return Module.page.writeSlot(UTF8ToString(name), HEAPU8.slice(data, data + size));
});
EM_JS(void, js_synth_send, (int status, int d1, int d2), { Module.page.synthSend(status, d1, d2); });
EM_JS(void, js_synth_reset, (), { Module.page.synthReset(); });
// out >> 2 turns the byte address into an index of 4-byte floats. 2*frames covers interleaved
// stereo; for example, 128 frames is 256 floats.
EM_JS(int, js_synth_render, (float* out, int frames), {
  return Module.page.synthRender(HEAPF32.subarray(out >> 2, (out >> 2) + 2 * frames), frames) ? 1 : 0;
});
// slice gives the page its own copy of the sound bytes.
EM_JS(int, js_sound_play, (const unsigned char* bytes, int size, int loop), {
  return Module.page.soundPlay(HEAPU8.slice(bytes, bytes + size), !!loop) ? 1 : 0;
});
EM_JS(void, js_sound_stop, (), { Module.page.soundStop(); });
EM_JS(int, js_sound_sounding, (), { return Module.page.soundSounding() ? 1 : 0; });
// clang-format on

}  // namespace

namespace vor::web {

void PageBeginFrame() { js_begin_frame(); }
void PageFillRect(int x, int y, int w, int h, std::uint32_t rgb) { js_fill_rect(x, y, w, h, rgb); }
void PageClip(int x, int y, int w, int h) { js_clip(x, y, w, h); }
void PageUnclip() { js_unclip(); }
int PageTextLineHeight(int pixelHeight, bool bold) { return js_text_line_height(pixelHeight, bold); }
void PageDrawTextLine(int x, int y, int centredWidth, const std::string& runs, int pixelHeight, bool bold,
                      std::uint32_t rgb) {
  js_draw_text_line(x, y, centredWidth, runs.c_str(), pixelHeight, bold, rgb);
}
void PageStoreImage(int id, int width, int height, const std::uint8_t* rgba) { js_store_image(id, width, height, rgba); }
void PageDrawImage(int id, int x, int y) { js_draw_image(id, x, y); }
void PageEndFrame() { js_end_frame(); }

void PageShowMessage(const std::string& textUtf8, const std::string& captionUtf8, bool error) {
  js_show_message(textUtf8.c_str(), captionUtf8.c_str(), error);
}
void PageTerminate() { js_terminate(); }

double PageEntrySize(const std::string& path) { return js_entry_size(path.c_str()); }

std::vector<std::string> PageListFolder(const std::string& folder) {
  // The text is copied into `text` first so the memory from _malloc can be freed at once.
  char* joined = js_list_folder(folder.c_str());
  std::vector<std::string> names;
  std::string text = joined;
  std::free(joined);
  // Splits on '\n'; "a\nb" gives "a" and "b", and empty text gives no names.
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    names.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

int PageReadFile(const std::string& path, double offset, std::size_t count, std::uint8_t* out) {
  // count is narrowed to int for the JavaScript call.
  return js_read_file(path.c_str(), offset, static_cast<int>(count), out);
}

int PageWriteSlot(const std::string& name, const std::uint8_t* data, std::size_t size) {
  return js_write_slot(name.c_str(), data, static_cast<int>(size));
}

void PageSynthSend(int status, int data1, int data2) { js_synth_send(status, data1, data2); }
void PageSynthReset() { js_synth_reset(); }
bool PageSynthRender(float* out, int frames) { return js_synth_render(out, frames) != 0; }
bool PageSoundPlay(const std::uint8_t* bytes, std::size_t size, bool loop) {
  return js_sound_play(bytes, static_cast<int>(size), loop) != 0;
}
void PageSoundStop() { js_sound_stop(); }
bool PageSoundSounding() { return js_sound_sounding() != 0; }

}  // namespace vor::web
