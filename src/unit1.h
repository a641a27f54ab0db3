// The survey window: its controls and its four handlers. Layout, texts and
// event bindings live in unit1.lfm.
#pragma once

#include "gui/button.h"
#include "gui/form.h"
#include "gui/label.h"

class TForm1 : public gui::TForm {
 public:
  gui::TButton* Button1 = nullptr;
  gui::TButton* Button2 = nullptr;
  gui::TButton* Button3 = nullptr;
  gui::TLabel* Label1 = nullptr;
  gui::TLabel* Label2 = nullptr;
  gui::TLabel* Label3 = nullptr;

  void Button1Click(gui::TObject* Sender);
  void Button2Click(gui::TObject* Sender);
  void Button2MouseEnter(gui::TObject* Sender);
  void Button3Click(gui::TObject* Sender);

  static const gui::FormClass& ClassInfo();
};

extern TForm1* Form1;
