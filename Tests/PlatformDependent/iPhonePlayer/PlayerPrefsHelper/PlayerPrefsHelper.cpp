// A second process over the default player preferences store, for the tests that need one:
//   set-int <key> <value>   sets and saves one integer
//   save-loop               saves "generation" and a matching "payload" over and over, printing
//                           "saved" after the first save, until killed
//   save-acked <rounds>     the same, printing each generation once its save has returned, for
//                           that many rounds (0: until killed)
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include "Platform/Foundation/PlayerPrefs.h"
#include "Tests/PlatformDependent/iPhonePlayer/PlayerPrefsPayload.h"

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "set-int") == 0)
    {
        const bool set = PlayerPrefs::SetInt(argv[2], std::atoi(argv[3]));
        return set && PlayerPrefs::Sync() ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "save-loop") == 0)
    {
        // Never outlive the test that started us.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        int32_t generation = PlayerPrefs::GetInt("generation", 0);
        for (int round = 0; round < 100000; ++round)
        {
            ++generation;
            if (!PlayerPrefs::SetInt("generation", generation) ||
                !PlayerPrefs::SetString("payload", PlayerPrefsPayload(generation)) || !PlayerPrefs::Sync())
                return 1;
            if (round == 0)
            {
                std::fputs("saved\n", stdout);
                std::fflush(stdout);
            }
        }
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "save-acked") == 0)
    {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int rounds = std::atoi(argv[2]);
        int32_t generation = PlayerPrefs::GetInt("generation", 0);
        for (int round = 0; rounds == 0 || round < rounds; ++round)
        {
            ++generation;
            if (!PlayerPrefs::SetInt("generation", generation) ||
                !PlayerPrefs::SetString("payload", PlayerPrefsPayload(generation)) || !PlayerPrefs::Sync())
                return 1;
            std::printf("%d\n", generation);
            std::fflush(stdout);
        }
        return 0;
    }
    std::fprintf(stderr, "usage: %s set-int <key> <value> | save-loop | save-acked <rounds>\n", argv[0]);
    return 2;
}
