// Start-up: bring up the platform, create the survey window, run its loop.
#include "gui/application.h"
#include "gui/platform.h"
#include "unit1.h"

int main() {
  gui::RequireDerivedFormResource = true;
  gui::Application->Initialize(gui::PlatformBackend());
  gui::Application->CreateForm(Form1);
  gui::Application->Run();
  return 0;
}
