// A program built with every protection switched off: the checkers must
// name each one as missing here.
#include <stdio.h>
#include <string.h>

#ifdef _WIN32
// A section that is both writable and executable.
__asm__(".section .wx,\"wx\"\n.long 0\n.text\n");
#endif

int main(int argc, char** argv) {
  char copy[64];
  strncpy(copy, argv[0], sizeof copy - 1);
  copy[sizeof copy - 1] = '\0';
  printf("%s %d\n", copy, argc);
  return 0;
}
