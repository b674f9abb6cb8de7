#include "frontend/window_definition.h"

#include <array>

namespace vor {

namespace {

constexpr FontDefinition kWindowFont{12, false, kWindowText};
constexpr FontDefinition kTextFont{12, false, 0x000000};
constexpr FontDefinition kMessageFont{13, true, 0xFFDDBB};
constexpr FontDefinition kChoiceFont{12, true, 0x000000};
constexpr FontDefinition kMenuTitleFont{13, true, kWindowText};
constexpr FontDefinition kButtonFont{12, true, kWindowText};
constexpr Rgb kFuchsia = 0xFF00FF;
constexpr Rgb kPictureArea = 0x44FF88;
constexpr Rgb kTextArea = 0x664422;
constexpr Rgb kMenuPage = 0x44CC88;
constexpr Rgb kWhite = 0xFFFFFF;

constexpr WindowFrameDefinition kWindowFrame{257, 110, 535, 349, kButtonFace, kWindowFont};

using K = ControlKind;
constexpr std::array kControls{
    ControlDefinition{"playPage", K::BevelledPanel, "window", 8, 8, 369, 265, kFuchsia, kWindowFont, "", 0, false},
    ControlDefinition{"pictureArea", K::Panel, "playPage", 0, 0, 208, 128, kPictureArea, kWindowFont, "", 0, true},
    ControlDefinition{"pictureImage", K::Picture, "pictureArea", 8, 8, 33, 33, std::nullopt, kWindowFont, "", 0, true},
    ControlDefinition{"textArea", K::Panel, "playPage", 0, 128, 208, 64, kTextArea, kTextFont, "", 0, true},
    ControlDefinition{"messageLabel", K::Label, "textArea", 8, 4, 193, 57, std::nullopt, kMessageFont, "", 0, true},
    ControlDefinition{"choiceLabel0", K::CentredLabel, "textArea", 7, 3, 96, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"choiceLabel1", K::CentredLabel, "textArea", 7, 18, 96, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"choiceLabel2", K::CentredLabel, "textArea", 7, 33, 96, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"choiceLabel3", K::CentredLabel, "textArea", 7, 48, 96, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"choiceLabel4", K::CentredLabel, "textArea", 106, 3, 96, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"choiceLabel5", K::CentredLabel, "textArea", 106, 18, 96, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"choiceLabel6", K::CentredLabel, "textArea", 106, 33, 96, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"choiceLabel7", K::CentredLabel, "textArea", 106, 48, 96, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"dataMenuPage", K::BevelledPanel, "window", 128, 128, 208, 192, kMenuPage, kWindowFont, "", 0, true},
    ControlDefinition{"dataMenuTitle", K::Label, "dataMenuPage", 64, 8, 85, 13, std::nullopt, kMenuTitleFont, "データメニュー", 0, true},
    ControlDefinition{"saveButton1", K::Button, "dataMenuPage", 16, 72, 73, 25, kButtonFace, kButtonFont, "セーブ １", 1, true},
    ControlDefinition{"saveButton2", K::Button, "dataMenuPage", 16, 112, 73, 25, kButtonFace, kButtonFont, "セーブ ２", 2, true},
    ControlDefinition{"saveButton0", K::Button, "dataMenuPage", 16, 32, 73, 25, kButtonFace, kButtonFont, "セーブ ０", 0, true},
    ControlDefinition{"loadButton1", K::Button, "dataMenuPage", 112, 72, 73, 25, kButtonFace, kButtonFont, "ロード １", 1, true},
    ControlDefinition{"loadButton2", K::Button, "dataMenuPage", 112, 112, 73, 25, kButtonFace, kButtonFont, "ロード ２", 2, true},
    ControlDefinition{"loadButton0", K::Button, "dataMenuPage", 112, 32, 73, 25, kButtonFace, kButtonFont, "ロード ０", 0, true},
    ControlDefinition{"cancelButton", K::Button, "dataMenuPage", 64, 152, 81, 25, kButtonFace, kButtonFont, "キャンセル", 0, true},
};

}  // namespace

const WindowFrameDefinition& WindowFrame() { return kWindowFrame; }

std::span<const ControlDefinition> ControlDefinitions() { return kControls; }

}  // namespace vor
