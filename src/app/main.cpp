/*
 * Passes the command line to RunMain, with RunWindow in builds that have a window.
 */
#include "app/lib/Runner.h"

#ifdef HC_HAS_WINDOW
#include "app/window/WindowMain.h"
#endif

int main(int argc, char** argv) {
#ifdef HC_HAS_WINDOW
  return hc::app::RunMain(argc, argv, &hc::app::RunWindow);
#else
  return hc::app::RunMain(argc, argv);
#endif
}
