// A program built with every protection switched off: the checkers must
// name each one as missing here.
#include <stdio.h>
#include <string.h>

#ifdef _WIN32
// A section that is both writable and executable.
__asm__(".section .wx,\"wx\"\n.long 0\n.text\n");
#endif

// A frame of many pages, grown at once.
static __attribute__((noinline)) int Sum(const char* text) {
  volatile char pages[65536];
  size_t n = strlen(text) % sizeof pages;
  for (size_t i = 0; i < n; ++i) {
    pages[i] = text[i];
  }
  return pages[0] + pages[n / 2];
}

int main(int argc, char** argv) {
  char copy[64];
  strncpy(copy, argv[0], sizeof copy - 1);
  copy[sizeof copy - 1] = '\0';
  printf("%s %d %d\n", copy, argc, Sum(copy));
  return 0;
}
