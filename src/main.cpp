/*
 * Passes the command line to the application's run function and returns its result as the exit
 * code.
 */
#include "app/VantrellApp.h"

int main(int argc, char** argv)
{
    return RunVantrell(argc, argv);
}
