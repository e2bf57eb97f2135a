/*
 * Builds a form from text, with a main menu and a popup menu, and gives the tests the means to aim
 * the mouse at its items and see what happened. ShowEditor comes first: it sets Editor, which
 * Item, BarPoint and RowPoint read, and gives the menu items handlers that append to Log. BarPoint
 * works once the form has a menu bar, while RowPoint also needs the item's menu to be open.
 * TearDown closes the menus before it ends the window test with the forms.
 */
#include "MenuFixture.h"

#include "ExpectedImage.h"
#include "classes/Reader.h"

// The tests rely on the names, order and flags here: Up from New1 wraps to Exit1, then passes N2
// to reach the disabled Save1. Shortcuts are a modifier plus a key code: 16463 is 16384 + 79, Ctrl
// with 'O'.
std::string EditorFormText() {
    return R"(object Editor: TForm
  Left = 100
  Top = 80
  BorderStyle = bsSingle
  Caption = 'Notes'
  ClientHeight = 160
  ClientWidth = 300
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Menu = MainMenu1
  OldCreateOrder = False
  PopupMenu = PopupMenu1
  PixelsPerInch = 96
  TextHeight = 13
  object Button1: TButton
    Left = 8
    Top = 8
    Width = 75
    Height = 25
    Caption = 'Go'
    TabOrder = 0
  end
  object MainMenu1: TMainMenu
    Left = 200
    Top = 8
    object File1: TMenuItem
      Caption = '&File'
      object New1: TMenuItem
        Caption = '&New'
        ShortCut = 16462
      end
      object Open1: TMenuItem
        Caption = '&Open...'
        ShortCut = 16463
      end
      object Reopen1: TMenuItem
        Caption = '&Reopen'
        object First1: TMenuItem
          Caption = '&1 notes.txt'
        end
        object Second1: TMenuItem
          Caption = '&2 todo.txt'
        end
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Save1: TMenuItem
        Caption = '&Save'
        Enabled = False
        ShortCut = 16467
      end
      object N2: TMenuItem
        Caption = '-'
      end
      object Exit1: TMenuItem
        Caption = 'E&xit'
      end
    end
    object View1: TMenuItem
      Caption = '&View'
      object Toolbar1: TMenuItem
        Caption = '&Toolbar'
        Checked = True
      end
      object Large1: TMenuItem
        Caption = '&Large icons'
        GroupIndex = 1
        RadioItem = True
      end
      object Small1: TMenuItem
        Caption = '&Small icons'
        Checked = True
        GroupIndex = 1
        RadioItem = True
      end
      object Hidden1: TMenuItem
        Caption = '&Hidden'
        Visible = False
      end
    end
    object Help1: TMenuItem
      Caption = '&Help'
      object About1: TMenuItem
        Caption = '&About...'
        Default = True
        Hint = 'Who made this'
      end
    end
  end
  object PopupMenu1: TPopupMenu
    Left = 232
    Top = 8
    object Cut1: TMenuItem
      Caption = 'Cu&t'
      ShortCut = 16472
    end
    object Copy1: TMenuItem
      Caption = '&Copy'
      ShortCut = 16451
    end
    object Paste1: TMenuItem
      Caption = '&Paste'
      Enabled = False
      ShortCut = 16470
    end
  end
end
)";
}

void MenuTest::SetUp() {
    SetClock(&Clock);
}

void MenuTest::TearDown() {
    kvr_detail::CloseMenus();
    EndWindowTest(Forms);
}

TForm* MenuTest::ShowEditor(bool show) {
    TForm* form = TCustomForm::CreateNew<TForm>(nullptr);
    // The form is created with no owner, so Forms holds it from here on; clearing Forms frees it.
    Forms.emplace_back(form);
    ReadComponentFromText(EditorFormText(), form, nullptr, "editor.dfm");
    Editor = form;
    Button = form->FindComponent("Button1")->As<TButton>();
    // Nested and popup items are components of the form too, so one flat loop reaches them. Items
    // with submenus also get the handler, which is why opening File1 logs "File1". Items a test
    // adds later need their own.
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* item = dynamic_cast<TMenuItem*>(form->Components(i))) {
            const std::string name = item->Name();
            // The name is captured by value because the local is gone when the click comes.
            item->OnClick = [this, name](TObject*) { Log.push_back(name); };
        }
    if (!show) return form;
    form->Show();
    SettleWindows();
    return form;
}

TMenuItem* MenuTest::Item(const std::string& name) const {
    return Editor->FindComponent(name)->As<TMenuItem>();
}

TPoint MenuTest::BarPoint(const std::string& name) const {
    TRect bar = kvr_detail::GetMenuBarRect(Editor->Handle());
    TRect window;
    GetWindowRect(Editor->Handle(), &window);
    // Item rectangles are relative to the bar, and the bar's to the window, so both offsets are
    // added. With the window at 100, the bar at 4 and an item from 0 to 40, x is 100 + 4 + 20 =
    // 124.
    for (auto& [item, r] : kvr_detail::MenuBarLayout(Editor->Menu(), bar.Width()))
        if (item->Name() == name)
            return {window.Left + bar.Left + (r.Left + r.Right) / 2,
                    window.Top + bar.Top + (r.Top + r.Bottom) / 2};
    ADD_FAILURE() << "no bar item " << name;
    return {};
}

TPoint MenuTest::RowPoint(const std::string& name) const {
    TRect r;
    // Fails for an item whose menu is closed or which is hidden. The rectangle is already in
    // screen coordinates, so no window offset is added.
    if (!kvr_detail::OpenMenuItemRect(Item(name), r)) {
        ADD_FAILURE() << "no open row " << name;
        return {};
    }
    return {r.Left + 30, (r.Top + r.Bottom) / 2};
}

// Gives the component name, not the caption. Items made without a name must be told apart by
// Caption.
std::string MenuTest::Selected() {
    TMenuItem* item = kvr_detail::SelectedMenuItem();
    return item ? item->Name() : "";
}

::testing::AssertionResult MenuTest::ScreenLooksLike(const TRect& area, const std::string& name) {
    SettleWindows();
    const TSurface& screen = kvr_detail::ComposeScreen();
    TSurface part(area.Width(), area.Height());
    // Nothing is clipped, so the area must lie within the screen. For an area at (100, 80), pixel
    // (0, 0) of the part comes from (100, 80).
    for (int y = 0; y < area.Height(); ++y)
        for (int x = 0; x < area.Width(); ++x)
            part.Row(y)[x] = screen.Row(area.Top + y)[area.Left + x];
    return MatchesExpectedImage(part, std::string(KVR_TEST_DATA) + "/expected/" + name + ".png",
                                std::string(KVR_TEST_OUTPUT) + "/" + name + ".png");
}
