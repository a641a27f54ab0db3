// Bare Win32 peer: the survey window's content built straight on the
// Windows API, with no layer of ours, as a baseline under Wine.
#include <windows.h>
// commctrl.h needs the types windows.h defines.
#include <commctrl.h>

// Opens a borderless popup in the middle of the screen, fills it with static and button child
// windows, and pumps messages until quit. The three fonts are created before the children that use
// them and deleted after the loop ends. A click on the exit button reaches WindowProc as
// WM_COMMAND and destroys the window; WM_DESTROY then posts the quit message that stops the loop.
enum { kWidth = 426, kHeight = 191, kExitId = 103 };

static HFONT g_message_font;
static HFONT g_large_font;
static HFONT g_verdict_font;

// A negative height asks for the character height without internal leading, so -64 gives a 64
// pixel em. Zero width lets the font mapper pick the matching width.
static HFONT LargeFont(int height) {
  return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DRAFT_QUALITY, VARIABLE_PITCH, L"Arial Narrow");
}

static HWND AddChild(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w,
                     int h, int id, HFONT font) {
  // For a child window the menu argument carries the control's id, which comes back in the low
  // word of wparam with WM_COMMAND.
  HWND child = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, x, y, w, h,
                               parent, (HMENU)(INT_PTR)id, GetModuleHandleW(NULL), NULL);
  // The control does not take ownership of the font, so the font must outlive it.
  SendMessageW(child, WM_SETFONT, (WPARAM)font, FALSE);
  return child;
}

static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wparam) == kExitId) {
        DestroyWindow(hwnd);
      }
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
  (void)previous;
  (void)command_line;
  (void)show;
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  NONCLIENTMETRICSW metrics;
  ZeroMemory(&metrics, sizeof(metrics));
  // The call reads this size to tell which version of the structure it got, so it must be set
  // first.
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
  g_message_font = CreateFontIndirectW(&metrics.lfMessageFont);
  g_large_font = LargeFont(-64);
  g_verdict_font = LargeFont(-48);

  WNDCLASSEXW window_class;
  ZeroMemory(&window_class, sizeof(window_class));
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
  // A system colour is passed as its index plus one, which keeps index 0 distinct from a null
  // brush.
  window_class.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
  window_class.lpszClassName = L"Win32Peer";
  RegisterClassExW(&window_class);

  // On a 1920 x 1080 screen this gives x = 747 and y = 444, the odd pixel being dropped.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
  HWND window = CreateWindowExW(0, L"Win32Peer", L"Соц. опрос", WS_POPUP | WS_CLIPCHILDREN, x, y, kWidth,
                                kHeight, NULL, NULL, instance, NULL);
  SendMessageW(window, WM_SETFONT, (WPARAM)g_message_font, FALSE);
  AddChild(window, WC_STATICW, L"Ты дурак?", SS_LEFTNOWORDWRAP, 86, 32, 254, 76, 0, g_large_font);
  HWND yes =
      AddChild(window, WC_BUTTONW, L"Да", WS_TABSTOP | BS_PUSHBUTTON, 86, 136, 75, 25, 101, g_message_font);
  AddChild(window, WC_BUTTONW, L"Нет", WS_TABSTOP | BS_PUSHBUTTON, 265, 136, 75, 25, 102, g_message_font);
  AddChild(window, WC_BUTTONW, L"Выход", WS_TABSTOP | BS_PUSHBUTTON, 176, 1000, 75, 25, kExitId,
           g_message_font);
  AddChild(window, WC_STATICW, L"created by Tavrendo", SS_LEFTNOWORDWRAP, 272, 168, 145, 16, 0,
           g_message_font);
  AddChild(window, WC_STATICW, L"Мы и не сомневались!", SS_LEFTNOWORDWRAP, 8, 1000, 415, 58, 0,
           g_verdict_font);

  ShowWindow(window, SW_SHOWNORMAL);
  SetFocus(yes);
  UpdateWindow(window);

  MSG message;
  // GetMessageW returns 0 for WM_QUIT and -1 on failure; the comparison ends the loop on both.
  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    // Handles Tab and arrow keys between the tab-stop children. A message it has processed must
    // not be dispatched again.
    if (!IsDialogMessageW(window, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  DeleteObject(g_large_font);
  DeleteObject(g_verdict_font);
  DeleteObject(g_message_font);
  return (int)message.wParam;
}
