#include <stdio.h>
int main() { printf("hello %d %.3f %s\n", 42, 3.14159, "dos"); return 0; }
