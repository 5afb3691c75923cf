/*
 * Passes the process's arguments to the program's run and returns its exit status.
 */
#include "app/zellupo_main.h"

int main(int argc, char* argv[]) {
    return zellupo::runZellupo(argc, argv);
}
