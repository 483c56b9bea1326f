/*
 * Passes the arguments to RunProgram and exits with the code it returns.
 */
#include "app/Startup.h"

int main(int argc, char** argv) { return zelvar::RunProgram(argc, argv); }
