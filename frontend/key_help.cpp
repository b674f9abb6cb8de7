/*
 * Serves the help box its rows from one constant table, kept in the order the box lists them.
 */
#include "frontend/key_help.h"

#include <array>

namespace vor {
namespace {

// All the strings are literals, so the views and the span that KeyHelp hands out point into static
// storage and stay valid for the program's whole run.
constexpr std::array kRows{
    KeyHelpRow{"クリック・Space・Enter・Page Down・ホイール手前", "文章を進める／選択肢を選ぶ"},
    KeyHelpRow{"↑ ↓ ← →", "選択肢を選ぶ（← → は二列のとき）"},
    KeyHelpRow{"1〜8", "その番号の選択肢を選ぶ"},
    KeyHelpRow{"右クリック・Esc", "データメニュー（セーブ・ロード）を開く／閉じる"},
    KeyHelpRow{"Page Up・ホイール奥", "既読の履歴を見る（Page Down・ホイール手前で戻る、クリック・Esc で閉じる）"},
    KeyHelpRow{"Ctrl・Tab", "既読の文章を飛ばす（Ctrl は押している間、Tab はもう一度押すまで）"},
    KeyHelpRow{"A", "自動で読み進める（もう一度で止める）"},
    KeyHelpRow{"M", "音を消す／戻す"},
    KeyHelpRow{"F11・Alt+Enter", "全画面表示／ウィンドウ表示"},
    KeyHelpRow{"Ctrl+Plus・Ctrl+Minus・Ctrl+0", "ウィンドウを拡大・縮小・元の大きさに"},
    KeyHelpRow{"F1", "このキー一覧"},
    KeyHelpRow{"F2", "設定"},
    KeyHelpRow{"Shift+R", "台本の変更を見張って読み直す（作者向け、もう一度で止める）"},
};

}  // namespace

std::span<const KeyHelpRow> KeyHelp() { return kRows; }

}  // namespace vor
