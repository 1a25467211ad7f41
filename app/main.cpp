/*
 * Hands the program's arguments to RunPellora and returns its status.
 */
#include "ui/startup.h"

int main(int argc, char** argv) {
    return RunPellora(argc, argv);
}
