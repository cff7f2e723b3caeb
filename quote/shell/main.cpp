// The quote client: velmora [--root FOLDER]
#include "quote/shell/ProgramStart.h"

int main(int argc, char** argv) { return velmora::RunProgram(argc, argv); }
