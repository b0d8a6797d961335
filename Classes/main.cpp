#include "Classes/LinuxPlayerMain.h"

int main(int argc, char** argv)
{
    return RunLinuxPlayer(argc, argv, {});
}
