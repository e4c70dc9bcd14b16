#include "app/lib/Headless.h"

int main(int argc, char** argv) { return hc::app::RunMain(argc, argv); }
