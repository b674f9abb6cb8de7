// The picture decoders' messages: one text for each kind of failure, whatever the decoder.
#pragma once

namespace vor::messages {

inline constexpr const char* kUnknownExtension = "拡張子 .%s の画像形式は処理できません";
inline constexpr const char* kBadBitmap = "ビットマップイメージが不正です";
inline constexpr const char* kBadIcon = "アイコンイメージが不正です";
inline constexpr const char* kBadMetafile = "メタファイルが不正です";
inline constexpr const char* kJpegError = "JPEG エラー #%d";
inline constexpr const char* kStreamReadError = "ストリームからの読み込みエラー";

}  // namespace vor::messages
