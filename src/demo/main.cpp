// tesseral-demo: the demonstration program of the TESSERAL toolkit.
#include "demo/program.h"
#include "hosts/console_host.h"

int main() {
  tesseral::hosts::ConsoleHost host;
  tesseral::demo::RunProgram(host);
  return 0;
}
