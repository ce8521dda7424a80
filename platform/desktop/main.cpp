// Process entry of the desktop game.
#include "app/AppDelegate.h"
#include "platform/desktop/AppController.h"

namespace {
// The one application object, in place before the entry runs.
AppDelegate application;
} // namespace

int main(int argc, char** argv)
{
    return AppController::applicationMain(argc, argv);
}
