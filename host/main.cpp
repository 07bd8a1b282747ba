#include "host/startup.h"

int main(int argc, char** argv) {
    return orv::host::runHost(argc, argv);
}
