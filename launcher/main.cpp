// kvomain: the launcher.
#include "zarn/launcher/LauncherApp.h"

int main(int argc, char **argv)
{
    return zarn::launcher::RunLauncher(argc, argv);
}
