/*
 * Declares the app's entry function, which takes arguments in main's form.
 */
#pragma once

namespace hv::app {
int AppMain(int argc, char** argv);
}
