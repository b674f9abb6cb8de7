/*
 * Holds the constant description of the window and its controls: fonts, colours, the form, and one
 * entry per control with its kind, parent, geometry, colour, font, caption, tag and visibility.
 * Form1Definition and ControlDefinitions hand these tables out unchanged. The window builds its
 * controls in the order of the list.
 */
#include "app/window_definition.h"

#include <array>

namespace vor {

namespace {

// The fonts shared by the controls below.
constexpr FontDefinition kWindowFont{12, false, kWindowText};
constexpr FontDefinition kTextFont{12, false, 0x000000};
constexpr FontDefinition kMessageFont{13, true, 0xFFDDBB};
constexpr FontDefinition kChoiceFont{12, true, 0x000000};
constexpr FontDefinition kMenuTitleFont{13, true, kWindowText};
constexpr FontDefinition kButtonFont{12, true, kWindowText};
// Area colours used only in the control list.
constexpr Rgb kFuchsia = 0xFF00FF;
constexpr Rgb kPictureArea = 0x44FF88;
constexpr Rgb kTextArea = 0x664422;
constexpr Rgb kMenuPage = 0x44CC88;
constexpr Rgb kWhite = 0xFFFFFF;

// The size set here holds only until FormCreate shrinks the window to 206×190.
constexpr FormDefinition kForm1{257, 110, 535, 349, kButtonFace, kWindowFont};

using K = ControlKind;
// Each control follows its parent, because the window finds parents by name while it builds. Later
// siblings are drawn above earlier ones, so the choice labels lie over LabMain. The choice labels
// form two columns of four, 15 pixels apart and 14 high. The save and load buttons are listed 1,
// 2, 0, with tags that match the digit in their names.
constexpr std::array kControls{
    ControlDefinition{"Page1", K::BevelledPanel, "Form1", 8, 8, 369, 265, kFuchsia, kWindowFont, "", 0, false},
    ControlDefinition{"PanelCg", K::Panel, "Page1", 0, 0, 208, 128, kPictureArea, kWindowFont, "", 0, true},
    ControlDefinition{"Image1", K::Picture, "PanelCg", 8, 8, 33, 33, std::nullopt, kWindowFont, "", 0, true},
    ControlDefinition{"PanelText", K::Panel, "Page1", 0, 128, 208, 64, kTextArea, kTextFont, "", 0, true},
    ControlDefinition{"LabMain", K::Label, "PanelText", 8, 4, 193, 57, std::nullopt, kMessageFont, "", 0, true},
    ControlDefinition{"Label0", K::CentredLabel, "PanelText", 7, 3, 96, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"Label1", K::CentredLabel, "PanelText", 7, 18, 96, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"Label2", K::CentredLabel, "PanelText", 7, 33, 96, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"Label3", K::CentredLabel, "PanelText", 7, 48, 96, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"Label4", K::CentredLabel, "PanelText", 106, 3, 96, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"Label5", K::CentredLabel, "PanelText", 106, 18, 96, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"Label6", K::CentredLabel, "PanelText", 106, 33, 96, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"Label7", K::CentredLabel, "PanelText", 106, 48, 96, 14, kWhite, kChoiceFont, "", 0, true},
    ControlDefinition{"Page2", K::BevelledPanel, "Form1", 128, 128, 208, 192, kMenuPage, kWindowFont, "", 0, true},
    ControlDefinition{"Label8", K::Label, "Page2", 64, 8, 85, 13, std::nullopt, kMenuTitleFont, "データメニュー", 0, true},
    ControlDefinition{"ButSave1", K::Button, "Page2", 16, 72, 73, 25, kButtonFace, kButtonFont, "セーブ １", 1, true},
    ControlDefinition{"ButSave2", K::Button, "Page2", 16, 112, 73, 25, kButtonFace, kButtonFont, "セーブ ２", 2, true},
    ControlDefinition{"ButSave0", K::Button, "Page2", 16, 32, 73, 25, kButtonFace, kButtonFont, "セーブ ０", 0, true},
    ControlDefinition{"ButLoad1", K::Button, "Page2", 112, 72, 73, 25, kButtonFace, kButtonFont, "ロード １", 1, true},
    ControlDefinition{"ButLoad2", K::Button, "Page2", 112, 112, 73, 25, kButtonFace, kButtonFont, "ロード ２", 2, true},
    ControlDefinition{"ButLoad0", K::Button, "Page2", 112, 32, 73, 25, kButtonFace, kButtonFont, "ロード ０", 0, true},
    ControlDefinition{"But2Cancel", K::Button, "Page2", 64, 152, 81, 25, kButtonFace, kButtonFont, "キャンセル", 0, true},
};

}  // namespace

// Returns a reference to a constant that lives as long as the program.
const FormDefinition& Form1Definition() { return kForm1; }

// The span views the static array, so it stays valid as long as the program runs.
std::span<const ControlDefinition> ControlDefinitions() { return kControls; }

}  // namespace vor
