/*
 * Holds the player window's fixed layout as constexpr data and hands it out by reference and by
 * span. The frame gives the window's screen position, first client size, colour and font. The
 * control list gives each control's kind, parent name, geometry, colour, font, caption, tag and
 * first visibility, and each parent in it appears before its children. The message and choice
 * fonts take their pixel height and boldness from window metrics, so the text the checker measures
 * uses the same font size as the text that is drawn.
 */
#include "frontend/window_definition.h"

#include <array>

#include "frontend/window_metrics.h"

namespace vor {

namespace {

constexpr FontDefinition kWindowFont{12, false, kWindowText};
constexpr FontDefinition kTextFont{12, false, 0x000000};
// Only the colour is set here; the size and weight come from window::kMessageFont so the two
// cannot drift apart.
constexpr FontDefinition kMessageFont{window::kMessageFont.pixelHeight, window::kMessageFont.bold, 0xFFDDBB};
// As with the message font, only the colour is local to this file.
constexpr FontDefinition kChoiceFont{window::kChoiceFont.pixelHeight, window::kChoiceFont.bold, 0x000000};
constexpr FontDefinition kMenuTitleFont{13, true, kWindowText};
constexpr FontDefinition kButtonFont{12, true, kWindowText};
constexpr Rgb kHiddenPageColor = 0xFF00FF;  // fuchsia, never seen: the page is hidden at start
constexpr Rgb kPictureArea = 0x44FF88;
constexpr Rgb kTextArea = 0x664422;
constexpr Rgb kMenuPage = 0x44CC88;
constexpr Rgb kWhite = 0xFFFFFF;

// The 535×349 client size is only the starting size: StartWindow sets the client area to 206×190
// before the story runs.
constexpr WindowFrameDefinition kWindowFrame{257, 110, 535, 349, kButtonFace, kWindowFont};

using K = ControlKind;
// The play page is split vertically: the picture area takes rows 0–127 and the text area takes
// 128–191, so 128 + 64 = 192 = kPageHeight. The choice labels form two columns at x 7 and 106,
// each 96 wide, with rows starting 15 apart and 14 high (the last ends at 62 of 64). The play
// page's geometry here is replaced by PlacePage at start. Each save and load button's tag equals
// the digit in its name.
constexpr std::array kControls{
    ControlDefinition{"playPage", K::BevelledPanel, "window", 8, 8, 369, 265, kHiddenPageColor, kWindowFont, "", 0, false},
    ControlDefinition{"pictureArea", K::Panel, "playPage", 0, 0, window::kPictureAreaWidth, window::kPictureAreaHeight, kPictureArea, kWindowFont, "", 0, true},
    ControlDefinition{"pictureImage", K::Picture, "pictureArea", 8, 8, 33, 33, std::nullopt, kWindowFont, "", 0, true},
    ControlDefinition{"textArea", K::Panel, "playPage", 0, 128, 208, 64, kTextArea, kTextFont, "", 0, true},
    ControlDefinition{"messageLabel", K::Label, "textArea", 8, 4, window::kMessageWidth, 57, std::nullopt, kMessageFont, "", 0, true},
    ControlDefinition{"choiceLabel0", K::CentredLabel, "textArea", 7, 3, window::kNarrowChoiceWidth, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"choiceLabel1", K::CentredLabel, "textArea", 7, 18, window::kNarrowChoiceWidth, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"choiceLabel2", K::CentredLabel, "textArea", 7, 33, window::kNarrowChoiceWidth, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"choiceLabel3", K::CentredLabel, "textArea", 7, 48, window::kNarrowChoiceWidth, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"choiceLabel4", K::CentredLabel, "textArea", 106, 3, window::kNarrowChoiceWidth, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"choiceLabel5", K::CentredLabel, "textArea", 106, 18, window::kNarrowChoiceWidth, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"choiceLabel6", K::CentredLabel, "textArea", 106, 33, window::kNarrowChoiceWidth, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"choiceLabel7", K::CentredLabel, "textArea", 106, 48, window::kNarrowChoiceWidth, 14, kWhite, kChoiceFont, "", 0, true},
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

// Returns static storage, so the reference stays valid for the whole program.
const WindowFrameDefinition& WindowFrame() { return kWindowFrame; }

// The span views static storage and stays valid for the whole program.
std::span<const ControlDefinition> ControlDefinitions() { return kControls; }

}  // namespace vor
