// Writes descriptions in the stored format, shaped like the real one.
#include "description_generator.h"

#include <string>

namespace bench {

namespace {

// Builds the text of a form description by appending to one string: a form header, six fixed
// controls, then computed ones until the requested count is reached. The two helpers each write a
// complete object block, indented one level inside the form's block, which GenerateDescription
// closes last. The text depends on the count alone, so runs with the same count parse the same
// input.
void AppendButton(std::string& out, const std::string& name, int left, int top, int tab_order) {
  out += "  object " + name + ": TButton\n";
  out += "    Left = " + std::to_string(left) + "\n    Height = 25\n";
  out += "    Top = " + std::to_string(top) + "\n    Width = 75\n";
  out += "    Caption = 'Нет'\n    OnClick = Button2Click\n    OnMouseEnter = Button2MouseEnter\n";
  out += "    TabOrder = " + std::to_string(tab_order) + "\n  end\n";
}

void AppendLabel(std::string& out, const std::string& name, int left, int top, bool large) {
  out += "  object " + name + ": TLabel\n";
  out += "    Left = " + std::to_string(left) + "\n    Height = 16\n";
  out += "    Top = " + std::to_string(top) + "\n    Width = 145\n";
  out += "    Caption = 'created by Tavrendo'\n";
  if (large) {
    out += "    Font.CharSet = RUSSIAN_CHARSET\n    Font.Height = -48\n    Font.Name = 'Arial Narrow'\n";
    out += "    Font.Pitch = fpVariable\n    Font.Quality = fqDraft\n    ParentFont = False\n";
  }
  out += "    ParentColor = False\n  end\n";
}

}  // namespace

std::string GenerateDescription(int controls) {
  std::string out;
  // The cast comes first so the product is computed in size_t; 100,000 controls reserve 20,001,024
  // bytes. A low estimate costs a regrowth, nothing more.
  out.reserve(static_cast<std::size_t>(controls) * 200 + 1024);
  out += "object Form1: TForm1\n  Left = 520\n  Height = 191\n  Top = 491\n  Width = 426\n";
  out += "  BorderStyle = bsNone\n  Caption = 'Соц. опрос'\n  ClientHeight = 191\n  ClientWidth = 426\n";
  out += "  Position = poScreenCenter\n  LCLVersion = '1.0.10.0'\n";
  AppendLabel(out, "Label1", 86, 32, true);
  AppendButton(out, "Button1", 86, 136, 0);
  AppendButton(out, "Button2", 265, 136, 1);
  AppendButton(out, "Button3", 176, 1000, 2);
  AppendLabel(out, "Label2", 272, 168, false);
  AppendLabel(out, "Label3", 8, 1000, true);
  // Six controls are already written, so a count of six or less adds none here. Names use i + 1: i
  // = 6 gives Button7 at left 222, top 318, and i = 9 gives Label10 in the large font.
  for (int i = 6; i < controls; ++i) {
    const int left = (i * 37) % 400;
    const int top = (i * 53) % 1000;
    if (i % 2 == 0) {
      AppendButton(out, "Button" + std::to_string(i + 1), left, top, i);
    } else {
      AppendLabel(out, "Label" + std::to_string(i + 1), left, top, i % 4 == 1);
    }
  }
  out += "end\n";
  return out;
}

}  // namespace bench
