// The survey window's handlers.
#include "unit1.h"

#include <array>
#include <cstdint>
#include <cstdlib>

#include "gui/rtl.h"

TForm1* Form1 = nullptr;

const gui::FormClass& TForm1::ClassInfo() {
  static constexpr std::array kHandlers{
      gui::Handler<&TForm1::Button1Click>("Button1Click"),
      gui::Handler<&TForm1::Button2Click>("Button2Click"),
      gui::Handler<&TForm1::Button2MouseEnter>("Button2MouseEnter"),
      gui::Handler<&TForm1::Button3Click>("Button3Click"),
  };
  static constexpr std::array kFields{
      gui::Field<&TForm1::Button1>("Button1"), gui::Field<&TForm1::Button2>("Button2"),
      gui::Field<&TForm1::Button3>("Button3"), gui::Field<&TForm1::Label1>("Label1"),
      gui::Field<&TForm1::Label2>("Label2"),   gui::Field<&TForm1::Label3>("Label3"),
  };
  static constexpr gui::FormClass kClass{"TForm1", kHandlers, kFields, "unit1.lfm"};
  return kClass;
}

// "Да": the question and both answers go to the parking row, the verdict
// and Exit come into view.
void TForm1::Button1Click(gui::TObject* /*Sender*/) {
  Label1->Top = 1000;
  Label3->Top = 40;
  Button1->Top = 1000;
  Button2->Top = 1000;
  Button3->Top = 136;
}

// "Нет", reached without the pointer (from the keyboard): closing the main
// window ends the program.
void TForm1::Button2Click(gui::TObject* /*Sender*/) { Close(); }

// The pointer came onto "Нет": move it at least one button-width to the side,
// so it is no longer under the pointer. Each attempt re-seeds from the tick
// counter, so a rejected candidate repeats until the tick moves on.
void TForm1::Button2MouseEnter(gui::TObject* /*Sender*/) {
  std::int32_t I = 0;
  std::int32_t J = 0;
  do {
    rtl::SetRandSeed(rtl::GetTickCount());
    I = rtl::Random(Form1->Width - Button2->Width);
    J = rtl::Random(Form1->Height - Button2->Height);
  } while (std::abs(I - Button2->Left) < Button2->Width);
  // Two moves, not one: Top and Left each move the native button as they are set.
  Button2->Top = J;
  Button2->Left = I;
}

// "Выход": ends the program.
void TForm1::Button3Click(gui::TObject* /*Sender*/) { Close(); }
