/*
 * Hands the arguments to runProgram and returns its exit code.
 */
#include "app/program.h"

int main(int argc, char** argv)
{
    return dv::runProgram(argc, argv);
}
