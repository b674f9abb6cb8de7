// What the C++ side asks of the page around it: drawing on the canvas, message boxes,
// the story's files, the slots in the browser's storage, the synthesiser and Web Audio.
// Each call goes straight to the page's JavaScript (page/v_or_page.js, the object it
// hands the engine as `page`).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vor::web {

// --- the canvas, in client pixels; the page scales ---
void PageBeginFrame();
void PageFillRect(int x, int y, int w, int h, std::uint32_t rgb);
// Pushes a clip rectangle (intersected with the current one) and pops it.
void PageClip(int x, int y, int w, int h);
void PageUnclip();
// One line of label text at the top-left corner `x`, `y`; `runs` holds the line's
// characters with a 0x01 byte wherever underlining switches on or off. `centredWidth`
// above 0 centres the line in that width.
int PageTextLineHeight(int pixelHeight, bool bold);
void PageDrawTextLine(int x, int y, int centredWidth, const std::string& runs, int pixelHeight, bool bold,
                      std::uint32_t rgb);
// Hands over RGBA pixels under `id`, then draws them with their top-left corner at x, y.
void PageStoreImage(int id, int width, int height, const std::uint8_t* rgba);
void PageDrawImage(int id, int x, int y);
void PageEndFrame();

// --- the application ---
void PageShowMessage(const std::string& textUtf8, const std::string& captionUtf8, bool error);
void PageTerminate();

// --- the story's files and the slots ---
// The size of the file at `path` in the packed story or among the slots; -1 when
// there is none, -2 for a folder.
double PageEntrySize(const std::string& path);
std::vector<std::string> PageListFolder(const std::string& folder);
// Fetches the file (once; the page keeps it) and copies `count` bytes at `offset`;
// 0, or an error code when it does not arrive.
int PageReadFile(const std::string& path, double offset, std::size_t count, std::uint8_t* out);
// Keeps a slot record; 0, or the error code of a refused write.
int PageWriteSlot(const std::string& name, const std::uint8_t* data, std::size_t size);

// --- sound ---
void PageSynthSend(int status, int data1, int data2);
void PageSynthReset();
// Renders `frames` interleaved stereo frames into `out`; false while the synthesiser
// has no SoundFont yet (the frames are then silent).
bool PageSynthRender(float* out, int frames);
bool PageSoundPlay(const std::uint8_t* bytes, std::size_t size, bool loop);
void PageSoundStop();
bool PageSoundSounding();

}  // namespace vor::web
