// Windows icons (.ico): the entry a 32 × 32 display would pick, with its mask.
#pragma once

#include "media/byte_reader.h"
#include "media/picture.h"

namespace vor {

// The chosen entry as a true-colour image whose transparent pixels have alpha 0.
// Entries stored as PNG are not decoded: an icon that has nothing else raises
// "アイコンイメージが不正です", as does any broken icon.
Image DecodeIcon(Bytes file);

}  // namespace vor
