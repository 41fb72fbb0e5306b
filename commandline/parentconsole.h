#pragma once

namespace hueforge {

// A windowed program on Windows starts without standard output and error unless they were
// redirected. For the few lines it prints from the command line ("--help", "--version", a usage
// error) it writes to the console of the program that started it, a command prompt, if there
// is one; a redirected stream stays where it points. Elsewhere this does nothing.
void AttachParentConsole();

} // namespace hueforge
